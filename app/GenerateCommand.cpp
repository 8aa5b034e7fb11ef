/*
 * Generates a numbered series of maze levels and writes them into a folder, one progress line
 * each. What can be refused early (the size, the folder, names already taken) is settled before
 * the first level is made. Each level then goes through making, checking and writing before the
 * next begins. The shape index links the rounds: it starts with the levels already on disk and
 * takes in each one written, so every Make call is given all of them.
 */
#include "app/GenerateCommand.h"

#include "app/ExitCode.h"
#include "app/GameSetup.h"
#include "engine/content/AssetCache.h"
#include "maze/MazeFile.h"
#include "maze/MazeContent.h"
#include "maze/MazeGenerator.h"
#include "maze/MazeLevelCheck.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Without a given size the request keeps its own default width and height, and an avatar other
// than "Ball" or "Finger" likewise leaves the default in place.
MazeGenerateRequest RequestOf(const Options& o) {
    MazeGenerateRequest q;
    if (o.sizeGiven) {
        q.width = o.width;
        q.height = o.height;
    }
    q.sections = o.generateSections;
    q.par = {o.parMin, o.parMax};
    q.traps = {o.trapsMin, o.trapsMax};
    if (o.avatar == "Ball") q.avatar = eAvatarType::Ball;
    else if (o.avatar == "Finger") q.avatar = eAvatarType::Finger;
    q.seed = o.seed;
    return q;
}

// DIR exists (made when missing) and takes a file.
bool Writable(const fs::path& dir, std::string& error) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    // create_directories also returns false for a folder that was already there, so its result is
    // not used. This test decides, and it refuses a plain file of that name too.
    if (!fs::is_directory(dir, ec)) {
        error = "is not a folder that can be made" + (ec ? " (" + ec.message() + ")" : std::string());
        return false;
    }
    const fs::path probe = dir / ".tunnix-generate-probe";
    {
        // Creating a file is the real test of write access. The inner block closes the stream
        // before the probe is removed, since some systems do not delete an open file.
        std::ofstream out(probe, std::ios::binary);
        if (!out) {
            error = "cannot be written to";
            return false;
        }
    }
    fs::remove(probe, ec);
    return true;
}

// Zeros pad the number to the width of the largest one, at least two digits, so names sort in
// number order: 7 of 12 gives "07", 7 of 120 gives "007". The inner min keeps the unsigned
// subtraction from wrapping when the number is longer than the width.
std::string FileName(int number, int count) {
    std::string digits = std::to_string(number);
    const size_t width = std::max<size_t>(2, std::to_string(count).size());
    return std::string(width - std::min(width, digits.size()), '0') + digits + MazeContent::kExtension;
}

// Every .maze level under `folder` (shipped levels, or those already in DIR) by shape.
void IndexLevels(const fs::path& folder, MazeShapeIndex& index) {
    std::error_code ec;
    // Nothing here throws on a folder that cannot be read: a missing one gives no rounds, and an
    // error on the way ends the walk with the levels found so far.
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        if (it->path().extension() != MazeContent::kExtension) continue;
        MazeFile maze;
        engine::ContentErrors errors;
        // A level that does not load is left out without a message, as `errors` is dropped.
        if (maze.Load(it->path().string(), it->path().string(), errors)) index.Add(maze.model);
    }
}

// The checks --check-content makes of a level file, on the text about to be written.
bool CheckLevel(engine::AssetCache& assets, const std::string& shown, const std::string& text,
                engine::ContentErrors& errors) {
    // Both checks run before their results are joined, so one pass lists the errors of both.
    const bool played = MazeLevelCheck::CheckLevel(text, shown, errors);
    const engine::TemplateObject built = MazeContent::Load(shown, text, assets, errors);
    return played && built && errors.empty();
}

}  // namespace

// Returns the process exit code and stops at the first failure; levels written before it stay on
// disk.
int GenerateLevels(const Options& o, const std::string& contentDir, const std::string& shownAs) {
    const MazeGenerateRequest q = RequestOf(o);
    // Checked before the folder is touched, so a size that cannot be met leaves no new folder
    // behind.
    if (std::string why = q.CheckSize(); !why.empty()) {
        std::fprintf(stderr, "tunnix: --generate: size %dx%d cannot be met: %s; exit %d\n", q.width, q.height,
                     why.c_str(), Code(ExitCode::RangesUnmet));
        return Code(ExitCode::RangesUnmet);
    }
    const fs::path dir(o.generateDir);
    std::string error;
    if (!Writable(dir, error)) {
        std::fprintf(stderr, "tunnix: --generate: %s %s\n", o.generateDir.c_str(), error.c_str());
        return Code(ExitCode::BadUsage);
    }
    std::vector<fs::path> files;
    // All names are tested before any level is written: with 12 levels asked for, an existing
    // number 12 stops the run before number 1 exists.
    for (int i = 1; i <= o.generateCount; ++i) {
        files.push_back(dir / FileName(i, o.generateCount));
        std::error_code ec;
        if (!o.force && fs::exists(files.back(), ec)) {
            std::fprintf(stderr, "tunnix: --generate: %s is already there; --force overwrites it\n",
                         files.back().string().c_str());
            return Code(ExitCode::BadUsage);
        }
    }

    MazeShapeIndex known;
    IndexLevels(fs::path(contentDir), known);
    // With --force the levels in DIR may be overwritten, so their shapes are not indexed here;
    // those under the content folder were indexed above in either case.
    if (!o.force) IndexLevels(dir, known);
    engine::Engine e;
    engine::AssetCache& assets = GameSetup::OpenContent(e, contentDir, shownAs);

    const MazeGenerator generator(q);
    for (int i = 1; i <= o.generateCount; ++i) {
        const std::string shown = files[size_t(i - 1)].string();
        const auto began = std::chrono::steady_clock::now();
        const MazeGenerated level = generator.Make(i, known);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
        if (!level.ok) {
            std::fprintf(stderr, "tunnix: --generate: level %d of %d: %s (%dx%d, %d section%s); exit %d\n", i,
                         o.generateCount, level.failure.c_str(), q.width, q.height, q.sections,
                         q.sections == 1 ? "" : "s", Code(ExitCode::RangesUnmet));
            return Code(ExitCode::RangesUnmet);
        }
        engine::ContentErrors errors;
        // The check comes before the file is opened, because opening truncates it: a level that
        // fails leaves an existing file as it was.
        if (!CheckLevel(assets, shown, level.text, errors)) {
            for (const std::string& line : errors.lines()) std::fprintf(stderr, "%s\n", line.c_str());
            std::fprintf(stderr, "tunnix: --generate: %s fails its own check and was not written\n", shown.c_str());
            return Code(ExitCode::ContentError);
        }
        std::ofstream out(files[size_t(i - 1)], std::ios::binary | std::ios::trunc);
        out << level.text;
        // Closing flushes what is still buffered, so a full disk may show only now. The stream is
        // therefore tested after the close.
        out.close();
        if (!out) {
            std::fprintf(stderr, "tunnix: --generate: %s cannot be written\n", shown.c_str());
            return Code(ExitCode::BadUsage);
        }
        known.Add(level.model);
        std::printf("%s: par %zu, traps %zu, %d levels tried, %.1f ms\n", shown.c_str(), level.solution.path.size(),
                    level.solution.traps, level.tries, ms);
    }
    return Code(ExitCode::Ok);
}
