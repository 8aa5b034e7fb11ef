// The executable's command line, headless runs and their traces.

#include "RunTunnix.h"
#include "app/Options.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>

// Runs the executable with one set of options after another and compares exit code, stdout, stderr
// and the files left behind with what a user or script should see. Most refusals are tables of
// cases run through one loop, with the path or expected message printed on failure so that the
// case can be found. The help texts are also checked in-process, through the option table and its
// formatting functions, before the printed usage is searched. The headless runs use temporary
// folders and read their results back from the trace.
TEST(Cli, HelpAndVersion) {
    RunResult help = RunTunnix({"--help"});
    EXPECT_EQ(help.code, Code(ExitCode::Ok));
    EXPECT_NE(help.out.find("usage: tunnix"), std::string::npos);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
    RunResult version = RunTunnix({"--version"});
    EXPECT_EQ(version.code, Code(ExitCode::Ok));
    // Searching backwards from position 0 can match only at the very start, so this checks a
    // prefix.
    EXPECT_EQ(version.out.rfind("tunnix ", 0), 0u);
}

// Help texts name exit codes ("{Unwinnable}"); what people and scripts read are the numbers.
TEST(Cli, HelpWritesTheExitCodesItNamesAsNumbers) {
    // The last field says whether each brace in the text belongs to a known code name.
    // "{AutoplayLost}{BadUsage}" gives 8 and 2 with nothing between them, hence "82". A misspelt
    // name or an unpaired brace stays in the text unchanged and makes the field false, while a
    // text without braces counts as true.
    struct Case {
        const char* text;
        const char* written;
        bool namesOnlyCodes;
    } cases[] = {
        {"exit {Ok} solvable, {Unwinnable} unsolvable", "exit 0 solvable, 5 unsolvable", true},
        {"{AutoplayLost}{BadUsage}", "82", true},
        {"no code here", "no code here", true},
        {"exit {Unwinable}", "exit {Unwinable}", false},
        {"exit {Ok", "exit {Ok", false},
        {"exit Ok}", "exit Ok}", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WithExitCodes(c.text), c.written) << c.text;
        EXPECT_EQ(NamesOnlyExitCodes(c.text), c.namesOnlyCodes) << c.text;
    }
    for (const OptionRow& row : OptionTable()) {
        const std::string help = OptionHelp(row);
        // Walks the lines of the help text. The last line has no newline, so find gives npos and
        // min turns that into the text's size; the next start is then past the end and stops the
        // loop. For "ab\ncd" the lines are 0..2 and 3..5, and start 6 ends it. The length is
        // counted in bytes.
        for (size_t start = 0, end; start <= help.size(); start = end + 1) {
            end = std::min(help.find('\n', start), help.size());
            EXPECT_LE(end - start, 52u) << row.name << ": a help line as printed: " << help.substr(start, end - start);
        }
    }
    const std::string usage = RunTunnix({"--help"}).out;
    // A misspelt code name keeps its braces, so one brace left in the printed usage reveals a bad
    // name in the help.
    EXPECT_EQ(usage.find_first_of("{}"), std::string::npos) << usage;
    EXPECT_NE(usage.find("ends the run with exit code 5"), std::string::npos) << usage;
    EXPECT_NE(usage.find("exit 7 at a level it cannot"), std::string::npos) << usage;
}

TEST(Cli, BadOptionsNameTheOptionAndExit2) {
    // The rows cover unknown options, missing values, malformed or out-of-range values and options
    // that exclude each other. "0x100" is a width of 0, below the minimum of 16. "./in.txt" and
    // "in.txt" are spelt differently but must be recognised as one file. With --generate, --size
    // counts cells instead of pixels, so 200 is too wide for the limit of 128.
    struct Case {
        std::vector<std::string> args;
        const char* firstLine;
    } cases[] = {
        {{"--bogus"}, "tunnix: unknown option --bogus"},
        {{"--frames"}, "tunnix: option --frames needs a value"},
        {{"--frames", "ten"}, "tunnix: option --frames: \"ten\" is not a number of frames (0 or more)"},
        {{"--frames", "-3"}, "tunnix: option --frames: \"-3\" is not a number of frames (0 or more)"},
        {{"--seed", "1.5"}, "tunnix: option --seed: \"1.5\" is not a non-negative integer"},
        {{"--size", "100"}, "tunnix: option --size: \"100\" is not WIDTHxHEIGHT in pixels (16..8192 each)"},
        {{"--size", "0x100"}, "tunnix: option --size: \"0x100\" is not WIDTHxHEIGHT in pixels (16..8192 each)"},
        // A screenshot this large would take gigabytes.
        {{"--size", "16384x16384"}, "tunnix: option --size: \"16384x16384\" is not WIDTHxHEIGHT in pixels (16..8192 each)"},
        {{"--safe-area", "10,20,30"},
         "tunnix: option --safe-area: \"10,20,30\" is not TOP,BOTTOM,LEFT,RIGHT in pixels (four whole numbers, 0..8192)"},
        {{"--safe-area", "10,20,30,-4"},
         "tunnix: option --safe-area: \"10,20,30,-4\" is not TOP,BOTTOM,LEFT,RIGHT in pixels (four whole numbers, 0..8192)"},
        {{"--data-dir", ""}, "tunnix: option --data-dir: the folder name is empty"},
        {{"--trace", ""}, "tunnix: option --trace: the file name is empty (give a file, or - for stdout)"},
        {{"--input", ""}, "tunnix: option --input: the file name is empty"},
        {{"--input", "in.txt", "--trace", "./in.txt"},
         "tunnix: option --trace: \"./in.txt\" is the --input script; the trace would overwrite it"},
        {{"--autoplay", "0"}, "tunnix: option --autoplay: \"0\" is not a number of levels (1..1000000)"},
        {{"--autoplay", "3x"}, "tunnix: option --autoplay: \"3x\" is not a number of levels (1..1000000)"},
        {{"--autoplay", "2", "--input", "in.txt"},
         "tunnix: option --autoplay: the game plays itself; an --input script would play against it"},
        // The level designer's tools.
        {{"--par", "9-3"}, "tunnix: option --par: \"9-3\" is not a range A-B (0 <= A <= B <= 999)"},
        {{"--traps", "x"}, "tunnix: option --traps: \"x\" is not a range A-B (0 <= A <= B <= 9999)"},
        {{"--count", "5"}, "tunnix: option --count: it tells --generate DIR what to write; --generate is missing"},
        {{"--generate", "d", "--size", "200x10"}, "tunnix: option --size: with --generate it is the grid in cells, at most 128x128"},
        {{"--generate", "d", "--solve", "x.maze"},
         "tunnix: option --generate: --solve and --generate are two tools; run them one at a time"},
        {{"--avatar", "Robot"}, "tunnix: option --avatar: \"Robot\" is not one of Man, Ball, Finger"},
        {{"--level-sheet", "x.jpg"}, "tunnix: option --level-sheet: \"x.jpg\" must name a .png file"},
        {{"--watch", "--check-content"},
         "tunnix: option --watch: --check-content runs no game, so --watch would be ignored; give one or the other"},
    };
    for (const Case& c : cases) {
        RunResult r = RunTunnix(c.args);
        EXPECT_EQ(r.code, Code(ExitCode::BadUsage)) << c.firstLine;
        // Only the text before the first newline is compared, and exactly; the usage that follows
        // may change without touching this table.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.firstLine);
        EXPECT_NE(r.err.find("usage: tunnix"), std::string::npos) << "the usage follows";
    }
}

TEST(Cli, BadInputScriptStopsBeforeTheFirstFrame) {
    TempDir dir;
    // The first line is valid and the second is not, so the script has to be read to its end
    // before any of it is played; the 2 in the message is the script's line.
    dir.Write("in.txt", "1 down 0 10 10\n2 wiggle 0 1 1\n");
    RunResult r = RunTunnix({"--headless", "--frames", "5", "--input", dir / "in.txt", "--trace", dir / "t.jsonl"});
    EXPECT_EQ(r.code, Code(ExitCode::BadUsage));
    EXPECT_EQ(r.err, "tunnix: " + (dir / "in.txt") + ":2: unknown verb \"wiggle\" (expected down, move, up, cancel or key)\n");
    // The trace file must not even be created, so the script has to be checked before the trace is
    // opened.
    EXPECT_FALSE(std::filesystem::exists(dir / "t.jsonl")) << "no frame ran";
    RunResult missing = RunTunnix({"--headless", "--input", dir / "none.txt"});
    EXPECT_EQ(missing.code, Code(ExitCode::BadUsage));
    EXPECT_NE(missing.err.find("none.txt: cannot read the input script"), std::string::npos);
}

// Only a regular file of bounded size is a script: a folder is not an empty script, a pipe would
// block the start and an endless device would fill the memory.
TEST(Cli, AnInputScriptThatIsNotAFileStopsTheRunWithExit2) {
    TempDir dir;
    std::filesystem::create_directory(dir / "folder");
    // An assertion, because without the pipe its case would test a missing file instead.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    struct Case {
        std::string path;
        const char* cause;
    } cases[] = {
        {dir / "folder", "it is a directory, not a file"},
        {dir / "pipe", "it is a pipe, not a file"},
        {"/dev/zero", "it is a device, not a file"},
    };
    for (const Case& c : cases) {
        RunResult r = RunTunnix({"--headless", "--frames", "2", "--input", c.path});
        EXPECT_EQ(r.code, Code(ExitCode::BadUsage)) << c.path;
        // All of stderr is compared, so unlike a bad option, an unreadable script is not followed
        // by the usage text.
        EXPECT_EQ(r.err, "tunnix: " + c.path + ": cannot read the input script (" + c.cause + ")\n");
    }
}

// A trace that cannot be written is not a record of the run: the run ends with exit code 5.
TEST(Cli, ATraceThatCannotBeWrittenEndsTheRunWithExit5) {
    TempDir dir;
    // /dev/full can be opened but refuses every write for lack of space, so this exercises a
    // failure while writing, not one while opening.
    RunResult r = RunTunnix({"--headless", "--frames", "600", "--data-dir", dir / "data", "--trace", "/dev/full"});
    EXPECT_EQ(r.code, Code(ExitCode::TraceNotWritten)) << r.err;
    EXPECT_NE(r.err.find("tunnix: cannot write trace file /dev/full: No space left on device"), std::string::npos) << r.err;
}

TEST(Cli, HeadlessTraceIsValidAndDeterministic) {
    TempDir dir;
    dir.Write("in.txt", "2 down 0 540 960\n3 move 0 600 960\n4 up 0 610 950\n5 key Escape\n");
    std::vector<std::string> args = {"--headless", "--frames", "8", "--seed", "42", "--input", dir / "in.txt",
                                     "--data-dir", dir / "data"};
    // The copies differ only in where the trace goes. They share a data folder, and the first run
    // ends before the second starts, so it must leave nothing there that changes the second.
    auto a = args, b = args;
    a.insert(a.end(), {"--trace", dir / "a.jsonl"});
    b.insert(b.end(), {"--trace", "-"});
    RunResult ra = RunTunnix(a), rb = RunTunnix(b);
    ASSERT_EQ(ra.code, Code(ExitCode::Ok)) << ra.err;
    // "-" sends the trace to stdout, which must then carry nothing else, or the comparison below
    // fails.
    ASSERT_EQ(rb.code, Code(ExitCode::Ok)) << rb.err;
    std::string traceA = ReadFile(dir / "a.jsonl");
    EXPECT_EQ(traceA, rb.out) << "same input and seed give the same trace, file or stdout";
    auto lines = ParseTrace(traceA);
    ASSERT_FALSE(lines.empty());
    std::vector<std::string> inputs;
    for (const auto& l : lines) {
        // Asserted before the fields are read, because indexing a const json object requires the
        // key to exist.
        ASSERT_TRUE(l.contains("frame") && l.contains("time") && l.contains("kind") && l.contains("name")) << l;
        if (l["kind"] == "input") inputs.push_back(std::to_string(l["frame"].get<int>()) + " " + l["name"].get<std::string>());
    }
    EXPECT_EQ(inputs, (std::vector<std::string>{"2 down", "3 move", "4 up", "5 key"}));
    // Checked on the raw text, because a parsed nlohmann::json object sorts its keys and would
    // hide the order in which they were written.
    EXPECT_EQ(traceA.substr(0, traceA.find('\n')).rfind("{\"frame\":", 0), 0u) << "keys in their fixed order";
    const nlohmann::json& firstInput = *std::find_if(lines.begin(), lines.end(), [](auto& l) { return l["kind"] == "input"; });
    // The first input is on frame 2, so its time is 2/60, about 0.033 s, which puts frame 0 at
    // time 0.
    EXPECT_NEAR(firstInput["time"].get<double>(), 2.0 / 60, 1e-9) << "headless frames step 1/60 s";
}

TEST(Cli, UnknownFirstSceneExits3) {
    RunResult r = RunTunnix({"--headless", "--frames", "1", "--scene", "Nowhere"});
    // The option itself is well formed and only the content has no such scene, so this is a
    // content error and not bad usage.
    EXPECT_EQ(r.code, Code(ExitCode::ContentError));
    EXPECT_NE(r.err.find("\"Nowhere\""), std::string::npos) << r.err;
}
