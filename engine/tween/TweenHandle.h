#pragma once
// TweenHandle: names one running tween and sets it up. Settings made right after the tween is
// started (in the same frame) take effect before it first advances; a handle of a tween that
// ended (completed, cancelled, its target destroyed, its engine gone) ignores every call.
//
//   TweenScale(lock, 0.0f, 0.3f).WhenDone([go] { go->SetActive(false); });
//   TweenPositionY(bridge, -15.0f, 4.0f).Relative().AfterDelay(0.2f);
//   TweenScale(label, 0.8f, 0.6f).ReturnToCurrent().WithEase(Ease::OutElastic);

#include "engine/base/PoolHandle.h"
#include "engine/tween/Ease.h"
#include "engine/tween/InlineCallback.h"

#include <cstdint>
#include <utility>

namespace engine {

/// Completion callbacks of tweens and chains: stored inline, at most 48 bytes of captures.
using TweenCallback = InlineCallback<48>;

/// What TweenHandle and TweenChain share: the pool slot they name, the truth test and the
/// completion callback. `Self` supplies a private SetDone(TweenCallback) and befriends this.
template <class Self>
class TweenSlot {
public:
    /// False for a default-made handle; true for one that was started, even after it ended.
    explicit operator bool() const { return bool(id_); }
    /// Called once, in the tweens phase, when it has run to its end (a tween right after its end
    /// value was written, a chain after its last step). Not called when it is cancelled or its
    /// target was destroyed.
    template <class F>
    Self& WhenDone(F&& callback) {
        Self& self = static_cast<Self&>(*this);
        self.SetDone(TweenCallback(std::forward<F>(callback)));
        return self;
    }

protected:
    TweenSlot() = default;
    explicit TweenSlot(PoolHandle id) : id_(id) {}
    PoolHandle id_;
};

class TweenHandle : public TweenSlot<TweenHandle> {
public:
    TweenHandle() = default;

    /// True until the tween completes or is cancelled.
    bool running() const;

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
    /// Ends the tween where it is, without its callback.
    void Cancel();
    /// Ends the tween at its end value and runs its callback now.
    void Finish();

private:
    friend class TweenRunner;
    friend class TweenSlot<TweenHandle>;
    explicit TweenHandle(PoolHandle id) : TweenSlot(id) {}
    void SetDone(TweenCallback callback);
};

}  // namespace engine
