#pragma once
// Runs the built tunnix executable and captures what it printed and its exit code.

#include "app/ExitCode.h"
#include "core/SaveContainer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

struct RunResult {
    int code = -1;
    std::string out;
    std::string err;
};

inline std::string ShellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

/// Runs `tunnix ARGS...` with stdout and stderr captured.
inline RunResult RunTunnix(const std::vector<std::string>& args) {
    TempDir tmp;
    std::string cmd = ShellQuote(TUNNIX_EXE);
    for (const auto& a : args) cmd += " " + ShellQuote(a);
    cmd += " >" + ShellQuote(tmp / "out") + " 2>" + ShellQuote(tmp / "err") + " </dev/null";
    int status = std::system(cmd.c_str());
    RunResult r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadFile(tmp / "out");
    r.err = ReadFile(tmp / "err");
    return r;
}

/// Parses a JSON-lines trace; a line that does not parse fails the calling test.
inline std::vector<nlohmann::json> ParseTrace(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

/// The level number of `level` (a content path) in the shipped flat catalogue (1-based), or 0.
inline int ShippedLevelNumber(const std::string& level) {
    const auto catalogue = nlohmann::json::parse(ReadFile(std::string(TUNNIX_SOURCE_DIR) + "/content/settings/LevelSettings.json"));
    const auto& levels = catalogue["simpleLevels"];
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i]["level"] == level) return int(i) + 1;
    return 0;
}

/// Writes `record` as the save of the folder "data" in `dir` (made if missing), which a run given
/// --data-dir dir/data reads.
inline void WriteSave(const TempDir& dir, const Vorrel::SaveContainer& record) {
    std::filesystem::create_directories(dir / "data");
    dir.Write("data/Save.s", record.ToXml());
}

/// The save record a run left in the data folder `dataDir`; a save that does not read fails the
/// calling test (and gives an empty record).
inline Vorrel::SaveContainer SavedRecord(const std::string& dataDir) {
    Vorrel::SaveContainer record;
    std::vector<std::string> warnings;
    std::string error;
    EXPECT_EQ(Vorrel::SaveContainer::Load(dataDir + "/Save.s", record, warnings, error),
              Vorrel::SaveContainer::ReadResult::Ok)
        << error;
    return record;
}

/// Width and height from a PNG's header, or (0, 0) when the file is not a PNG.
inline std::pair<int, int> PngSize(const std::string& bytes) {
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    auto be32 = [&](size_t at) {
        return int((uint8_t(bytes[at]) << 24) | (uint8_t(bytes[at + 1]) << 16) | (uint8_t(bytes[at + 2]) << 8) |
                   uint8_t(bytes[at + 3]));
    };
    return {be32(16), be32(20)};
}
