// tunnix --headless --watch: the executable polls the watch between frames and keeps them to real
// time, so a level saved while the run goes on is rebuilt in it. A shell beside the run waits for
// the first build in the trace, then saves a wider level over the file.

#include "e2e/RunTunnix.h"

TEST(WatchCli, ALevelSavedDuringAHeadlessRunIsRebuiltInIt) {
    TempDir tmp;
    const std::string two = "speed: 16\ngradientStep: 3\n\n######\n#A...#\n####G#\n#.oo.#\n#:####\n#S#\n###\n";
    const std::string three = "speed: 16\ngradientStep: 3\n\n#######\n#A....#\n#####G#\n#.ooo.#\n#:#####\n#S#\n###\n";
    tmp.Write("level.maze", two);
    tmp.Write("wider.maze", three);
    const std::string trace = tmp / "trace.jsonl";
    const std::string save = "until grep -q '\"kind\":\"level\"' " + ShellQuote(trace) +
                             " 2>/dev/null; do sleep 0.05; done; mv " + ShellQuote(tmp / "wider.maze") + " " +
                             ShellQuote(tmp / "level.maze");
    const std::string run = ShellQuote(TUNNIX_EXE) + " --headless --watch --frames 240 --level " +
                            ShellQuote(tmp / "level.maze") + " --data-dir " + ShellQuote(tmp / "data") + " --trace " +
                            ShellQuote(trace) + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(("(" + save + ") & " + run + "; wait").c_str()), 0);

    int levels = 0, reloads = 0;
    for (const nlohmann::json& line : ParseTrace(ReadFile(trace))) {
        if (line["kind"] == "level") ++levels;
        if (line["kind"] == "content" && line["name"] == "reload") {
            ++reloads;
            EXPECT_EQ(line["file"], tmp / "level.maze");
            EXPECT_TRUE(line["ok"].get<bool>());
        }
        if (line["kind"] == "maze" && line["name"] == "pop") FAIL() << "nothing was swiped";
    }
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(levels, 2);  // the first build and the rebuild
}
