/*
 * Takes one level file through reading, compiling and solving, and leaves at the first stage that
 * fails with that stage's exit code. It needs neither an engine nor the content folder. The
 * verdict goes to stdout and every complaint to stderr, so the JSON line can be piped.
 */
#include "app/SolveCommand.h"

#include "engine/content/ContentErrors.h"
#include "maze/MazeCompiler.h"
#include "maze/MazeInputScript.h"
#include "maze/MazeSolver.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

int SolveLevel(const std::string& file, const std::string& emitInput, int screenWidth, int screenHeight) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "tunnix: --solve %s: cannot read the file\n", file.c_str());
        return 3;
    }
    std::stringstream text;
    text << in.rdbuf();
    MazeModel model;
    engine::ContentErrors errors;
    if (!MazeCompiler::Compile(text.str(), file, std::filesystem::path(file).stem().string(), model, errors)) {
        for (const std::string& line : errors.lines()) std::fprintf(stderr, "%s\n", line.c_str());
        return 3;
    }
    const MazeSolution solution = MazeSolver::Solve(model);
    // Tested before the printing, so stdout stays empty when there is no verdict to give.
    if (solution.verdict == MazeSolution::Verdict::StateLimit) {
        std::fprintf(stderr, "tunnix: %s: the search met more than %zu positions and stopped; no verdict\n",
                     file.c_str(), MazeSolver::kDefaultStateLimit);
        return 6;
    }
    std::printf("%s\n", solution.Json().c_str());
    // An unsolvable level has had its JSON line printed by now, but has no win to write as a
    // script, so `emitInput` is left untouched.
    if (solution.verdict != MazeSolution::Verdict::Solvable) return 5;
    if (!emitInput.empty()) {
        std::ofstream out(emitInput, std::ios::binary);
        out << MazeInputScript::Write(solution, model, screenWidth, screenHeight);
        // Closing flushes what is still buffered, so the test below catches a failed open, a
        // failed write and a disk that fills up at the last moment.
        out.close();
        if (!out) {
            std::fprintf(stderr, "tunnix: --emit-input %s: cannot write the file\n", emitInput.c_str());
            return 2;
        }
    }
    return 0;
}
