// The demo levels played headless through the real game: the saved level number picks the level
// from the shipped catalogue, an input script plays it, the trace tells what happened.

#include "RunTunnix.h"

#include <gtest/gtest.h>

namespace {

struct Play {
    RunResult run;
    std::vector<nlohmann::json> trace;
    std::vector<std::string> Names(const char* kind, const char* field = nullptr) const {
        std::vector<std::string> out;
        for (const auto& l : trace)
            if (l["kind"] == kind) out.push_back(field ? l[field].get<std::string>() : l["name"].get<std::string>());
        return out;
    }
    const nlohmann::json* First(const char* kind, const char* name) const {
        for (const auto& l : trace)
            if (l["kind"] == kind && l["name"] == name) return &l;
        return nullptr;
    }
};

Play PlayLevel(const std::string& prefab, const std::string& script, int frames) {
    TempDir dir;
    const int level = ShippedLevelNumber(prefab);
    EXPECT_GT(level, 0) << prefab << " is not in the catalogue";
    std::filesystem::create_directories(dir / "data");
    dir.Write("data/Save.s", "<?xml version=\"1.0\"?><SaveContainer><progression><level>" + std::to_string(level) +
                                 "</level></progression></SaveContainer>");
    dir.Write("input.txt", script);
    Play p;
    p.run = RunTunnix({"--headless", "--frames", std::to_string(frames), "--data-dir", dir / "data", "--input",
                       dir / "input.txt", "--trace", dir / "trace.jsonl"});
    p.trace = ParseTrace(ReadFile(dir / "trace.jsonl"));
    return p;
}

}  // namespace

TEST(DemoLevels, KeysSwitchTheCamerasInTheOrderPressed) {
    Play p = PlayLevel("prefabs/DemoCameras.json", "10 key 2\n20 key 3\n30 key 9\n40 key 1\n50 key 2\n", 60);
    ASSERT_EQ(p.run.code, 0) << p.run.err;
    EXPECT_EQ(p.Names("level"), (std::vector<std::string>{"Demo Cameras"}));
    EXPECT_EQ(p.Names("camera", "object"),
              (std::vector<std::string>{"Cam Behind", "Cam Side", "Cam Top", "Cam Behind", "Cam Side"}))
        << "the level's own view first; 9 is not a camera key";
}
