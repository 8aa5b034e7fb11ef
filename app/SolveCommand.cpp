/*
 * Loads one level file, runs the solver on its model and turns the outcome into console output and
 * an exit code. Load failures and searches without a verdict leave early with a message on stderr,
 * while a finished verdict goes to stdout before its code is chosen. Only a solvable level gets as
 * far as the input script, which is built from the solution and the model together.
 */
#include "app/SolveCommand.h"

#include "app/ExitCode.h"
#include "core/Controller.h"
#include "maze/MazeFile.h"
#include "maze/MazeInputScript.h"
#include "maze/MazeSolver.h"

#include <cstdio>
#include <fstream>

int SolveLevel(const std::string& file, const std::string& emitInput, int screenWidth, int screenHeight) {
    MazeFile maze;
    engine::ContentErrors errors;
    if (!maze.Load(file, file, errors)) {
        if (!maze.read.ok())
            std::fprintf(stderr, "tunnix: --solve %s: cannot read the file: %s\n", file.c_str(), maze.read.error.c_str());
        for (const std::string& line : errors.lines()) std::fprintf(stderr, "%s\n", line.c_str());
        return Code(ExitCode::ContentError);
    }
    const MazeModel& model = maze.model;
    const MazeSolution solution = MazeSolver::Solve(model);
    // A search stopped by a limit has proved nothing, so it leaves before the JSON is printed;
    // further down it would be taken for an unwinnable level.
    if (solution.verdict == MazeSolution::Verdict::StateLimit || solution.verdict == MazeSolution::Verdict::MemoryLimit) {
        std::fprintf(stderr, "tunnix: %s: %s; no verdict\n", file.c_str(), MazeSolver::LimitText(solution.verdict).c_str());
        return Code(ExitCode::SearchTooLarge);
    }
    std::printf("%s\n", solution.Json().c_str());
    if (solution.verdict != MazeSolution::Verdict::Solvable) return Code(ExitCode::Unwinnable);
    if (!emitInput.empty()) {
        // The swipes keep clear of the game's banner band, where touches are not the game's.
        const int band = Vorrel::Controller::kBannerHeight;
        if (!MazeInputScript::Fits(screenWidth, screenHeight, band)) {
            std::fprintf(stderr,
                         "tunnix: --emit-input %s: a %dx%d screen leaves no room for a swipe above the %d-pixel "
                         "banner band; give a --size at least %dx%d\n",
                         emitInput.c_str(), screenWidth, screenHeight, band, 2 * MazeInputScript::kMinSwipePixels + 2,
                         band + 2 * MazeInputScript::kMinSwipePixels + 2);
            return Code(ExitCode::BadUsage);
        }
        std::ofstream out(emitInput, std::ios::binary);
        out << MazeInputScript::Write(solution, model, screenWidth, screenHeight, band);
        // Closing flushes what is still buffered, so a write that fails late, as on a full disk,
        // is seen by the test below.
        out.close();
        if (!out) {
            std::fprintf(stderr, "tunnix: --emit-input %s: cannot write the file\n", emitInput.c_str());
            return Code(ExitCode::BadUsage);
        }
    }
    return Code(ExitCode::Ok);
}
