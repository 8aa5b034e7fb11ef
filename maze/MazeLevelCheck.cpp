/*
 * Solves maze levels and compares the result with the par they state. Run walks the content
 * folder, loads each level file and hands its model to CheckModel; CheckLevel reaches the same
 * place from a text in memory. CheckModel does the judging and adds at most one error per level to
 * the caller's list. Levels that fail to load or compile are passed over without counting as
 * failures here.
 */
#include "maze/MazeLevelCheck.h"

#include "maze/MazeCompiler.h"
#include "maze/MazeContent.h"
#include "maze/MazeFile.h"

#include <algorithm>
#include <filesystem>
#include <vector>

bool MazeLevelCheck::CheckLevel(std::string_view text, const std::string& file, engine::ContentErrors& errors,
                                size_t stateLimit) {
    MazeModel model;
    engine::ContentErrors compileErrors;  // the template check reports these
    if (!MazeCompiler::Compile(text, file, std::filesystem::path(file).stem().string(), model, compileErrors))
        return true;
    return CheckModel(model, file, errors, stateLimit);
}

bool MazeLevelCheck::CheckModel(const MazeModel& model, const std::string& file, engine::ContentErrors& errors,
                                size_t stateLimit) {
    // The list may already hold errors from other levels or checks, so success means that this
    // call added none, not that the list is empty.
    const size_t before = errors.reported();
    const MazeSolution s = MazeSolver::Solve(model, stateLimit);
    const engine::JsonPos parAt{model.parLine, model.parColumn};
    switch (s.verdict) {
    case MazeSolution::Verdict::StateLimit:
    case MazeSolution::Verdict::MemoryLimit:
        errors.Add(file, {}, "",
                   MazeSolver::LimitText(s.verdict, stateLimit) +
                       ", so the level cannot be checked: give its sections fewer bubbles");
        break;
    case MazeSolution::Verdict::Unsolvable:
        errors.Add(file, {}, "",
                   "no sequence of swipes wins this level (" + std::to_string(s.states) +
                       " positions reached; tunnix --solve tells more)");
        break;
    case MazeSolution::Verdict::Solvable: {
        const std::string fewest = std::to_string(s.path.size());
        // Zero stands for an absent par, which has no position of its own, so the message points
        // at the top of the file. A stated par is reported where it stands.
        if (model.par == 0)
            errors.Add(file, {1, 1}, "",
                       "the header has no \"par\": the fewest swipes that win are " + fewest + " (par: " + fewest + ")");
        else if (size_t(model.par) != s.path.size())
            errors.Add(file, parAt, "",
                       "par " + std::to_string(model.par) + " is not the fewest swipes that win, which are " + fewest +
                           " (" + s.PathText() + ")");
        break;
    }
    }
    return errors.reported() == before;
}

bool MazeLevelCheck::Run(const engine::AssetCache& assets, engine::ContentErrors& errors, size_t stateLimit) {
    namespace fs = std::filesystem;
    const fs::path root(assets.root());
    std::vector<std::string> paths;
    std::error_code ec;
    // Folders that cannot be read are the content check's to report; links to folders are not
    // followed (a cycle would walk forever).
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        // A separate error code, because a failed status query on one entry must not end the walk
        // through the loop's !ec test. symlink_status does not follow links, so a linked level
        // file is skipped too.
        std::error_code typeEc;
        if (it->path().extension() == MazeContent::kExtension && fs::is_regular_file(it->symlink_status(typeEc)))
            paths.push_back(it->path().lexically_relative(root).generic_string());
    }
    // Directory iteration has no specified order; sorting keeps the reports the same from run to
    // run.
    std::sort(paths.begin(), paths.end());
    bool ok = true;
    for (const std::string& path : paths) {
        const std::string shown = assets.DisplayPath(path);
        MazeFile maze;
        engine::ContentErrors loadErrors;  // a file that cannot be read or compiled is the template check's
        if (!maze.Load(assets.FullPath(path), shown, loadErrors)) continue;
        // CheckModel stands left of && so that it still runs after an earlier level has failed,
        // and one pass reports every bad level.
        ok = CheckModel(maze.model, shown, errors, stateLimit) && ok;
    }
    return ok;
}
