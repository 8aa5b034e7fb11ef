#pragma once
// ContentErrors: the load errors of one content operation, one line each, in the order found:
//   content/scenes/Gameplay.json:41:7: object "LevelManager" (id 12) component "LevelManager"
//   field "levelSettings": no such asset "settings/Levelz.json"
// (one line in reality). A line repeated word for word is kept once, so an asset that several
// fields name reports its own errors a single time. Control bytes and malformed UTF-8 quoted
// from a file are escaped ("\x00", U+FFFD), so every line prints whole and safely.

#include "engine/base/JsonValue.h"

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace engine {

class ContentErrors {
public:
    /// `file` is the display path ("content/scenes/X.json"); `pos` may be empty (line 0);
    /// `subject` says what the error is about ('object "A" (id 3) field "position"'), may be empty.
    void Add(std::string_view file, JsonPos pos, std::string_view subject, std::string_view message);
    void AddLine(std::string line);
    void Append(const ContentErrors& other);

    bool empty() const { return lines_.empty(); }
    size_t size() const { return lines_.size(); }
    /// How many errors were reported, repeats included: compare before and after an operation
    /// to learn whether it failed (size() does not grow when a line repeats).
    size_t reported() const { return reported_; }
    const std::vector<std::string>& lines() const { return lines_; }
    /// Every line, each ending with '\n' except the last.
    std::string Text() const;

private:
    std::vector<std::string> lines_;
    std::unordered_set<std::string> seen_;  // lines_, for the repeat check
    size_t reported_ = 0;
};

}  // namespace engine
