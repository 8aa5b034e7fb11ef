// The window's place is read like every small file of the data folder: a FIFO or a link to an
// endless device in its stead is reported and the window opens at its default place (instead of
// a start that blocks or fills the memory), and a size past the display is fitted to it.

#include "RunInWindow.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(WindowFile, AWindowFileThatIsNotAFileIsReportedAndALargeOneFitsTheDisplay) {
    if (!HasVirtualDisplay()) GTEST_SKIP() << kNoVirtualDisplay;
    struct Case {
        const char* what;
        std::function<void(const std::string& file)> make;
        const char* warning;  // "" for none
    } cases[] = {
        {"a FIFO", [](const std::string& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, "cannot read the file: it is a pipe, not a file"},
        {"a link to /dev/zero", [](const std::string& f) { std::filesystem::create_symlink("/dev/zero", f); },
         "cannot read the file: it is a device, not a file"},
        {"past the display", [](const std::string& f) { std::ofstream(f) << R"({"x": 0, "y": 0, "width": 16384, "height": 16384})"; }, ""},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string data = dir / "data";
        std::filesystem::create_directory(data);
        c.make(data + "/window.json");
        RunResult r = RunInWindow({"--frames", "5", "--data-dir", data}, 60);
        EXPECT_EQ(r.code, Code(ExitCode::Ok)) << c.what << "\n" << r.err;
        if (*c.warning) {
            EXPECT_NE(r.err.find(data + "/window.json: " + c.warning + " (the window opens at its default place)"),
                      std::string::npos)
                << c.what << "\n" << r.err;
        }
        // The place kept at the end is a window that fits the 1280x1024 display.
        const auto placed = nlohmann::json::parse(ReadFile(data + "/window.json"), nullptr, false);
        ASSERT_TRUE(placed.is_object()) << c.what;
        EXPECT_LE(placed["width"].get<int>(), 1280) << c.what;
        EXPECT_LE(placed["height"].get<int>(), 1024) << c.what;
    }
}
