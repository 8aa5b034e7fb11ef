/*
 * Stores a window's placement as JSON, reads it back with strict checks, and works out where a
 * window can open on the displays present. Load and Save mirror each other's fields, so a field
 * added to one needs its counterpart in the other. PlaceOnDisplays touches no file and keeps no
 * state: it takes plain numbers, whether they were loaded or not.
 */
#include "engine/platform/WindowPlacement.h"

#include "engine/base/JsonReader.h"
#include "engine/base/JsonWriter.h"
#include "engine/base/SmallFile.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace engine {

namespace {

// Gives the prefix path:line:column, as in "window.json:1:7: ", so an error points at the
// offending place.
std::string At(const std::string& path, JsonPos pos) {
    return path + ":" + std::to_string(pos.line) + ":" + std::to_string(pos.column) + ": ";
}

/// An integer member within `[lo, hi]`, or an error naming it.
bool ReadInt(const std::string& path, const JsonValue& doc, const char* key, int lo, int hi, int& out,
             std::string& error) {
    const JsonValue* v = doc.Find(key);
    if (!v) {
        error = At(path, doc.pos) + "field \"" + key + "\" is missing";
        return false;
    }
    // The range is tested on the JSON value before the cast to int below, so a huge number is
    // refused rather than cut down.
    if (!v->isInteger() || v->integer() < lo || v->integer() > hi) {
        error = At(path, v->pos) + "field \"" + key + "\": expected an integer " + std::to_string(lo) + ".." +
                std::to_string(hi) + ", found " + v->Describe();
        return false;
    }
    out = int(v->integer());
    return true;
}

}  // namespace

bool WindowPlacement::Load(const std::string& path, WindowPlacement& out, std::string& error) {
    // False with an empty error means there is no file, so a message left from an earlier call
    // must not survive.
    error.clear();
    // Read like every small file: a FIFO there would hold the start for ever, a link to an endless
    // device would fill the memory.
    std::string text;
    const SmallFile::Result read = SmallFile::Read(path, kMaxFileBytes, text);
    if (read.status == SmallFile::Status::Missing) return false;
    if (!read.ok()) {
        error = path + ": cannot read the file: " + read.error;
        return false;
    }
    JsonValue doc;
    JsonReader::Result parsed = JsonReader::Parse(text, doc);
    if (!parsed.ok) {
        error = At(path, parsed.errorPos) + parsed.error;
        return false;
    }
    if (!doc.isObject()) {
        error = At(path, doc.pos) + "expected an object {\"x\": ..., \"y\": ..., \"width\": ..., \"height\": ...}";
        return false;
    }
    // Filled field by field and copied to `out` only at the end, so a bad later field cannot leave
    // the caller with half a placement.
    WindowPlacement p;
    // The bound also keeps sums small: 1048576 + 16384 is far inside int when PlaceOnDisplays adds
    // a loaded position and width.
    constexpr int kFar = 1 << 20;  // positions may be negative on multi-display desktops
    if (!ReadInt(path, doc, "x", -kFar, kFar, p.x, error) || !ReadInt(path, doc, "y", -kFar, kFar, p.y, error) ||
        !ReadInt(path, doc, "width", 16, 16384, p.width, error) ||
        !ReadInt(path, doc, "height", 16, 16384, p.height, error))
        return false;
    // Optional, unlike the four numbers: without it the placement is windowed, but a value of the
    // wrong type refuses the whole file.
    if (const JsonValue* f = doc.Find("fullscreen")) {
        if (!f->isBool()) {
            error = At(path, f->pos) + "field \"fullscreen\": expected true or false, found " + f->Describe();
            return false;
        }
        p.fullscreen = f->boolean();
    }
    out = p;
    return true;
}

bool WindowPlacement::Save(const std::string& path, std::string& error) const {
    JsonValue doc = JsonValue::Object();
    doc.Set("x", JsonValue::Integer(x));
    doc.Set("y", JsonValue::Integer(y));
    doc.Set("width", JsonValue::Integer(width));
    doc.Set("height", JsonValue::Integer(height));
    doc.Set("fullscreen", JsonValue::Bool(fullscreen));
    // Beside the target, so the rename stays within one folder and replaces the old file in one
    // step.
    const std::string temp = path + ".tmp";
    {
        // The enclosing block closes the stream, writing out what it buffers, before the file is
        // renamed.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << JsonWriter::Write(doc, false) << "\n";
        if (!out) {
            error = "cannot write " + temp;
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        error = "cannot write " + path + ": " + ec.message();
        // Reuses `ec`, so the message above has to be built first.
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

namespace {

/// The display the title strip of a window at (x, y), `width` wide, overlaps enough to grab.
const DisplayArea* DisplayUnderTitle(int x, int y, int width, std::span<const DisplayArea> displays) {
    // Only the top 32 points count, and 64 by 16 of them must show. On a display 1920 wide at 0, a
    // window at x = 1900 shows 20 and fails; at x = 1800 it passes if at least 120 wide. Without
    // overlap the differences are zero or negative and fail too. The first match wins, and the
    // pointer is into the caller's span.
    for (const DisplayArea& d : displays) {
        const int left = std::max(x, d.x), right = std::min(x + width, d.x + d.width);
        const int top = std::max(y, d.y), bottom = std::min(y + 32, d.y + d.height);
        if (right - left >= 64 && bottom - top >= 16) return &d;
    }
    return nullptr;
}

}  // namespace

OpeningPlace PlaceOnDisplays(int x, int y, int width, int height, std::span<const DisplayArea> displays) {
    if (displays.empty()) return {x, y, width, height, false};
    // The position stays as asked, even if part of the window hangs over the edge; only the size
    // is cut to the display's.
    if (const DisplayArea* d = DisplayUnderTitle(x, y, width, displays))
        return {x, y, std::min(width, d->width), std::min(height, d->height), false};
    const DisplayArea& first = displays.front();
    const int w = std::min(width, first.width), h = std::min(height, first.height);
    // A 540x960 window on a 1920x1080 display at (0, 0) opens at (690, 60). The size was limited
    // first, so the margins cannot be negative.
    return {first.x + (first.width - w) / 2, first.y + (first.height - h) / 2, w, h, true};
}

}  // namespace engine
