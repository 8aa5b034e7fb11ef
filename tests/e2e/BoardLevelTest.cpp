// The board level played headless: a tap at the centre starts it, a scripted drag walks the
// board player round a square, the loop closes and its inside floods in waves from one cell.

#include "RunTunnix.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

TEST(BoardLevel, AWalkedSquareFloodsItsInsideInWaves) {
    TempDir dir;
    const int level = ShippedLevelNumber("prefabs/DemoBoard.json");
    ASSERT_GT(level, 0) << "the board level is in the catalogue";
    Vorrel::SaveContainer record;
    record.progression.level = level;
    WriteSave(dir, record);
    // Start, then a finger held 100 px right of where it went down, then above, left and below:
    // 80 frames a side at 3 units a second.
    dir.Write("input.txt",
              "20 down 0 540 960\n21 up 0 540 960\n"
              "30 down 0 540 960\n31 move 0 640 960\n111 move 0 540 1060\n191 move 0 440 960\n"
              "271 move 0 540 860\n351 up 0 540 860\n");
    const RunResult run = RunTunnix({"--headless", "--frames", "420", "--data-dir", dir / "data", "--input",
                                     dir / "input.txt", "--trace", dir / "trace.jsonl"});
    ASSERT_EQ(run.code, Code(ExitCode::Ok)) << run.err;
    const std::vector<nlohmann::json> trace = ParseTrace(ReadFile(dir / "trace.jsonl"));

    std::map<std::pair<int, int>, int> popped;  // walked cells
    std::map<std::pair<int, int>, int> wave;    // filled cells and their wave
    int loops = 0, firstFillFrame = -1;
    for (const nlohmann::json& l : trace) {
        if (l["kind"] != "board") continue;
        const auto cell = std::make_pair(l.value("col", -1), l.value("row", -1));
        if (l["name"] == "pop") popped[cell] = 1;
        if (l["name"] == "loop") ++loops;
        if (l["name"] != "fill") continue;
        const int w = l["wave"].get<int>();
        if (w == 0) firstFillFrame = l["frame"].get<int>();
        EXPECT_EQ(l["frame"].get<int>(), firstFillFrame + 3 * w) << "wave " << w << " comes 3 frames after the last";
        wave[cell] = w;
    }
    EXPECT_EQ(loops, 1);
    ASSERT_FALSE(wave.empty()) << "the inside floods";
    int minCol = 99, maxCol = -1, minRow = 99, maxRow = -1;
    for (const auto& [cell, _] : popped) {
        minCol = std::min(minCol, cell.first), maxCol = std::max(maxCol, cell.first);
        minRow = std::min(minRow, cell.second), maxRow = std::max(maxRow, cell.second);
    }
    for (const auto& [cell, w] : wave) {
        EXPECT_TRUE(cell.first > minCol && cell.first < maxCol && cell.second > minRow && cell.second < maxRow)
            << cell.first << "," << cell.second << " lies outside the walked square";
        if (w == 0) continue;
        const bool besidePrevious = [&] {
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                auto it = wave.find({cell.first + dx, cell.second + dy});
                if (it != wave.end() && it->second == w - 1) return true;
            }
            return false;
        }();
        EXPECT_TRUE(besidePrevious) << cell.first << "," << cell.second << " (wave " << w << ") has no wave " << w - 1
                                    << " neighbour";
    }
    EXPECT_GE(wave.size(), 9u) << "a real inside, not a sliver";
}
