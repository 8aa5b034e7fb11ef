#pragma once
// Input: the touches and key presses of this frame, the same on every platform.
//
// A platform feeds raw events (finger down/move/up/cancel, key down) for the frame between
// BeginFrame() and the start phase. A finger that went down is reported every frame until it
// ends: began on its first frame, moved when it moved, stationary when held still, ended or
// cancelled on its last frame. Positions are screen pixels, origin bottom-left.

#include "engine/input/Key.h"

#include <bitset>
#include <glm/vec2.hpp>
#include <span>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
const char* TouchPhaseName(TouchPhase phase);

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    /// Position change since the previous frame.
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

enum class InputVerb { Down, Move, Up, Cancel, Key };

/// One raw input event, as a platform or an input script delivers it.
struct InputEvent {
    long frame = 0;  // scripts: the frame it belongs to (from 1)
    InputVerb verb = InputVerb::Down;
    int finger = 0;
    glm::vec2 position{0.0f};
    Key key = Key::A;
};

/// Where a frame's raw events come from (a window, an input script).
class InputBackend {
public:
    virtual ~InputBackend() = default;
    /// Delivers the events of frame `frame` to `input` (via Input::Apply).
    virtual void Poll(long frame, class Input& input) = 0;
};

class Input {
public:
    /// The input of the running engine.
    static Input& Get();

    int touchCount() const { return int(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_[size_t(index)]; }
    std::span<const Touch> touches() const { return touches_; }
    /// True on the frame the key went down.
    bool GetKeyDown(Key key) const { return keysDown_[size_t(key)]; }
    bool anyKeyDown() const { return keysDown_.any(); }

    /// Drops touches that ended last frame, marks the rest stationary and forgets key presses.
    void BeginFrame();
    /// Applies one raw event to this frame's state. Events that make no sense (a move of a
    /// finger that is not down) are ignored; input scripts are checked before they get here.
    /// A finger that goes down and up within one frame (a quick click) is reported as began on
    /// this frame and ended on the next, so the game sees both. Likewise a finger that ended
    /// this frame and goes down again begins on the next, after its end was seen.
    void Apply(const InputEvent& e);

private:
    Touch* Find(int finger);
    /// An event of this finger waits for the next frame.
    bool PutOff(int finger) const;
    std::vector<Touch> touches_;
    std::vector<InputEvent> nextFrame_;  // ends of touches that began this frame, new touches of fingers that ended
    std::vector<InputEvent> replay_;     // last frame's nextFrame_, while it is applied
    std::bitset<size_t(Key::Count)> keysDown_;
};

}  // namespace engine
