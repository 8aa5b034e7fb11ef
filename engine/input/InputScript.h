#pragma once
// InputScript: scripted touches and keys for headless runs, one event a line:
//   FRAME down FINGER X Y | FRAME move FINGER X Y | FRAME up FINGER X Y
//   FRAME cancel FINGER   | FRAME key NAME
// X and Y are screen pixels, origin bottom-left; FRAME counts from 1; `#` starts a comment.
// A finger has at most one event a frame and must be down to move, go up or be cancelled.

#include "engine/input/Input.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class InputScript final : public InputBackend {
public:
    /// Parses `text`; on the first bad line returns false with "FILE:LINE: message" in `error`.
    [[nodiscard]] bool Parse(std::string_view text, const std::string& fileName, std::string& error);
    /// Scripts past this size are refused unread (a million events is about 20 MB).
    static constexpr size_t maxFileBytes = size_t(64) << 20;
    /// Reads and parses a file: a regular file of at most maxFileBytes ("FILE: message" else).
    [[nodiscard]] bool Load(const std::string& path, std::string& error);

    const std::vector<InputEvent>& events() const { return events_; }
    void Poll(long frame, Input& input) override;
    /// Called for every event delivered (the trace records them).
    std::function<void(const InputEvent&)> onEvent;

private:
    std::vector<InputEvent> events_;
    size_t next_ = 0;
};

}  // namespace engine
