// Options never destroy a file they were not asked to write, and tools refuse the options of a
// game run instead of ignoring them. Each refusal is exit 2 before anything is opened for
// writing, and the files named stay byte for byte as they were.

#include "RunTunnix.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

// Runs command lines that must be refused and checks three things: the exit code, the first line
// of stderr, and the files on disk afterwards. This first test covers options that contradict each
// other whatever their paths are; the second covers a single output path that leads to a file the
// run reads or keeps. Both are tables of cases run through one loop, so a new refusal is usually
// one more row. The second test ends with a command line that must be accepted, which shows that
// its shared arguments are not what causes the refusals.
TEST(FileSafety, ToolsRefuseEachOtherAndTheOptionsOfAGameRun) {
    TempDir dir;
    // Not a valid level on purpose. A tool that read it before checking its options would complain
    // about the level, and the first line of stderr would no longer match.
    dir.Write("bad.maze", "speed: 0\n\nnot a grid\n");
    const std::string level = dir / "bad.maze";
    struct Case {
        std::vector<std::string> args;
        std::string firstLine;
    } cases[] = {
        {{"--check-content", "--level", level},
         "option --level: --check-content runs no game, so --level would be ignored; give one or the other"},
        {{"--solve", level, "--level", level}, "option --level: --solve runs no game, so --level would be ignored; give one or the other"},
        {{"--autoplay", "2", "--solve", level},
         "option --autoplay: --solve runs no game, so --autoplay would be ignored; give one or the other"},
        {{"--solve", level, "--check-content"}, "option --check-content: --solve and --check-content are two tools; run them one at a time"},
        {{"--check-content", "--dump-scene", "boot"},
         "option --dump-scene: --check-content and --dump-scene are two tools; run them one at a time"},
        {{"--dump-scene", "boot", "--input", dir / "in.txt"},
         "option --input: --dump-scene runs no game, so --input would be ignored; give one or the other"},
        {{"--check-content", "--trace", dir / "t.jsonl"},
         "option --trace: --check-content runs no game, so --trace would be ignored; give one or the other"},
        {{"--solve", level, "--screenshot", "2:" + (dir / "a.png")},
         "option --screenshot: --solve runs no game, so --screenshot would be ignored; give one or the other"},
    };
    for (const Case& c : cases) {
        RunResult r = RunTunnix(c.args);
        EXPECT_EQ(r.code, Code(ExitCode::BadUsage)) << c.firstLine << "\n" << r.err;
        // Only the first line is compared, so more text may follow it. If there is no line break,
        // find gives npos and substr keeps the whole output.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "tunnix: " + c.firstLine);
    }
    // The two output files named in the cases must not even exist as empty files, which would
    // happen if they were opened for writing before the refusal.
    EXPECT_FALSE(fs::exists(dir / "t.jsonl"));
    EXPECT_FALSE(fs::exists(dir / "a.png"));
}

TEST(FileSafety, ATraceOrAScriptIsNeverWrittenOverAFileTheRunReads) {
    TempDir dir;
    const std::string content = dir / "content";
    // A copy, because one case aims the trace at a level inside the content folder, and a failure
    // must not damage the source tree.
    fs::copy(std::string(TUNNIX_SOURCE_DIR) + "/content", content, fs::copy_options::recursive);
    fs::create_directory(dir / "data");
    const std::string save = "<SaveContainer><level>7</level><coins>321</coins></SaveContainer>";
    dir.Write("data/Save.s", save);
    dir.Write("data/Save.s.corrupt-1", "kept");
    // Placed outside the content folder, so that the clash with --level is what gets reported and
    // not the rule about paths inside content.
    dir.Write("level.maze", ReadFile(content + "/levels/01.maze"));
    dir.Write("in.txt", "5 down 0 10 10\n6 up 0 10 10\n");
    // A second name for the same file. Comparing the two paths as text would find them different,
    // so the refusal has to recognise the file behind the link.
    fs::create_symlink(dir / "level.maze", dir / "link.maze");
    // Complete and valid without additions; each case appends its own options to a copy.
    const std::vector<std::string> run = {"--headless", "--frames", "3", "--content", content, "--data-dir", dir / "data"};
    struct Case {
        std::vector<std::string> extra;
        // It can differ from the path in the options: the trace is aimed at link.maze, but
        // level.maze is what would be lost. In the "data/./" case the message repeats the path as
        // typed, although it is recognised as the file in the data folder.
        std::string refused;  // the file that must be left as it was
        std::string firstLine;
    } cases[] = {
        {{"--trace", dir / "data/Save.s"}, dir / "data/Save.s",
         "option --trace: \"" + (dir / "data/Save.s") +
             "\" is the game's own Save.s in the data folder; the trace would overwrite it, so write it elsewhere"},
        {{"--trace", dir / "data/./Save.s.corrupt-1"}, dir / "data/Save.s.corrupt-1",
         "option --trace: \"" + (dir / "data/./Save.s.corrupt-1") +
             "\" is the game's own Save.s.corrupt-1 in the data folder; the trace would overwrite it, so write it elsewhere"},
        {{"--trace", content + "/levels/02.maze"}, content + "/levels/02.maze",
         "option --trace: \"" + content + "/levels/02.maze\" is inside the content folder (" + content +
             "); the trace would overwrite it, so write it elsewhere"},
        {{"--level", dir / "level.maze", "--trace", dir / "link.maze"}, dir / "level.maze",
         "option --trace: \"" + (dir / "link.maze") + "\" is the --level file; the trace would overwrite it"},
        {{"--input", dir / "in.txt", "--trace", dir / "in.txt"}, dir / "in.txt",
         "option --trace: \"" + (dir / "in.txt") + "\" is the --input script; the trace would overwrite it"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = run;
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        // Taken before the run, so the comparison afterwards covers the whole content of the file.
        const std::string before = ReadFile(c.refused);
        RunResult r = RunTunnix(args);
        EXPECT_EQ(r.code, Code(ExitCode::BadUsage)) << c.firstLine << "\n" << r.err;
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "tunnix: " + c.firstLine);
        EXPECT_EQ(ReadFile(c.refused), before) << c.refused << " was touched";
    }
    // Checked once more after all the cases, because the loop compares just the file its own case
    // names, and every one of these runs was given this data folder.
    EXPECT_EQ(ReadFile(dir / "data/Save.s"), save);

    // --solve L --emit-input L would write the script over the level it solves.
    const std::string level = ReadFile(dir / "level.maze");
    // The output again goes through the link, so --emit-input needs the same recognition as
    // --trace.
    RunResult same = RunTunnix({"--solve", dir / "level.maze", "--emit-input", dir / "link.maze"});
    EXPECT_EQ(same.code, Code(ExitCode::BadUsage));
    EXPECT_EQ(same.err.substr(0, same.err.find('\n')),
              "tunnix: option --emit-input: \"" + (dir / "link.maze") + "\" is the --solve level; the script would overwrite it");
    EXPECT_EQ(ReadFile(dir / "level.maze"), level);

    // A trace of its own name in the data folder is fine.
    std::vector<std::string> args = run;
    // The same folder as the refused Save.s: what counts is the file that would be lost, not the
    // folder it is in.
    args.insert(args.end(), {"--trace", dir / "data/trace.jsonl"});
    RunResult fine = RunTunnix(args);
    EXPECT_EQ(fine.code, Code(ExitCode::Ok)) << fine.err;
    EXPECT_FALSE(ReadFile(dir / "data/trace.jsonl").empty());
}
