#pragma once
// The command line of tunnix.

#include <optional>
#include <string>
#include <vector>

struct Options {
    bool headless = false;
    std::optional<long> frames;      // headless: frames to run; none = until the game quits
    std::string dataDir;             // empty = the platform's per-user data folder
    std::string inputFile;
    std::string traceFile;           // "-" = stdout
    unsigned long long seed = 0;
    bool seedGiven = false;
    int width = 1080;
    int height = 1920;
    bool sizeGiven = false;
    bool renderStats = false;        // trace `render` lines (headless: draw every frame to do so)
    bool noCulling = false;          // draw every renderer (comparisons)
    std::string scene;               // first scene to open; empty = build index 0
    struct Screenshot {
        long frame;                  // Time::frameCount of the captured frame (1 = first)
        std::string file;
    };
    std::vector<Screenshot> screenshots;  // --screenshot FRAME:FILE.png, in command-line order
    std::string contentDir;          // empty = the source tree's content/ folder
    bool checkContent = false;       // load every content file, print the errors, exit
    std::string dumpScene;           // print this scene as loaded, exit
    bool help = false;
    bool version = false;
};

/// Parses argv. Returns false with one line naming the option and the problem in `error`.
bool ParseOptions(int argc, char** argv, Options& out, std::string& error);
const char* Usage();
