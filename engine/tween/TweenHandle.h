#pragma once
// TweenHandle: names one running tween and sets it up. Settings made right after the tween is
// started (in the same frame) take effect before it first advances; a handle of a tween that
// ended (completed, cancelled, its target destroyed, its engine gone) ignores every call.
//
//   TweenScale(lock, 0.0f, 0.3f).WhenDone([go] { go->SetActive(false); });
//   TweenPositionY(bridge, -15.0f, 4.0f).Relative().AfterDelay(0.2f);
//   TweenScale(label, 0.8f, 0.6f).ReturnToCurrent().WithEase(Ease::OutElastic);

#include "engine/tween/Ease.h"
#include "engine/tween/InlineCallback.h"

#include <cstdint>
#include <utility>

namespace engine {

/// Completion callbacks of tweens and chains: stored inline, at most 48 bytes of captures.
using TweenCallback = InlineCallback<48>;

class TweenHandle {
public:
    TweenHandle() = default;

    /// True until the tween completes or is cancelled.
    bool running() const;
    explicit operator bool() const { return serial_ != 0; }

    /// The shape of the progress (default Ease::OutQuad).
    TweenHandle& WithEase(Ease ease);
    /// Waits `seconds` (on the tween's clock) before it begins; the start value is read then.
    TweenHandle& AfterDelay(float seconds);
    /// Runs on real time, which ignores the time scale (default: game time).
    TweenHandle& UseRealTime(bool real = true);
    /// Takes the given value as an offset from the value the property has when the tween begins.
    TweenHandle& Relative();
    /// Makes the given value the start instead of the end: the property jumps to it at once and
    /// the tween returns to the value the property had before. Call Relative() first if wanted.
    TweenHandle& ReturnToCurrent();
    /// Called once, in the tweens phase, right after the end value was written. Not called when
    /// the tween is cancelled or its target was destroyed.
    template <class F>
    TweenHandle& WhenDone(F&& callback) {
        SetDone(TweenCallback(std::forward<F>(callback)));
        return *this;
    }

    /// Ends the tween where it is, without its callback.
    void Cancel();
    /// Ends the tween at its end value and runs its callback now.
    void Finish();

private:
    friend class TweenRunner;
    TweenHandle(uint32_t slot, uint32_t serial) : slot_(slot), serial_(serial) {}
    void SetDone(TweenCallback callback);
    uint32_t slot_ = 0;
    uint32_t serial_ = 0;
};

}  // namespace engine
