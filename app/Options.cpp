/*
 * Turns argv into an Options value through one table, kOptions, whose rows pair an option's
 * spelling and help text with the function that parses and stores its value. ParseOptions finds
 * the row of an argument, hands the value to that function, and checks the rules that span several
 * options once the arguments are used up. Usage prints the same rows. Whatever refuses input
 * leaves its message in `error` through Fail, and parsing stops there. CheckTraceTarget is a later
 * step: it needs the filled Options plus the data and content folders, which its caller supplies.
 */
#include "app/Options.h"

#include "app/ExitCode.h"
#include "engine/platform/Multisampling.h"
#include "engine/platform/SystemLanguage.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <iterator>
#include <utility>

namespace {

// Accepts a string only if the whole of it is one decimal integer. Empty text, a leading space or
// '+', and a value too large for long long all fail; a leading '-' is read, so callers check the
// sign themselves. Use `out` only after a true result: "12x" stores 12 and still returns false.
bool ParseNumber(std::string_view s, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars stops without an error at the first character it cannot use, so only the end
    // pointer shows trailing text such as the "x" of "12x".
    return ec == std::errc() && p == s.data() + s.size();
}

// Returns false whatever the text, so that a parser can set the message and leave in one
// statement. The checks that answer true for a conflict return `!Fail(...)` instead.
bool Fail(std::string& error, std::string text) {
    error = std::move(text);
    return false;
}

bool ApplyFrames(Options& o, std::string_view v, std::string& error) {
    long long n;
    // Zero is accepted and is not the same as leaving the option out: the optional then holds 0
    // rather than nothing.
    if (!ParseNumber(v, n) || n < 0)
        return Fail(error, "option --frames: \"" + std::string(v) + "\" is not a number of frames (0 or more)");
    o.frames = long(n);
    return true;
}

bool ApplySeed(Options& o, std::string_view v, std::string& error) {
    long long n;
    // The number is read as a signed long long, so the largest seed accepted is
    // 9223372036854775807, although the field is unsigned.
    if (!ParseNumber(v, n) || n < 0)
        return Fail(error, "option --seed: \"" + std::string(v) + "\" is not a non-negative integer");
    o.seed = static_cast<unsigned long long>(n);
    // The default seed is 0 too, so only this flag tells a typed `--seed 0` from no option at all.
    o.seedGiven = true;
    return true;
}

bool ApplyMsaa(Options& o, std::string_view v, std::string& error) {
    long long n;
    // The range is tested before the cast to int. Without it a value such as 4294967298 (2^32 + 2)
    // could narrow to 2 and pass as a valid setting.
    if (!ParseNumber(v, n) || n < 0 || n > 4 || !engine::IsMsaaSetting(int(n)))
        return Fail(error, "option --msaa: \"" + std::string(v) + "\" is not 0, 2 or 4 (samples a pixel)");
    o.msaa = int(n);
    return true;
}

// 8192 a side is past any screen. A screenshot there takes about 620 MB (measured): colour and
// depth targets of 256 MB each, drawn without multisampling, while the PNG is written a strip of
// rows at a time; 16384 would take four times that.
constexpr long long kMaxSide = 8192;

bool ApplySize(Options& o, std::string_view v, std::string& error) {
    // Splits at the first 'x': "1080x1920" gives x = 4, w = 1080 and h = 1920. A second 'x', as in
    // "10x20x30", leaves "20x30" for the height, which ParseNumber refuses.
    size_t x = v.find('x');
    long long w = 0, h = 0;
    // The range depends on what the size is of (screen pixels, or --generate's grid cells), which
    // a later option may say: ParseOptions checks it at the end.
    if (x == std::string_view::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) ||
        w < 1 || h < 1 || w > kMaxSide || h > kMaxSide)
        return Fail(error, "option --size: \"" + std::string(v) + "\" is not WIDTHxHEIGHT in pixels (16.." +
                               std::to_string(kMaxSide) + " each)");
    o.width = int(w);
    o.height = int(h);
    // ParseOptions limits the size of a --generate grid only when this is set, because the default
    // 1080x1920 is far over that limit.
    o.sizeGiven = true;
    return true;
}

// Reads four numbers by cutting one off the front of `rest` at a time. For "90,60,0,0" the first
// pass finds the comma at 2, stores 90 and leaves "60,0,0".
bool ApplySafeArea(Options& o, std::string_view v, std::string& error) {
    float insets[4];
    std::string_view rest = v;
    for (int i = 0; i < 4; ++i) {
        // The last number takes all that is left instead of looking for a comma, so a fifth number
        // ("0,5") fails to parse. In the first three passes a missing comma gives npos, which is
        // refused below.
        const size_t comma = i < 3 ? rest.find(',') : rest.size();
        long long n = 0;
        if (comma == std::string_view::npos || !ParseNumber(rest.substr(0, comma), n) || n < 0 || n > kMaxSide)
            return Fail(error, "option --safe-area: \"" + std::string(v) +
                                   "\" is not TOP,BOTTOM,LEFT,RIGHT in pixels (four whole numbers, 0.." +
                                   std::to_string(kMaxSide) + ")");
        insets[i] = float(n);
        // After the last number `comma` equals rest.size(), and substr(comma + 1) would throw for
        // a start past the end, hence the empty view.
        rest = comma < rest.size() ? rest.substr(comma + 1) : std::string_view();
    }
    // Copied only once all four numbers have passed, so a refused value leaves the insets in `o`
    // as they were.
    std::copy(insets, insets + 4, o.safeArea);
    o.safeAreaGiven = true;
    return true;
}

bool ApplyScreenshot(Options& o, std::string_view v, std::string& error) {
    // Only the first colon separates, so the file name may hold others: "3:a:b.png" is frame 3 and
    // file "a:b.png".
    size_t colon = v.find(':');
    long long frame = 0;
    std::string_view file = colon == std::string_view::npos ? std::string_view() : v.substr(colon + 1);
    if (colon == std::string_view::npos || !ParseNumber(v.substr(0, colon), frame) || frame < 1)
        return Fail(error, "option --screenshot: \"" + std::string(v) + "\" is not FRAME:FILE.png with FRAME 1 or more");
    // The length test comes first because size() - 4 would wrap round on a shorter name. It also
    // refuses a bare ".png". The comparison is case-sensitive, so "shot.PNG" is refused.
    if (file.size() < 5 || file.substr(file.size() - 4) != ".png")
        return Fail(error, "option --screenshot: \"" + std::string(file) + "\" must name a .png file");
    // A repeated --screenshot adds a capture, whereas repeating an option that stores a single
    // value replaces the earlier one.
    o.screenshots.push_back({long(frame), std::string(file)});
    return true;
}

// A million levels is days of play; the cap only keeps the count a plain int.
constexpr long long kMaxAutoplayLevels = 1'000'000;

bool ApplyAutoplay(Options& o, std::string_view v, std::string& error) {
    long long n;
    // Zero is refused because `autoplay == 0` is how the rest of the code knows that the option
    // was not given.
    if (!ParseNumber(v, n) || n < 1 || n > kMaxAutoplayLevels)
        return Fail(error, "option --autoplay: \"" + std::string(v) + "\" is not a number of levels (1.." +
                               std::to_string(kMaxAutoplayLevels) + ")");
    o.autoplay = int(n);
    return true;
}

bool ApplyDataDir(Options& o, std::string_view v, std::string& error) {
    // An empty dataDir stands for the platform's default folder, so an empty value typed by the
    // user would be taken for no option at all.
    if (v.empty()) return Fail(error, "option --data-dir: the folder name is empty");
    // The assignment copies the characters into the string, so the field does not depend on argv
    // afterwards.
    o.dataDir = v;
    return true;
}

bool ApplyTrace(Options& o, std::string_view v, std::string& error) {
    if (v.empty()) return Fail(error, "option --trace: the file name is empty (give a file, or - for stdout)");
#if defined(__EMSCRIPTEN__)
    if (v == "console") v = "-";  // a page's stdout is its console: one console.log a line
#endif
    // "-" is stored as it is; TraceOverwrites and CheckTraceTarget test for it first, so that
    // stdout is not compared with files as if it were a path.
    o.traceFile = v;
    return true;
}

namespace fs = std::filesystem;

// Where `p` leads once the links and dots of its existing part are resolved; two names of one
// file compare equal this way whether or not the file exists yet.
fs::path Resolved(const std::string& p) {
    std::error_code ec;
    // The path is made absolute first because weakly_canonical can leave a relative path relative
    // when no part of it exists, and it would then never equal the absolute form of the same file.
    fs::path r = fs::weakly_canonical(fs::absolute(p, ec), ec);
    // If the file system cannot resolve the path, the comparison falls back to its text with "."
    // and ".." folded away.
    return ec ? fs::path(p).lexically_normal() : r;
}

bool SameFile(const std::string& a, const std::string& b) {
    // An empty name means that the option was not given, so two unset options do not count as the
    // same file.
    if (a.empty() || b.empty()) return false;
    std::error_code ec;
    // Both tests are needed. equivalent() recognises two hard links to one file, whose resolved
    // paths differ; comparing resolved paths covers a file that does not exist yet, for which
    // equivalent() cannot answer true.
    return fs::equivalent(a, b, ec) || Resolved(a) == Resolved(b);
}

// True when `file` lies at any depth below `folder`, but not when it is the folder itself.
bool Inside(const std::string& file, const std::string& folder) {
    if (file.empty() || folder.empty()) return false;
    const fs::path f = Resolved(file);
    fs::path d = Resolved(folder);
    // A trailing separator makes the last path element empty. Left in place, that element would
    // match nothing in `f`, and a file inside the folder would look as if it were outside.
    if (d.filename().empty()) d = d.parent_path();  // a trailing separator
    // Compares whole path elements, not characters, so "/a/content2/t" is not inside "/a/content".
    // For "/a/content/levels/t" the folder's elements run out first and `fRest` stands at
    // "levels", which makes the result true.
    const auto [dEnd, fRest] = std::mismatch(d.begin(), d.end(), f.begin(), f.end());
    return dEnd == d.end() && fRest != f.end();
}

// The files a run reads or writes besides the trace; a trace opened over one would truncate it
// before the game reads it (the progress of a save, the level being played).
bool TraceOverwrites(const Options& o, std::string& error) {
    // True means a conflict, the reverse of the Apply functions, with the message already in
    // `error`. No trace, or a trace to stdout, can overwrite nothing.
    if (o.traceFile.empty() || o.traceFile == "-") return false;
    // Options that were not given are still listed here with empty names; SameFile answers false
    // for those. An option that names another file the run depends on needs an entry here.
    const std::pair<const char*, const std::string*> named[] = {
        {"--input script", &o.inputFile}, {"--level file", &o.levelFile},
        {"--solve level", &o.solveFile},  {"--emit-input file", &o.emitInput}};
    for (const auto& [what, file] : named)
        if (SameFile(o.traceFile, *file))
            return !Fail(error, "option --trace: \"" + o.traceFile + "\" is the " + what + "; the trace would overwrite it");
    return false;
}

// Tools that print and exit: one at a time, and never with the options of a game run, which
// they would ignore without a word.
bool ModesConflict(const Options& o, std::string& error) {
    // Whether an option was given is read from its field having left its default, which works for
    // the file and folder options because their parsers refuse an empty value. True from this
    // function means a conflict, with `error` set.
    const std::pair<const char*, bool> tools[] = {
        {"--solve", !o.solveFile.empty()},         {"--check-content", o.checkContent},
        {"--dump-scene", !o.dumpScene.empty()},    {"--generate", !o.generateDir.empty()},
        {"--level-sheet", !o.levelSheet.empty()}};
    // Holds the first tool found in table order, not command-line order. With --generate and
    // --solve both given, `tool` is "--solve" when the loop reaches --generate, and the message
    // names both.
    const char* tool = nullptr;
    for (const auto& [name, given] : tools) {
        if (!given) continue;
        if (tool) return !Fail(error, std::string("option ") + name + ": " + tool + " and " + name + " are two tools; run them one at a time");
        tool = name;
    }
    if (!tool) return false;
    // Options that tools do read, such as --size and --seed for --generate, are left out of this
    // list. For --frames and --msaa the test is has_value(), so a typed 0 counts as given.
    const std::pair<const char*, bool> game[] = {
        {"--level", !o.levelFile.empty()}, {"--autoplay", o.autoplay != 0},        {"--input", !o.inputFile.empty()},
        {"--scene", !o.scene.empty()},     {"--screenshot", !o.screenshots.empty()}, {"--trace", !o.traceFile.empty()},
        {"--frames", o.frames.has_value()}, {"--watch", o.watch},               {"--msaa", o.msaa.has_value()}};
    const bool sheetOfLevel = !o.levelSheet.empty();  // the sheet draws the --level file alone
    // The exemption below compares through string_view because `name` is a const char*, and == on
    // two of those would compare addresses rather than text.
    for (const auto& [name, given] : game)
        if (given && !(sheetOfLevel && std::string_view(name) == "--level"))
            return !Fail(error, std::string("option ") + name + ": " + tool + " runs no game, so " + name +
                                    " would be ignored; give one or the other");
    return false;
}

bool ApplyContent(Options& o, std::string_view v, std::string& error) {
    if (v.empty()) return Fail(error, "option --content: the folder name is empty");
    o.contentDir = v;
    return true;
}

bool ApplyLanguage(Options& o, std::string_view v, std::string& error) {
    // The lookup only validates the name. The text itself is stored, so whoever reads `language`
    // has to look it up again.
    if (!engine::SystemLanguageFromName(v))
        return Fail(error, "option --lang: \"" + std::string(v) +
                               "\" is not a language name (English, French, German, Spanish, Italian, Portuguese, "
                               "Russian, Turkish, Japanese, Korean, ChineseSimplified, ChineseTraditional, Thai, Arabic...)");
    o.language = v;
    return true;
}

// "A-B" with 0 <= A <= B <= top, or a single number A for A-A.
bool ApplyRange(std::string_view name, std::string_view v, long long top, int& lo, int& hi, std::string& error) {
    // The first dash splits the range. A value such as "-5" therefore has an empty left half,
    // which ParseNumber refuses, so a negative number cannot pass as a single value.
    const size_t dash = v.find('-');
    long long a = 0, b = 0;
    // The comma expression copies `a` into `b` when there is no dash, so "12" becomes 12-12, while
    // "3-12" is parsed in two halves into 3 and 12.
    const bool parsed = dash == std::string_view::npos ? ParseNumber(v, a) && (b = a, true)
                                                       : ParseNumber(v.substr(0, dash), a) &&
                                                             ParseNumber(v.substr(dash + 1), b);
    // With a >= 0, b >= a and b <= top, both ends lie within 0..top, so the casts below lose
    // nothing. A reversed range such as "12-3" is refused, not swapped.
    if (!parsed || a < 0 || b < a || b > top)
        return Fail(error, "option " + std::string(name) + ": \"" + std::string(v) + "\" is not a range A-B (0 <= A <= B <= " +
                               std::to_string(top) + ")");
    lo = int(a);
    hi = int(b);
    return true;
}

bool ApplyCount(Options& o, std::string_view v, std::string& error) {
    long long n;
    if (!ParseNumber(v, n) || n < 1 || n > 999)
        return Fail(error, "option --count: \"" + std::string(v) + "\" is not a number of levels (1..999)");
    o.generateCount = int(n);
    return true;
}

bool ApplySections(Options& o, std::string_view v, std::string& error) {
    long long n;
    if (!ParseNumber(v, n) || n < 1 || n > 32)
        return Fail(error, "option --sections: \"" + std::string(v) + "\" is not a number of gated sections (1..32)");
    o.generateSections = int(n);
    return true;
}

bool ApplyAvatar(Options& o, std::string_view v, std::string& error) {
    // The spelling must match exactly, capitals included: "ball" is refused. An empty field, when
    // the option is absent, stands for Man.
    if (v != "Man" && v != "Ball" && v != "Finger")
        return Fail(error, "option --avatar: \"" + std::string(v) + "\" is not one of Man, Ball, Finger");
    o.avatar = v;
    return true;
}

// The order of the rows is the order of --help. A null value placeholder makes a row a switch, and
// the parser then leaves the next argument alone. The last member, generateOnly, is false unless a
// row ends in `true`. The lambdas must capture nothing, since `apply` is a plain function pointer.
// The table is constexpr so that the static_assert below can read its help texts.
constexpr OptionRow kOptions[] = {
    {"--headless", nullptr, nullptr, "run without a window (scripted input, no drawing)",
     [](Options& o, std::string_view, std::string&) { o.headless = true; return true; }},
    {"--frames", nullptr, "N",
     "run N frames, then exit, windowed or headless\n"
     "(default: until the game quits)",
     ApplyFrames},
    {"--size", nullptr, "WxH",
     "screen size in pixels (default 1080x1920 headless,\n"
     "540x960 windowed)",
     ApplySize},
    {"--safe-area", nullptr, "T,B,L,R",
     "pixels at the top, bottom, left and right edges that\n"
     "controls keep clear of (default: the top 4% and\n"
     "bottom 3% of a screen taller than 9:16)",
     ApplySafeArea},
    {"--data-dir", nullptr, "DIR",
     "persistent data folder: save, analytics, window\n"
     "place (default $XDG_DATA_HOME/tunnix or\n"
     "~/.local/share/tunnix)",
     ApplyDataDir},
    {"--input", nullptr, "FILE",
     "scripted touches and keys, one event a line:\n"
     "FRAME down|move|up FINGER X Y, FRAME cancel FINGER,\n"
     "FRAME key NAME",
     [](Options& o, std::string_view v, std::string& error) {
         // An empty name would run the game with no script at all, which is never what was meant.
         if (v.empty()) return Fail(error, "option --input: the file name is empty");
         o.inputFile = v;
         return true;
     }},
    {"--trace", nullptr, "FILE|-",
     "write a JSON-lines trace of the run (- for stdout);\n"
     "a failed write ends the run with exit code {TraceNotWritten}",
     ApplyTrace},
    {"--seed", nullptr, "N", "seed of the game's random numbers (default 0)", ApplySeed},
    {"--screenshot", nullptr, "FRAME:FILE.png",
     "write frame FRAME (1 = first) as a PNG at --size;\n"
     "repeatable; works headless without a display",
     ApplyScreenshot},
    {"--render-stats", nullptr, nullptr,
     "draw every frame (headless: offscreen) and trace a\n"
     "`render` line a second: draw calls, renderers\n"
     "submitted and culled, shadow casters, triangles,\n"
     "ms a frame (windowed runs with --trace always do)",
     [](Options& o, std::string_view, std::string&) { o.renderStats = true; return true; }},
    {"--no-culling", nullptr, nullptr, "draw every renderer in both passes, seen or not\n(to compare images)",
     [](Options& o, std::string_view, std::string&) { o.noCulling = true; return true; }},
    {"--msaa", nullptr, "N",
     "draw with N samples a pixel (0, 2 or 4) over the\n"
     "game's setting; by default 4, or 0 where OpenGL\n"
     "draws in software",
     ApplyMsaa},
    {"--scene", nullptr, "NAME", "open this scene first instead of the boot scene",
     [](Options& o, std::string_view v, std::string&) { o.scene = v; return true; }},
    {"--level", nullptr, "FILE",
     "build FILE (a .maze level, or a template in the\n"
     "content folder) as the level of every game of the\n"
     "run",
     [](Options& o, std::string_view v, std::string& error) {
         // An empty levelFile means the catalogue's levels, so an empty name would quietly play
         // those instead.
         if (v.empty()) return Fail(error, "option --level: the file name is empty");
         o.levelFile = v;
         return true;
     }},
    {"--solve", nullptr, "FILE",
     "search the fewest swipes that win the .maze level\n"
     "FILE and print them as one line of JSON; exit {Ok}\n"
     "solvable, {Unwinnable} unsolvable, {SearchTooLarge} too many positions to\n"
     "tell, {ContentError} if FILE has errors",
     [](Options& o, std::string_view v, std::string& error) {
         // A non-empty solveFile is what marks the run as a solving one; with an empty name it
         // would go on as an ordinary game.
         if (v.empty()) return Fail(error, "option --solve: the file name is empty");
         o.solveFile = v;
         return true;
     }},
    {"--emit-input", nullptr, "OUT",
     "with --solve: write the win as an --input script\n"
     "for the --size screen (a start tap, then a swipe\n"
     "once each slide has ended)",
     [](Options& o, std::string_view v, std::string& error) {
         // An empty name would look like no --emit-input at all, and no script would be asked for.
         if (v.empty()) return Fail(error, "option --emit-input: the file name is empty");
         o.emitInput = v;
         return true;
     }},
    {"--autoplay", nullptr, "N",
     "the game plays itself (headless or in a window)\n"
     "for N levels from the saved one: it solves each\n"
     "maze and swipes through the touch input, claims\n"
     "the reward, ends after the N-th level unless\n"
     "--frames is given; exit {AutoplayCannotPlay} at a level it cannot\n"
     "play (not a maze), {AutoplayLost} at one lost or not over in\n"
     "time (not with --input)",
     ApplyAutoplay},
    {"--lang", nullptr, "NAME",
     "show the game in this language (a column of the\n"
     "localisation table, e.g. French, Japanese),\n"
     "over the desktop's LC_ALL, LC_MESSAGES and LANG",
     ApplyLanguage},
    {"--content", nullptr, "DIR",
     "content folder (default: $TUNNIX_CONTENT, else\n"
     "../share/tunnix/content or content/ beside the\n"
     "executable, else the source tree of a build)",
     ApplyContent},
    {"--check-content", nullptr, nullptr,
     "load every content file, play every maze level\n"
     "against its par, print every error; exit {Ok} if\nclean, {ContentError} if not",
     [](Options& o, std::string_view, std::string&) { o.checkContent = true; return true; }},
    {"--dump-scene", nullptr, "NAME",
     "print scene NAME (or a template by content path,\n"
     "e.g. levels/01.maze) as loaded, in the content\nfile form, and exit",
     [](Options& o, std::string_view v, std::string&) { o.dumpScene = v; return true; }},
    {"--watch", nullptr, nullptr,
     "rebuild the level in place whenever one of its\n"
     "files is written (the .maze file, or a template\n"
     "and what it reads); errors stay on screen until\n"
     "fixed (with --level FILE: the designer's loop)",
     [](Options& o, std::string_view, std::string&) { o.watch = true; return true; }},
    {"--generate", nullptr, "DIR",
     "write new maze levels to DIR, each one solved\n"
     "first: with --count N, --seed S, --size WxH (grid\n"
     "cells), --sections K, --par A-B, --traps A-B,\n"
     "--avatar NAME, --force (overwrite); exit {RangesUnmet} when\n"
     "the ranges cannot be met, {BadUsage} if DIR is unwritable",
     [](Options& o, std::string_view v, std::string& error) {
         // ParseOptions and ModesConflict recognise a generating run by a non-empty generateDir,
         // so an empty folder name cannot be let through.
         if (v.empty()) return Fail(error, "option --generate: the folder name is empty");
         o.generateDir = v;
         return true;
     }},
    {"--count", nullptr, "N", "with --generate: levels to write (default 1)", ApplyCount, true},
    {"--sections", nullptr, "K", "with --generate: gated sections a level (default 2)", ApplySections, true},
    {"--par", nullptr, "A-B", "with --generate: the fewest swipes that win",
     [](Options& o, std::string_view v, std::string& error) {
         // The wrapper supplies what ApplyRange cannot know from the value: the option's name for
         // the message, the upper limit and the two fields. The limit equals the default of
         // parMax, so the option can only narrow the range.
         return ApplyRange("--par", v, 999, o.parMin, o.parMax, error);
     },
     true},
    {"--traps", nullptr, "A-B", "with --generate: positions that lose the level",
     [](Options& o, std::string_view v, std::string& error) {
         return ApplyRange("--traps", v, 9999, o.trapsMin, o.trapsMax, error);
     },
     true},
    {"--avatar", nullptr, "NAME", "with --generate: Man, Ball or Finger (default Man)", ApplyAvatar, true},
    {"--force", nullptr, nullptr, "with --generate: overwrite files already in DIR",
     [](Options& o, std::string_view, std::string&) {
         o.force = true;
         return true;
     },
     true},
    {"--level-sheet", nullptr, "OUT.png",
     "draw every maze level of the catalogue (or the\n"
     "--level file) from above with its solution, name,\n"
     "par and traps, and a chart of par and traps by\n"
     "level, as one PNG; then exit",
     [](Options& o, std::string_view v, std::string& error) {
         // As for --screenshot, the length is tested first so that size() - 4 cannot wrap round,
         // and the name must have something before ".png".
         if (v.size() < 5 || v.substr(v.size() - 4) != ".png")
             return Fail(error, "option --level-sheet: \"" + std::string(v) + "\" must name a .png file");
         o.levelSheet = v;
         return true;
     }},
    {"--version", nullptr, nullptr, "print the version and exit",
     [](Options& o, std::string_view, std::string&) { o.version = true; return true; }},
    {"--help", "-h", nullptr, "print this help and exit",
     [](Options& o, std::string_view, std::string&) { o.help = true; return true; }},
};

// The exit codes a help text names are looked up when it is printed, so a misspelt name stops the
// build rather than printing braces. (std::all_of, not the ranges one: the browser build's
// standard library has no ranges algorithms.)
static_assert(std::all_of(std::begin(kOptions), std::end(kOptions),
                          [](const OptionRow& row) { return NamesOnlyExitCodes(row.help); }));

// Matches the whole argument, so "--frames=5" is unknown: a value has to be the next argument. The
// pointer returned refers to the static table and stays valid; it is null when no row matches.
const OptionRow* Find(std::string_view arg) {
    for (const OptionRow& row : kOptions)
        if (arg == row.name || (row.alias && arg == row.alias)) return &row;
    return nullptr;
}

}  // namespace

// The span views a table with static storage, so callers may keep it as long as the program runs.
std::span<const OptionRow> OptionTable() { return kOptions; }

std::string OptionHelp(const OptionRow& row) { return WithExitCodes(row.help); }

std::string Usage() {
    constexpr size_t kColumn = 24;  // where the help text starts
    std::string out = "usage: tunnix [options]\n";
    for (const OptionRow& row : kOptions) {
        std::string head = std::string("  ") + row.name;
        if (row.value) head += std::string(" ") + row.value;
        // The alias goes in front of the name, and substr(2) drops the indent already in `head`: "
        // --help" becomes "  -h, --help".
        if (row.alias) head = std::string("  ") + row.alias + ", " + head.substr(2);
        out += head;
        // Keeps at least two spaces between an option and its text. "  --frames N" is 12
        // characters and gets 12 spaces; "  --screenshot FRAME:FILE.png" is 29, so its text starts
        // on the next line, indented by 24.
        if (head.size() + 2 > kColumn) out += "\n" + std::string(kColumn, ' ');
        else out += std::string(kColumn - head.size(), ' ');
        // The help text carries its own line breaks; the indent added after each one keeps the
        // following lines in the same column.
        for (char c : OptionHelp(row)) {
            out += c;
            if (c == '\n') out += std::string(kColumn, ' ');
        }
        out += '\n';
    }
    return out;
}

// On failure `o` may already hold the options that came before the refused one, so a caller should
// not use it after a false result.
bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        const OptionRow* row = Find(arg);
        if (!row) return Fail(error, "unknown option " + std::string(arg));
        std::string_view value;
        if (row->value) {
            if (i + 1 >= argc) return Fail(error, "option " + std::string(arg) + " needs a value");
            // Advancing `i` keeps the value from being looked up as an option. It is taken as it
            // stands, even with a leading dash, which is what lets `--trace -` through.
            value = argv[++i];
        }
        if (!row->apply(o, value, error)) return false;
        // Keeps only the first such option, for the message below. It cannot be refused here,
        // because --generate may still follow on the command line.
        if (row->generateOnly && o.generateOnly.empty()) o.generateOnly = row->name;
    }
    // From here on the checks concern several options together. They wait until the loop is over
    // so that the order of the arguments does not matter.
    if (!o.emitInput.empty() && o.solveFile.empty())
        return Fail(error, "option --emit-input: it writes the win of --solve FILE; --solve is missing");
    if (o.autoplay && !o.inputFile.empty())
        return Fail(error, "option --autoplay: the game plays itself; an --input script would play against it");
    if (o.generateDir.empty() && !o.generateOnly.empty())
        return Fail(error, "option " + o.generateOnly + ": it tells --generate DIR what to write; --generate is missing");
    // ApplySize lets through sides from 1 up because a small grid is valid for --generate. Without
    // that option the size is a screen, so `--size 8x8` is refused here.
    if (o.generateDir.empty() && (o.width < 16 || o.height < 16))
        return Fail(error, "option --size: \"" + std::to_string(o.width) + "x" + std::to_string(o.height) +
                               "\" is not WIDTHxHEIGHT in pixels (16.." + std::to_string(kMaxSide) + " each)");
    // sizeGiven matters here: without it, `--generate DIR` alone would be refused over the default
    // 1080x1920.
    if (!o.generateDir.empty() && (o.width > 128 || o.height > 128) && o.sizeGiven)
        return Fail(error, "option --size: with --generate it is the grid in cells, at most 128x128");
    // Both functions return true when they have found a conflict and filled `error`; if the first
    // does, the second is not run and its message cannot replace the first.
    if (ModesConflict(o, error) || TraceOverwrites(o, error)) return false;
#if defined(__EMSCRIPTEN__)
    // A page has one GL context, its canvas, which only a windowed run draws into: a headless
    // page draws no frame to take a picture of or to time (there is no offscreen context).
    const std::pair<const char*, bool> drawn[] = {{"--screenshot", !o.screenshots.empty()},
                                                  {"--render-stats", o.renderStats}};
    for (const auto& [name, given] : drawn)
        if (o.headless && given)
            return Fail(error, std::string("option ") + name + ": a headless page draws nothing (its one GL context is "
                               "the page's canvas, which only a windowed run draws into); leave out headless");
#endif
    // When neither option was given both names are empty, and SameFile answers false.
    if (SameFile(o.solveFile, o.emitInput))
        return Fail(error, "option --emit-input: \"" + o.emitInput + "\" is the --solve level; the script would overwrite it");
    return true;
}

// Unlike the checks above, this returns true when the trace may be written. The folders are
// parameters because dataDir and contentDir in `o` may be empty, meaning a default that has to be
// worked out elsewhere.
bool CheckTraceTarget(const Options& o, const std::string& dataFolder, std::span<const std::string_view> dataFiles,
                      const std::string& contentFolder, std::string& error) {
    if (o.traceFile.empty() || o.traceFile == "-") return true;
    const std::string refusal = "option --trace: \"" + o.traceFile + "\" is ";
    const std::string why = "; the trace would overwrite it, so write it elsewhere";
    if (Inside(o.traceFile, contentFolder))
        return Fail(error, refusal + "inside the content folder (" + contentFolder + ")" + why);
    // The resolved path is used from here on, so a link with another name that leads to the save
    // file is recognised by the file it points to.
    const fs::path trace = Resolved(o.traceFile);
    // Only files directly in the data folder are compared, by their parent folder, whereas the
    // content folder is protected at any depth. An empty dataFolder skips the check.
    if (!dataFolder.empty() && trace.parent_path() == Resolved(dataFolder)) {
        const std::string name = trace.filename().string();
        // Names are compared by prefix, so "Save.s" in `dataFiles` also refuses a trace called
        // "Save.s.corrupt-1". Other names in the data folder are allowed.
        for (std::string_view file : dataFiles)
            if (name.starts_with(file))  // "Save.s" covers its copies and its temporary file
                return Fail(error, refusal + "the game's own " + name + " in the data folder" + why);
    }
    return true;
}
