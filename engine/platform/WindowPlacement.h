#pragma once
// WindowPlacement: where the desktop window was and how large, kept between runs in a small
// JSON file of the data folder ("window.json"):
//   {"x": 120, "y": 80, "width": 540, "height": 960, "fullscreen": false}
// Position and size are the windowed ones (window points), also while the window is full
// screen, so leaving full screen next time brings back the same window.

#include <cstddef>
#include <span>
#include <string>

namespace engine {

struct WindowPlacement {
    int x = 0;
    int y = 0;
    int width = 540;
    int height = 960;
    bool fullscreen = false;

    static constexpr const char* kFileName = "window.json";
    /// The file is a line of JSON; anything past this is not one of ours.
    static constexpr size_t kMaxFileBytes = 64 << 10;

    /// Reads `path` (a regular file of at most kMaxFileBytes). False when the file is missing
    /// (quietly: `error` stays empty) or unusable (`error` names the file, line and field, or
    /// what stands there instead of a file); `out` is left as it was either way.
    [[nodiscard]] static bool Load(const std::string& path, WindowPlacement& out, std::string& error);
    /// Writes `path` whole (through a temporary file, so a crash never leaves half of one).
    /// False with the reason.
    [[nodiscard]] bool Save(const std::string& path, std::string& error) const;

    bool operator==(const WindowPlacement&) const = default;
};

/// A display's usable area, in window points (origin top-left of the desktop).
struct DisplayArea {
    int x = 0, y = 0, width = 0, height = 0;
};

/// Where a window asked for at (x, y) and width x height opens, given the displays there are
/// now: where asked when its title strip lies on one of them (at most that display's size);
/// else centred on the first display and at most its size (a display unplugged since, or a
/// place saved from a desktop-sized window, must not open a window out of reach). With no
/// display known, as asked. `centred` tells the caller to let the window system centre it.
struct OpeningPlace {
    int x = 0, y = 0, width = 0, height = 0;
    bool centred = false;
};
OpeningPlace PlaceOnDisplays(int x, int y, int width, int height, std::span<const DisplayArea> displays);

}  // namespace engine
