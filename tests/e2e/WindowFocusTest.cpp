// The window's pause under a real window manager: on a virtual display with openbox, a second
// window takes the focus and the game stays paused, no frame running, until its own window is
// raised again; then it runs its remaining frames. Full screen there and back (F11, Alt+Enter)
// gives the window its own size and place again.

#include "RunInWindow.h"

#include <gtest/gtest.h>

namespace {

bool Have(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

/// Runs `script` (sh) on a virtual 1280x1024 display with openbox managing it; GAME is the
/// executable, DIR a scratch folder. Returns the script's exit status.
int OnDesktop(const std::string& script, const std::string& dir) {
    // The game starts once openbox manages the display, so its window is managed from the start.
    const std::string body = "openbox >/dev/null 2>&1 & WM=$!\n"
                             "for i in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && "
                             "break; sleep 0.1; done\n" +
                             script + "\nstatus=$?\nkill $WM 2>/dev/null\nexit $status\n";
    std::ofstream(dir + "/desktop.sh") << body;
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 GAME=" + ShellQuote(TUNNIX_EXE) + " DIR=" + ShellQuote(dir) +
                            " " + OnVirtualDisplay() + " sh " + ShellQuote(dir + "/desktop.sh") + " >" +
                            ShellQuote(dir + "/out") + " 2>&1 </dev/null";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The game's window id once it is mapped (up to 40 s for a start on a machine busy with the
// other suites), in $W; the game ($G) ending first says so with its own exit status. The game
// may make its window twice (without multisampling on a software renderer), so the id is taken
// again a second later.
const char* kFindGame =
    "find() { W=$(xdotool search --onlyvisible --name '^tunnix$' 2>/dev/null | tail -1); }\n"
    "for i in $(seq 400); do find; [ -n \"$W\" ] && break; kill -0 $G 2>/dev/null || break; sleep 0.1; done\n"
    "sleep 1; find\n"
    "if [ -z \"$W\" ]; then kill -0 $G 2>/dev/null && { echo 'no game window'; exit 90; }; "
    "wait $G; echo \"the game ended (status $?) before its window showed\"; exit 91; fi\n";

}  // namespace

TEST(WindowFocus, LosingTheFocusToAnotherWindowHoldsThePauseUntilTheGameIsRaised) {
    for (const char* tool : {"Xvfb", "openbox", "xdotool", "xmessage"})
        if (!Have(tool)) GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)";
    TempDir dir;
    const std::string script = std::string("timeout 60 \"$GAME\" --frames 240 --data-dir \"$DIR/data\" --trace \"$DIR/t.jsonl\" --screenshot \"240:$DIR/last.png\" &\nG=$!\n") +
                               kFindGame +
                               "sleep 0.5\n"
                               "xmessage -geometry 300x100+10+10 'another window' & M=$!\n"
                               "sleep 2.5\n"
                               "xdotool getactivewindow getwindowname > \"$DIR/active\"\n"
                               "xdotool windowactivate $W\n"
                               "wait $G; code=$?\n"
                               "kill $M 2>/dev/null\n"
                               "exit $code\n";
    ASSERT_EQ(OnDesktop(script, dir.path.string()), 0) << ReadFile(dir / "out");
    EXPECT_EQ(ReadFile(dir / "active"), "xmessage\n") << "the second window had the focus";

    const std::vector<nlohmann::json> trace = ParseTrace(ReadFile(dir / "t.jsonl"));
    // The pause the second window made: the longest one (a busy machine may let the window
    // manager take a moment over the game's new window first, a flicker of a pause).
    std::vector<size_t> app;
    for (size_t i = 0; i < trace.size(); ++i)
        if (trace[i]["kind"] == "app") app.push_back(i);
    ASSERT_GE(app.size(), 2u) << "a pause and a resume";
    ASSERT_EQ(app.size() % 2, 0u);
    size_t held = 0;
    for (size_t k = 0; k < app.size(); k += 2)
        if (trace[app[k + 1]].value("seconds", 0.0) > trace[app[held + 1]].value("seconds", 0.0)) held = k;
    for (size_t k = 0; k < app.size(); k += 2)
        if (k != held) {
            EXPECT_LT(trace[app[k + 1]].value("seconds", 0.0), 0.5) << "only one real pause";
        }
    const nlohmann::json& pause = trace[app[held]];
    const nlohmann::json& resume = trace[app[held + 1]];
    EXPECT_EQ(pause["name"], "pause");
    EXPECT_EQ(pause["reason"], "focus");
    EXPECT_EQ(resume["name"], "resume");
    EXPECT_EQ(resume["frame"], pause["frame"]) << "no frame ran while another window had the focus";
    EXPECT_GE(resume["seconds"].get<double>(), 2.0) << "held while the other window was in front";
    for (size_t i = app[held] + 1; i < app[held + 1]; ++i)
        if (trace[i]["kind"] != "save") ADD_FAILURE() << "ran while paused: " << trace[i].dump();
    EXPECT_EQ(trace.back()["frame"], 240) << "raised again, the game ran its remaining frames";
}

TEST(WindowFocus, FullScreenAndBackRestoresTheWindowsSizeAndPlace) {
    for (const char* tool : {"Xvfb", "openbox", "xdotool", "xwininfo"})
        if (!Have(tool)) GTEST_SKIP() << tool << " is not installed (scripts/setup installs it)";
    TempDir dir;
    // Each place is read once the window has settled: a loaded machine takes longer than any fixed
    // pause to carry out a switch, so the script waits until the window is (or is no longer) full
    // screen and two readings a tenth of a second apart agree, for at most fifteen seconds.
    const std::string geometry =
        "place() { xwininfo -id $W | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width/{w=$2} "
        "/Height/{h=$2} END{print x, y, w, h}'; }\n"
        "settle() { last=; for i in $(seq 150); do p=$(place); "
        "if { [ \"$1\" = full ] && [ \"$p\" = \"0 0 1280 1024\" ]; } || "
        "{ [ \"$1\" = window ] && [ \"$p\" != \"0 0 1280 1024\" ]; }; then [ \"$p\" = \"$last\" ] && break; last=$p; fi; "
        "sleep 0.1; done; place >> \"$DIR/places\"; }\n";
    // The keys go in only once the game draws (its first `render` line): before that it may still
    // be replacing its first window, and a key sent to that one is lost. The game is ended by
    // SIGTERM once the last place is read, which writes its window place as a normal end does.
    const std::string script =
        std::string("timeout 90 \"$GAME\" --frames 100000 --data-dir \"$DIR/data\" --trace \"$DIR/t.jsonl\" &\nG=$!\n") +
        "for i in $(seq 300); do grep -q '\"kind\":\"render\"' \"$DIR/t.jsonl\" 2>/dev/null && break; sleep 0.1; done\n" +
        kFindGame + geometry + "xdotool windowactivate --sync $W; settle window\n" + "xdotool key F11; settle full\n" +
        "xdotool key F11; settle window\n" + "xdotool key alt+Return; settle full\n" +
        "xdotool key alt+Return; settle window\n" + "kill -TERM $G; wait $G; [ $? -eq 143 ]\n";
    ASSERT_EQ(OnDesktop(script, dir.path.string()), 0) << ReadFile(dir / "out");
    std::istringstream places(ReadFile(dir / "places"));
    std::vector<std::string> seen;
    for (std::string line; std::getline(places, line);) seen.push_back(line);
    ASSERT_EQ(seen.size(), 5u) << ReadFile(dir / "places");
    EXPECT_EQ(seen[1], "0 0 1280 1024") << "full screen covers the display";
    EXPECT_EQ(seen[3], "0 0 1280 1024");
    EXPECT_EQ(seen[2], seen[0]) << "F11 back: the same size and place";
    EXPECT_EQ(seen[4], seen[0]) << "Alt+Enter back: the same size and place";
    const std::string saved = ReadFile(dir / "data/window.json");
    EXPECT_NE(saved.find("\"width\":540,\"height\":960,\"fullscreen\":false"), std::string::npos) << saved;
}
