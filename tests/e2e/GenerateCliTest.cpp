// tunnix --generate DIR: files read back with --solve give the asked par and traps, the same seed
// writes the same files, nothing is overwritten without --force, and requests that cannot be met
// or folders that cannot be written end with their own exit codes.

#include "e2e/RunTunnix.h"

#include <filesystem>
#include <regex>

namespace {

// Generates levels into temporary folders and judges them from outside, by solving them again,
// comparing their text and running the content check. HeaderPar supports this by reading the par a
// level file claims, so that it can be held against the solver's own count. It needs "par: N" as a
// whole line with another line before it, and returns -1 when there is none, which matches no
// swipe count. The other tests cover repeatability with a fixed seed, the protection of existing
// files, and the exit codes for requests that fail.
int HeaderPar(const std::string& text) {
    std::smatch m;
    return std::regex_search(text, m, std::regex("\npar: (\\d+)\n")) ? std::stoi(m[1]) : -1;
}

}  // namespace

TEST(GenerateCli, EveryFileReadBackWithSolveHasTheAskedParAndTraps) {
    // Each range is held twice, as the text for the command line and as numbers for the checks, so
    // change both together: "15-20" goes with 15 and 20.
    struct Case {
        std::string size, sections, par, traps;
        int parMin, parMax, trapsMin, trapsMax;
    };
    const Case cases[] = {
        {"9x9", "1", "3-6", "0", 3, 6, 0, 0},           // a single number is a range of one
        {"12x12", "3", "15-20", "0-9999", 15, 20, 0, 9999},
        {"10x14", "2", "8-12", "1-30", 8, 12, 1, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size + " par " + c.par + " traps " + c.traps);
        // A new folder for each case, since all of them write 01.maze and 02.maze without --force
        // and the second case would be refused otherwise.
        TempDir tmp;
        const RunResult r = RunTunnix({"--generate", tmp / "out", "--count", "2", "--seed", "11", "--size", c.size,
                                       "--sections", c.sections, "--par", c.par, "--traps", c.traps, "--avatar", "Ball"});
        ASSERT_EQ(r.code, Code(ExitCode::Ok)) << r.err;
        for (const std::string name : {"01.maze", "02.maze"}) {
            const std::string file = tmp / ("out/" + name);
            const RunResult solved = RunTunnix({"--solve", file});
            ASSERT_EQ(solved.code, Code(ExitCode::Ok)) << solved.err;
            const nlohmann::json s = nlohmann::json::parse(solved.out);
            EXPECT_GE(s["swipes"].get<int>(), c.parMin);
            EXPECT_LE(s["swipes"].get<int>(), c.parMax);
            EXPECT_GE(s["traps"].get<int>(), c.trapsMin);
            EXPECT_LE(s["traps"].get<int>(), c.trapsMax);
            const std::string text = ReadFile(file);
            // Three sources must agree on the par: the solver, the file's header and the line
            // printed by the generator, which is checked below.
            EXPECT_EQ(HeaderPar(text), s["swipes"].get<int>());
            EXPECT_NE(text.find("\navatar: Ball\n"), std::string::npos);
            EXPECT_NE(r.out.find(file + ": par " + std::to_string(s["swipes"].get<int>())), std::string::npos) << r.out;
        }
    }
}

TEST(GenerateCli, TheSameSeedWritesTheSameFilesAndNothingIsOverwrittenWithoutForce) {
    TempDir tmp;
    const std::vector<std::string> ask = {"--count", "3", "--seed", "5", "--size", "11x11", "--par", "6-12"};
    // Builds the same request for each folder, so that the folder and the extra options are the
    // only differences between runs.
    auto generate = [&](const std::string& dir, std::vector<std::string> more = {}) {
        std::vector<std::string> args = {"--generate", dir};
        args.insert(args.end(), ask.begin(), ask.end());
        args.insert(args.end(), more.begin(), more.end());
        return RunTunnix(args);
    };
    ASSERT_EQ(generate(tmp / "a").code, Code(ExitCode::Ok));
    ASSERT_EQ(generate(tmp / "b").code, Code(ExitCode::Ok));
    for (const std::string name : {"01.maze", "02.maze", "03.maze"})
        EXPECT_EQ(ReadFile(tmp / ("a/" + name)), ReadFile(tmp / ("b/" + name))) << name;
    // Without this, a generator that wrote one level three times would pass the comparison above.
    EXPECT_NE(ReadFile(tmp / "a/01.maze"), ReadFile(tmp / "a/02.maze"));

    // A hand-made change to the second file. The refusal names 01.maze, the first one found, and
    // must come before this one is replaced.
    tmp.Write("a/02.maze", "mine\n");
    const RunResult kept = generate(tmp / "a");
    EXPECT_EQ(kept.code, Code(ExitCode::BadUsage));
    EXPECT_NE(kept.err.find(tmp / "a/01.maze" + " is already there; --force overwrites it"), std::string::npos) << kept.err;
    EXPECT_EQ(ReadFile(tmp / "a/02.maze"), "mine\n");
    EXPECT_EQ(generate(tmp / "a", {"--force"}).code, Code(ExitCode::Ok));
    // Folder b was left alone since its first run, so it still holds the text the seed gives and
    // shows that "mine" is gone.
    EXPECT_EQ(ReadFile(tmp / "a/02.maze"), ReadFile(tmp / "b/02.maze"));
}

TEST(GenerateCli, RequestsThatCannotBeMetAndFoldersThatCannotBeWrittenHaveTheirOwnCodes) {
    TempDir tmp;
    // Here the size itself is named as the obstacle. The 9x9 request below has the same par range
    // but is answered with the par of the closest level found, so the two failures have different
    // messages and share one exit code.
    const RunResult tiny = RunTunnix({"--generate", tmp / "out", "--size", "5x5", "--par", "50-60"});
    EXPECT_EQ(tiny.code, Code(ExitCode::RangesUnmet));
    EXPECT_NE(tiny.err.find("size 5x5 cannot be met"), std::string::npos) << tiny.err;

    const RunResult far = RunTunnix({"--generate", tmp / "out", "--size", "9x9", "--sections", "1", "--par", "50-60"});
    EXPECT_EQ(far.code, Code(ExitCode::RangesUnmet));
    EXPECT_NE(far.err.find("par 50-60 cannot be met: the closest level had par "), std::string::npos) << far.err;
    // Both requests above used this folder, so neither may leave behind a level that misses the
    // range.
    EXPECT_FALSE(std::filesystem::exists(tmp / "out/01.maze"));

    // A regular file where a folder is needed, so "file/levels" cannot be created whatever rights
    // the user has.
    tmp.Write("file", "x");
    const RunResult blocked = RunTunnix({"--generate", tmp / "file/levels"});
    EXPECT_EQ(blocked.code, Code(ExitCode::BadUsage));
    EXPECT_NE(blocked.err.find(tmp / "file/levels"), std::string::npos) << blocked.err;
}

TEST(GenerateCli, GeneratedLevelsPassTheContentCheckInTheContentFolder) {
    TempDir tmp;
    const std::string content = tmp / "content";
    // The generator writes into this copy, which keeps the shipped content as it was.
    std::filesystem::copy(std::string(TUNNIX_SOURCE_DIR) + "/content", content, std::filesystem::copy_options::recursive);
    const RunResult r = RunTunnix({"--generate", content + "/levels/made", "--count", "2", "--seed", "3", "--traps", "1-40",
                                   "--content", content});
    ASSERT_EQ(r.code, 0) << r.err;
    const RunResult check = RunTunnix({"--check-content", "--content", content});
    EXPECT_EQ(check.code, 0) << check.err;
    // The check could also pass with nothing generated, so this makes sure that the second level
    // was really in the folder.
    EXPECT_TRUE(std::filesystem::exists(content + "/levels/made/02.maze"));
}
