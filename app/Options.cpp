#include "app/Options.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace {

bool ParseNumber(std::string_view s, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

const char* Usage() {
    return "usage: tunnix [options]\n"
           "  --headless            run without a window (scripted input, no drawing)\n"
           "  --frames N            headless: run N frames, then exit (default: until the game quits)\n"
           "  --size WxH            screen size in pixels (default 1080x1920 headless, 540x960 windowed)\n"
           "  --data-dir DIR        persistent data folder (default $XDG_DATA_HOME/tunnix or\n"
           "                        ~/.local/share/tunnix)\n"
           "  --input FILE          scripted touches and keys, one event a line:\n"
           "                        FRAME down|move|up FINGER X Y, FRAME cancel FINGER, FRAME key NAME\n"
           "  --trace FILE|-        write a JSON-lines trace of the run (- for stdout)\n"
           "  --seed N              seed of the game's random numbers (default 0)\n"
           "  --screenshot FRAME:FILE.png\n"
           "                        write frame FRAME (1 = first) as a PNG at --size; repeatable;\n"
           "                        works headless without a display\n"
           "  --render-stats        draw every frame (headless: offscreen) and trace a `render` line a\n"
           "                        second: draw calls, renderers submitted and culled, shadow casters,\n"
           "                        triangles, ms per frame (windowed runs trace it without the flag)\n"
           "  --no-culling          draw every renderer in both passes, seen or not (to compare images)\n"
           "  --scene NAME          open this scene first instead of the boot scene\n"
           "  --content DIR         content folder (default: the content/ folder tunnix was built from)\n"
           "  --check-content       load every content file, print every error; exit 0 if clean, 3 if not\n"
           "  --dump-scene NAME     print scene NAME as loaded, in the content file form, and exit\n"
           "  --version             print the version and exit\n"
           "  --help                print this help and exit\n";
}

bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                error = "option " + std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (arg == "--help" || arg == "-h") o.help = true;
        else if (arg == "--version") o.version = true;
        else if (arg == "--headless") o.headless = true;
        else if (arg == "--render-stats") o.renderStats = true;
        else if (arg == "--no-culling") o.noCulling = true;
        else if (arg == "--frames") {
            long long n;
            if (!value(v)) return false;
            if (!ParseNumber(v, n) || n < 0) {
                error = "option --frames: \"" + std::string(v) + "\" is not a number of frames (0 or more)";
                return false;
            }
            o.frames = long(n);
        } else if (arg == "--seed") {
            long long n;
            if (!value(v)) return false;
            if (!ParseNumber(v, n) || n < 0) {
                error = "option --seed: \"" + std::string(v) + "\" is not a non-negative integer";
                return false;
            }
            o.seed = static_cast<unsigned long long>(n);
            o.seedGiven = true;
        } else if (arg == "--size") {
            if (!value(v)) return false;
            size_t x = v.find('x');
            long long w = 0, h = 0;
            if (x == std::string_view::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) ||
                w < 16 || h < 16 || w > 16384 || h > 16384) {
                error = "option --size: \"" + std::string(v) + "\" is not WIDTHxHEIGHT in pixels (16..16384 each)";
                return false;
            }
            o.width = int(w);
            o.height = int(h);
            o.sizeGiven = true;
        } else if (arg == "--data-dir") {
            if (!value(v)) return false;
            if (v.empty()) {
                error = "option --data-dir: the folder name is empty";
                return false;
            }
            o.dataDir = v;
        } else if (arg == "--input") {
            if (!value(v)) return false;
            o.inputFile = v;
        } else if (arg == "--trace") {
            if (!value(v)) return false;
            o.traceFile = v;
        } else if (arg == "--screenshot") {
            if (!value(v)) return false;
            size_t colon = v.find(':');
            long long frame = 0;
            std::string_view file = colon == std::string_view::npos ? std::string_view() : v.substr(colon + 1);
            if (colon == std::string_view::npos || !ParseNumber(v.substr(0, colon), frame) || frame < 1) {
                error = "option --screenshot: \"" + std::string(v) + "\" is not FRAME:FILE.png with FRAME 1 or more";
                return false;
            }
            if (file.size() < 5 || file.substr(file.size() - 4) != ".png") {
                error = "option --screenshot: \"" + std::string(file) + "\" must name a .png file";
                return false;
            }
            o.screenshots.push_back({long(frame), std::string(file)});
        } else if (arg == "--scene") {
            if (!value(v)) return false;
            o.scene = v;
        } else if (arg == "--content") {
            if (!value(v)) return false;
            if (v.empty()) {
                error = "option --content: the folder name is empty";
                return false;
            }
            o.contentDir = v;
        } else if (arg == "--check-content") {
            o.checkContent = true;
        } else if (arg == "--dump-scene") {
            if (!value(v)) return false;
            o.dumpScene = v;
        } else {
            error = "unknown option " + std::string(arg);
            return false;
        }
    }
    return true;
}
