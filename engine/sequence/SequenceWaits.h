#pragma once
// The waits a sequence can `co_await`. Each resumes the sequence in the sequences phase of a later
// frame, never in the frame it began (so a wait of 0 seconds or less resumes on the next frame):
//   NextFrame()           the next frame.
//   WaitSeconds(t)        the first frame at which t seconds of game time have passed since the
//                         wait began. Game time follows the time scale: at scale 0 it never ends.
//   WaitRealSeconds(t)    the same on real time as the platform reports it
//                         (Time::realtimeSinceStartup), which ignores the time scale.
//   co_await handle       until another sequence ends (SequenceHandle.h).
//   co_await Other()      starts Other on the same component and waits until it ends (Sequence.h).
// Time is compared with a tolerance of a microsecond, so a wait of exactly N frame steps ends
// after N frames despite rounding in the summed clock.

#include "engine/sequence/Sequence.h"
#include "engine/sequence/SequenceHandle.h"  // handles are waits too

namespace engine {

struct NextFrame {
    bool await_ready() const { return false; }
    void await_suspend(Sequence::Frame frame) const;
    void await_resume() const {}
};

struct WaitSeconds {
    explicit WaitSeconds(float seconds) : seconds(seconds) {}
    float seconds;
    bool await_ready() const { return false; }
    void await_suspend(Sequence::Frame frame) const;
    void await_resume() const {}
};

struct WaitRealSeconds {
    explicit WaitRealSeconds(float seconds) : seconds(seconds) {}
    float seconds;
    bool await_ready() const { return false; }
    void await_suspend(Sequence::Frame frame) const;
    void await_resume() const {}
};

}  // namespace engine
