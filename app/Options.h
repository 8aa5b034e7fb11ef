#pragma once
// The command line of tunnix. Every option is one row of OptionTable(): the parser, `--help`
// and the manual page (tunnix.6) all read that table, so they cannot disagree. To add an
// option, add a field to Options and a row to the table in Options.cpp.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct Options {
    bool headless = false;
    std::optional<long> frames;      // frames to run, windowed or headless; none = until the game quits
    std::string dataDir;             // empty = the platform's per-user data folder
    std::string inputFile;
    std::string traceFile;           // "-" = stdout
    unsigned long long seed = 0;
    bool seedGiven = false;
    int width = 1080;
    int height = 1920;
    bool sizeGiven = false;
    float safeArea[4] = {0, 0, 0, 0};  // --safe-area TOP,BOTTOM,LEFT,RIGHT in pixels
    bool safeAreaGiven = false;
    bool renderStats = false;        // trace `render` lines (headless: draw every frame to do so)
    bool noCulling = false;          // draw every renderer (comparisons)
    std::optional<int> msaa;         // --msaa N: samples a pixel (0, 2, 4); none = GameSettings.msaa
    std::string scene;               // first scene to open; empty = build index 0
    std::string solveFile;           // a .maze level to solve, then exit
    std::string emitInput;           // with solveFile: where the winning input script goes
    std::string levelFile;           // built as the level of every game; empty = the catalogue's
    int autoplay = 0;                // levels the game plays by itself; 0 = a person plays
    struct Screenshot {
        long frame;                  // Time::frameCount of the captured frame (1 = first)
        std::string file;
    };
    std::vector<Screenshot> screenshots;  // --screenshot FRAME:FILE.png, in command-line order
    std::string contentDir;          // empty = look for the content folder (ContentLocation.h)
    bool checkContent = false;       // load every content file, print the errors, exit
    std::string dumpScene;           // print this scene as loaded, exit
    std::string language;            // --lang NAME: the language to show; empty = the usual choice
    bool watch = false;              // rebuild the level in place when one of its files is written
    std::string generateDir;         // write new maze levels here, then exit
    int generateCount = 1;           // with generateDir: how many
    int generateSections = 2;        // gated sections per level
    int parMin = 1, parMax = 999;    // the fewest swipes that win, both ends included
    int trapsMin = 0, trapsMax = 9999;  // positions that lose, both ends included
    std::string avatar;              // Man, Ball or Finger; empty = Man
    bool force = false;              // --generate may overwrite files
    std::string generateOnly;        // the first option given that only --generate reads
    std::string levelSheet;          // draw every maze level of the catalogue (or --level) here, exit
    bool help = false;
    bool version = false;
};

/// One command-line option as the parser, `--help` and the manual page see it.
struct OptionRow {
    const char* name;     ///< "--frames"
    const char* alias;    ///< a short spelling ("-h"), or nullptr
    const char* value;    ///< the value's placeholder ("N"), or nullptr for a switch
    /// What it does, in lines of at most 52 characters ('\n' between them) once each exit code
    /// named in braces ("{ContentError}") is replaced by its number (OptionHelp); --help prints
    /// the lines as they are, the manual page joins them into one paragraph.
    const char* help;
    /// Stores the option in `o` (`value` is empty for a switch). Returns false with the problem
    /// in `error`, one line naming the option.
    bool (*apply)(Options& o, std::string_view value, std::string& error);
    /// Read by --generate alone: the first such option given names the error when it is missing.
    bool generateOnly = false;
};

/// Every option, in the order --help lists them.
std::span<const OptionRow> OptionTable();
/// The help text of `row` with the exit codes it names written as their numbers.
std::string OptionHelp(const OptionRow& row);

/// Parses argv. Returns false with one line naming the option and the problem in `error`.
bool ParseOptions(int argc, char** argv, Options& out, std::string& error);
/// Refuses a --trace file inside the content folder, or one of the game's own files of the data
/// folder (`dataFiles`: names, each also covering the names it begins: "Save.s" for
/// "Save.s.corrupt-1"), which would be truncated before the game reads it. Parsing has already
/// refused a trace that names one of the run's other files.
bool CheckTraceTarget(const Options& o, const std::string& dataFolder, std::span<const std::string_view> dataFiles,
                      const std::string& contentFolder, std::string& error);
/// The text of --help, made from OptionTable().
std::string Usage();
