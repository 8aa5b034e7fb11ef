/*
 * Turns script text into a list of input events ordered by frame, then hands them to the input
 * state frame by frame. Parsing splits a line into words, checks the fields, and tracks which
 * fingers are down, so that an impossible sequence is refused with its line number. Loading a file
 * reads the text under a size limit and goes through the same parser. Delivery walks the list with
 * a cursor that moves forward and is reset by the next parse.
 */
#include "engine/input/InputScript.h"

#include "engine/base/StdCompat.h"
#include "engine/base/SmallFile.h"

#include <charconv>
#include <cmath>
#include <map>

namespace engine {

namespace {

// The words are views into the given line, without copies, so they hold only while the script text
// is alive. A carriage return counts as a blank, which lets files with Windows line ends parse the
// same way.
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The whole word must be consumed: "12x" stops at the x and fails, and a number too large for long
// fails through the error code.
bool ParseLong(std::string_view s, long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// The finite check is needed because from_chars also accepts words such as "inf" and "nan".
bool ParseFloat(std::string_view s, float& out) {
    auto [p, ec] = stdx::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// Frames start at 1, so a lastFrame of 0 means the finger has had no event yet and cannot clash
// with a real frame.
struct FingerState {
    bool down = false;
    long lastFrame = 0;
};

}  // namespace

bool InputScript::Parse(std::string_view text, const std::string& fileName, std::string& error) {
    events_.clear();
    next_ = 0;
    std::map<int, FingerState> fingers;
    long lastFrame = 0;
    int lineNo = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        auto w = SplitWords(line);
        if (w.empty()) {
            if (end == text.size()) break;
            continue;
        }
        // A failure drops the events gathered so far, so a caller is not left with half a script.
        auto fail = [&](const std::string& message) {
            error = fileName + ":" + std::to_string(lineNo) + ": " + message;
            events_.clear();
            return false;
        };
        InputEvent e;
        if (!ParseLong(w[0], e.frame) || e.frame < 1) return fail("frame \"" + std::string(w[0]) + "\" is not a frame number (1 or more)");
        if (e.frame < lastFrame)
            return fail("frame " + std::to_string(e.frame) + " comes after frame " + std::to_string(lastFrame) +
                        "; lines must be in frame order");
        if (w.size() < 2) return fail("missing verb after the frame (down, move, up, cancel or key)");
        std::string_view verb = w[1];
        // Counts all words on the line, frame and verb included: "down" wants 5 (frame, verb,
        // finger, X, Y), and the error messages subtract 2 to report 3 values.
        size_t want;
        if (verb == "down") e.verb = InputVerb::Down, want = 5;
        else if (verb == "move") e.verb = InputVerb::Move, want = 5;
        else if (verb == "up") e.verb = InputVerb::Up, want = 5;
        else if (verb == "cancel") e.verb = InputVerb::Cancel, want = 3;
        else if (verb == "key") e.verb = InputVerb::Key, want = 3;
        else return fail("unknown verb \"" + std::string(verb) + "\" (expected down, move, up, cancel or key)");
        if (w.size() < want) return fail("missing field: \"" + std::string(verb) + "\" takes " + std::to_string(want - 2) + " values");
        if (w.size() > want) return fail("too many fields: \"" + std::string(verb) + "\" takes " + std::to_string(want - 2) + " values");
        if (e.verb == InputVerb::Key) {
            auto key = KeyFromName(w[2]);
            if (!key) return fail("unknown key \"" + std::string(w[2]) + "\"");
            e.key = *key;
        } else {
            long finger;
            if (!ParseLong(w[2], finger) || finger < 0 || finger > 1000)
                return fail("finger \"" + std::string(w[2]) + "\" is not a finger number (0..1000)");
            e.finger = int(finger);
            if (want == 5 && (!ParseFloat(w[3], e.position.x) || !ParseFloat(w[4], e.position.y)))
                return fail("position \"" + std::string(w[3]) + " " + std::string(w[4]) + "\" is not two numbers");
            FingerState& f = fingers[e.finger];
            // After "3 down 0 10 10", a line "3 up 0 10 10" is refused, while "4 up 0 10 10"
            // passes. Other fingers may still act in frame 3.
            if (f.lastFrame == e.frame)
                return fail("finger " + std::to_string(e.finger) + " already has an event in frame " +
                            std::to_string(e.frame) + "; give each event its own frame");
            if (e.verb == InputVerb::Down && f.down)
                return fail("finger " + std::to_string(e.finger) + " goes down while it is already down");
            if (e.verb != InputVerb::Down && !f.down)
                return fail("finger " + std::to_string(e.finger) + " has not gone down, so it cannot " + std::string(verb));
            // An up or cancel leaves the finger free to go down again in a later frame.
            f.down = e.verb == InputVerb::Down || e.verb == InputVerb::Move;
            f.lastFrame = e.frame;
        }
        lastFrame = e.frame;
        events_.push_back(e);
        if (end == text.size()) break;
    }
    return true;
}

bool InputScript::Load(const std::string& path, std::string& error) {
    std::string text;
    SmallFile::Result read = SmallFile::Read(path, maxFileBytes, text);
    if (!read.ok()) {
        error = path + ": cannot read the input script (" + read.error + ")";
        events_.clear();
        return false;
    }
    return Parse(text, path, error);
}

// Frames must be asked for in rising order: the cursor does not go back, and events of a frame
// that was skipped are passed over without being delivered.
void InputScript::Poll(long frame, Input& input) {
    while (next_ < events_.size() && events_[next_].frame < frame) ++next_;  // frames already past
    while (next_ < events_.size() && events_[next_].frame == frame) {
        input.Apply(events_[next_]);
        // The callback runs after the event has been applied, so it can see the updated input
        // state.
        if (onEvent) onEvent(events_[next_]);
        ++next_;
    }
}

}  // namespace engine
