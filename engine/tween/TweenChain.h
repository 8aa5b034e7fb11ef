#pragma once
// TweenChain: names one running chain of tween steps and appends to it. A handle of a chain that
// ended ignores every call.

#include "engine/tween/TweenHandle.h"

#include <cstdint>
#include <utility>

namespace engine {

/// A chain of steps run one after the other on one clock: waits and calls, with an optional
/// delay before the first step and a callback after the last. Like tweens it advances from the
/// frame after it was started; a call whose time has come runs in the tweens phase of the first
/// frame at which the waits before it have passed.
///
///   StartTweenChain(&board).ThenWait(0.05f).ThenCall([this, x, y] { Fill(x, y); });
class TweenChain : public TweenSlot<TweenChain> {
public:
    TweenChain() = default;

    bool running() const;

    /// Appends a wait of `seconds`.
    TweenChain& ThenWait(float seconds);
    /// Appends a call.
    template <class F>
    TweenChain& ThenCall(F&& callback) {
        AppendCall(TweenCallback(std::forward<F>(callback)));
        return *this;
    }
    TweenChain& AfterDelay(float seconds);
    TweenChain& UseRealTime(bool real = true);
    /// Ends the chain; remaining calls and the completion callback do not run.
    void Cancel();
    /// Runs the remaining calls in order, then the completion callback, now.
    void Finish();

private:
    friend class TweenRunner;
    friend class TweenSlot<TweenChain>;
    explicit TweenChain(PoolHandle id) : TweenSlot(id) {}
    void AppendCall(TweenCallback callback);
    void SetDone(TweenCallback callback);
};

}  // namespace engine
