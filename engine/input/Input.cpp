#include "engine/input/Input.h"

#include "engine/base/Services.h"

#include <algorithm>
#include <cassert>

namespace engine {

const char* TouchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "began";
        case TouchPhase::Moved: return "moved";
        case TouchPhase::Stationary: return "stationary";
        case TouchPhase::Ended: return "ended";
        case TouchPhase::Canceled: return "cancelled";
    }
    return "?";
}

Input& Input::Get() {
    assert(Services::Instance && "Input::Get needs a running Engine");
    return *Services::Instance->input;
}

void Input::BeginFrame() {
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0.0f, 0.0f};
    }
    keysDown_.reset();
    // Replayed events may be put off once more (a click within the frame a finger begins again).
    replay_.swap(nextFrame_);
    for (const InputEvent& e : replay_) Apply(e);
    replay_.clear();
}

bool Input::PutOff(int finger) const {
    return std::any_of(nextFrame_.begin(), nextFrame_.end(), [finger](const InputEvent& e) { return e.finger == finger; });
}

Touch* Input::Find(int finger) {
    for (Touch& t : touches_)
        if (t.fingerId == finger) return &t;
    return nullptr;
}

void Input::Apply(const InputEvent& e) {
    if (e.verb == InputVerb::Key) {
        keysDown_[size_t(e.key)] = true;
        return;
    }
    Touch* t = Find(e.finger);
    const bool over = t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled);
    // A finger number that ended this frame and is down again (a platform that hands a lifted
    // finger's number to the next one) starts its new touch next frame, so the end is seen; what
    // follows an event put off to the next frame goes after it.
    if ((over && e.verb == InputVerb::Down) || PutOff(e.finger)) {
        nextFrame_.push_back(e);
        return;
    }
    switch (e.verb) {
        case InputVerb::Down:
            if (t) return;
            touches_.push_back({e.finger, e.position, {0, 0}, TouchPhase::Began});
            break;
        case InputVerb::Move:
            if (!t || over) return;
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            break;
        case InputVerb::Up:
            if (!t) return;
            if (t->phase == TouchPhase::Began) {
                nextFrame_.push_back(e);
                return;
            }
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            t->phase = TouchPhase::Ended;
            break;
        case InputVerb::Cancel:
            if (!t) return;
            t->phase = TouchPhase::Canceled;
            break;
        case InputVerb::Key: break;
    }
}

}  // namespace engine
