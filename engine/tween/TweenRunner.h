#pragma once
// TweenRunner: the engine module that owns every tween and tween chain and advances them in the
// tweens phase of the frame (FramePhase::Tweens, after the sequences, before LateUpdate).
// Game code starts tweens with the functions of Tweens.h; this class is for set-up (capacity)
// and for killing by target.
//
// One tween, in order:
//   1. Started: it is stored with its end value; nothing is written yet (a ReturnToCurrent tween
//      writes its start value at once). It first advances in the frame after the one it was
//      started in, by that frame's delta: Time::deltaTime, or with UseRealTime the unscaled
//      Time::unscaledDeltaTime (capped like every frame step, so a hitch does not skip the animation).
//   2. While the delay lasts it only counts time.
//   3. When it begins, it reads the property's current value as its start (a relative tween adds
//      its offset to it; a look-at turns its point into a rotation).
//   4. Each frame it writes start + (end − start) × ease(elapsed / duration). Several tweens on
//      one property all write, in start order; the last started wins.
//   5. On the first frame at which its duration has passed it writes the end value exactly, ends,
//      then runs its completion callback. A duration <= 0 ends on its first frame.
//   Its target (the object given when it was started) being destroyed ends it silently, checked
//   by generation handle before every write, so accessors may hold the target's raw pointer.
//   Deactivating the target's object does not pause or end its tweens.
//
// Memory: tweens, chains and chain steps live in pools sized by SetCapacity. Past a capacity the
// pool doubles once, with a warning; otherwise starting and ending tweens allocates nothing.

#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenAccessor.h"
#include "engine/tween/TweenChain.h"
#include "engine/tween/TweenHandle.h"

#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace engine {

class TweenRunner final : public EngineModule, public FrameSystem {
public:
    explicit TweenRunner(Engine& engine);
    ~TweenRunner() override;

    /// The runner of the running engine, made on first use; null when no engine runs.
    static TweenRunner* Current();
    /// The runner if one was made (does not make one).
    static TweenRunner* Find();

    /// Room for `tweens` tweens and `chains` chains running at once (chains get four steps each).
    /// Never shrinks below what runs now.
    void SetCapacity(size_t tweens, size_t chains);
    size_t tweenCapacity() const { return tweenCapacity_; }
    size_t chainCapacity() const { return chainCapacity_; }
    size_t tweenCount() const { return tweens_.size() - freeTweens_.size(); }
    size_t chainCount() const { return chains_.size() - freeChains_.size(); }

    /// Starts a tween of the property behind `access` towards `end` (see Tweens.h for the
    /// shortcuts). `target` may be null (a tween no object owns).
    TweenHandle Start(const Object* target, TweenValueKind kind, const glm::vec4& end, float seconds,
                      TweenAccessor access);
    TweenChain StartChain(const Object* target);

    /// Ends every tween and chain of `target` without writing more or calling back. Returns how many.
    size_t Cancel(const Object& target);
    /// Ends every tween of `target` at its end value and every chain by running its remaining
    /// calls, then their completion callbacks. Returns how many.
    size_t Finish(const Object& target);

    void RunPhase(FramePhase phase) override;

private:
    friend class TweenHandle;
    friend class TweenChain;
    static constexpr uint32_t kNone = UINT32_MAX;

    struct Tween {
        glm::vec4 from{0.0f};
        glm::vec4 end{0.0f};
        TweenAccessor access;
        TweenCallback done;
        double elapsed = 0.0;
        Handle target;
        uint32_t serial = 0;  // 0 = free
        uint32_t orderPos = kNone;
        long startFrame = 0;
        float duration = 0.0f;
        float delay = 0.0f;
        Ease ease = Ease::OutQuad;
        TweenValueKind kind = TweenValueKind::Float;
        bool realTime = false;
        bool begun = false;     // start value read
        bool relative = false;
    };
    struct Step {
        TweenCallback call;  // empty for a wait
        float seconds = 0.0f;
        uint32_t next = kNone;
    };
    struct Chain {
        TweenCallback done;
        double elapsed = 0.0;
        double passed = 0.0;  // sum of the waits already behind
        Handle target;
        uint32_t serial = 0;
        uint32_t orderPos = kNone;
        uint32_t first = kNone;  // next step to run
        uint32_t last = kNone;
        long startFrame = 0;
        float delay = 0.0f;
        bool realTime = false;
    };

    Tween* Resolve(const TweenHandle& h);
    Chain* Resolve(const TweenChain& h);
    uint32_t AllocateTween();
    uint32_t AllocateChain();
    uint32_t AllocateStep();
    void Grow(const char* what, size_t& capacity);
    void Begin(Tween& t);
    void Write(Tween& t, float progress);
    /// Frees the tween; with `complete`, writes the end value first and calls back after.
    void EndTween(uint32_t slot, bool complete);
    void AppendStep(Chain& c, TweenCallback call, float seconds);
    /// Runs the steps whose time has come (all of them when `finish`); true when none is left.
    bool RunSteps(uint32_t slot, bool finish);
    void EndChain(uint32_t slot, bool complete);
    void FreeSteps(Chain& c);
    void Compact();

    Engine& engine_;
    std::vector<Tween> tweens_;
    std::vector<uint32_t> freeTweens_;
    std::vector<uint32_t> tweenOrder_;  // start order; kNone marks a hole
    std::vector<Chain> chains_;
    std::vector<uint32_t> freeChains_;
    std::vector<uint32_t> chainOrder_;
    std::vector<Step> steps_;
    std::vector<uint32_t> freeSteps_;
    size_t tweenCapacity_ = 0;
    size_t chainCapacity_ = 0;
    size_t stepCapacity_ = 0;
    bool holes_ = false;
};

}  // namespace engine
