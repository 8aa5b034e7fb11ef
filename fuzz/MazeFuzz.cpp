// Fuzz target: maze level files. Any text compiles or is refused with errors that name the file;
// a compiled level is solved within a small search, its verdict hangs together, and a solved
// level's touch script reads back as an input script with one finger per swipe.

#include "FuzzCheck.h"
#include "engine/input/InputScript.h"
#include "maze/MazeCompiler.h"
#include "maze/MazeInputScript.h"
#include "maze/MazeSolver.h"

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    MazeModel model;
    engine::ContentErrors errors;
    if (!MazeCompiler::Compile(text, "in.maze", "in", model, errors)) {
        FUZZ_CHECK(!errors.empty(), "a refusal says why");
        for (const std::string& line : errors.lines())
            FUZZ_CHECK(line.rfind("in.maze", 0) == 0, "every error names the file");
        return 0;
    }
    FUZZ_CHECK(errors.empty(), "a compiled level has no errors");

    // Small limits keep each input fast; a limit is a verdict of its own, never a crash. Wide
    // sections meet the byte budget long before the position limit, as the game's own do.
    constexpr size_t kBudget = size_t(8) << 20;
    const MazeSolution solution = MazeSolver::Solve(model, 200'000, kBudget);
    FUZZ_CHECK(solution.bytes <= kBudget, "the search stays within its memory budget");
    FUZZ_CHECK(solution.verdict == MazeSolution::Verdict::MemoryLimit || solution.states >= 1, "the start is a position");
    FUZZ_CHECK(solution.traps <= solution.states, "traps are reached positions");
    if (solution.verdict != MazeSolution::Verdict::Solvable) {
        FUZZ_CHECK(solution.path.empty(), "only a win has a path");
        return 0;
    }
    FUZZ_CHECK(!solution.path.empty(), "a win takes a swipe");
    for (const MazeSwipe& swipe : solution.path) FUZZ_CHECK(swipe.cells > 0, "every swipe moves");
    FUZZ_CHECK(solution.traps < solution.states, "the start of a won level is no trap");

    engine::InputScript script;
    std::string error;
    FUZZ_CHECK(script.Parse(MazeInputScript::Write(solution, model, 1080, 1920), "emitted", error),
               "the emitted touches are a valid input script");
    size_t downs = 0;
    for (const engine::InputEvent& e : script.events()) downs += e.verb == engine::InputVerb::Down;
    FUZZ_CHECK(downs == solution.path.size() + 1, "one finger for the start tap and one per swipe");
    return 0;
}
