#pragma once
// SequenceRunner: the engine module that owns every started sequence and resumes them in the
// sequences phase of the frame (FramePhase::Sequences, after Update, before the tweens).
// Game code reaches it through Component::StartSequence / StopSequence / StopAllSequences.
//
// Rules, in the order they apply:
//   1. Start: the sequence runs at once, inside the call, up to its first wait. Starting on a
//      component whose object is not active in the hierarchy is refused with a warning (there is
//      nothing to run it for); the routine is freed unstarted.
//   2. Each frame, sequences are visited in start order; one whose wait is over resumes and runs
//      up to its next wait or its end. Sequences started during the phase wait for the next frame.
//   3. A sequence belongs to the component it was started on. It stops when that component's
//      object leaves the active hierarchy (deactivated itself or through a parent) or when the
//      component is destroyed; disabling the component (SetEnabled(false)) does not stop it.
//   4. Stopping destroys the routine's frame at once, so destructors of its locals run; a
//      sequence that stops itself (or its own object) runs on to its next wait, then goes.
//   5. An exception escaping a sequence is logged as an error naming the component type and the
//      object, and ends that sequence only; the frame goes on.
// Cost: a resume is a few nanoseconds plus the routine's own work; starting and ending reuse
// slots and pooled frames (SequenceFramePool), so the steady state allocates nothing.

#include "engine/scene/Engine.h"
#include "engine/scene/World.h"
#include "engine/sequence/Sequence.h"
#include "engine/sequence/SequenceHandle.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class Component;

class SequenceRunner final : public EngineModule, public FrameSystem, public ComponentObserver {
public:
    explicit SequenceRunner(Engine& engine);
    ~SequenceRunner() override;

    /// The runner of the running engine, made on first use; null when no engine runs.
    static SequenceRunner* Current();
    /// The runner of the running engine if one was made (does not make one).
    static SequenceRunner* Find();

    /// See rule 1. Returns an empty handle when refused.
    SequenceHandle Start(Component& owner, Sequence sequence);
    /// Stops the sequence; harmless for an ended or empty handle.
    void Stop(SequenceHandle handle);
    /// Stops the sequence only when it was started on `owner`.
    void StopOwned(const Component& owner, SequenceHandle handle);
    /// Stops every sequence started on `owner`.
    void StopAll(const Component& owner);
    bool IsRunning(SequenceHandle handle) const {
        return handle.Find(slots_) != nullptr;
    }
    /// Sequences running now.
    size_t count() const { return slots_.size() - free_.size(); }
    /// Makes room for `sequences` running at once without growing.
    void Reserve(size_t sequences);

    void RunPhase(FramePhase phase) override;
    void ComponentStopped(Component& component) override;

    // Called by the awaitables of SequenceWaits.h and SequenceHandle.
    enum class WaitKind : uint8_t { Frame, GameTime, RealTime, Sequence };
    void Suspend(uint32_t slot, WaitKind kind, double seconds = 0.0, SequenceHandle awaited = {});
    /// `co_await Sequence`: starts `child` on the waiter's component; true when the waiter must
    /// suspend until it ends.
    bool StartChild(uint32_t waiterSlot, Sequence child);
    /// Called by the promise when an exception escaped the routine.
    void Failed(uint32_t slot, std::string_view what);

private:
    static constexpr uint32_t kNone = UINT32_MAX;
    struct Slot {
        Sequence::Frame frame;
        Handle owner;                 // the component's generation handle
        uint32_t serial = 0;          // 0 = free
        uint32_t orderPos = kNone;    // index in order_
        uint32_t prevOwned = kNone;   // neighbours in the owner's list
        uint32_t nextOwned = kNone;
        WaitKind wait = WaitKind::Frame;
        bool running = false;         // its code is on the stack right now
        bool stopRequested = false;   // stop once it suspends
        long suspendFrame = 0;        // frame in which the current wait began
        double until = 0.0;           // end of a time wait
        SequenceHandle awaited;       // for WaitKind::Sequence
    };
    struct OwnerHead {
        uint32_t generation = 0;
        uint32_t head = kNone;
    };
    struct Waiter {
        SequenceHandle awaited;
        SequenceHandle waiter;
    };

    uint32_t AllocateSlot();
    void LinkOwner(uint32_t slot, Handle owner);
    void UnlinkOwner(uint32_t slot);
    void Resume(uint32_t slot);
    void StopSlot(uint32_t slot);
    /// Frees the slot and the frame; `completed` when the routine ran to its end.
    void End(uint32_t slot, bool completed);
    bool WaitOver(const Slot& s, long frame, double gameTime, double realTime) const;
    void Compact();

    Engine& engine_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> order_;      // slots in start order; kNone marks a hole
    std::vector<OwnerHead> owners_;    // by component handle index
    std::vector<Waiter> waiters_;      // sequences waiting for another one
    bool walking_ = false;
    bool holes_ = false;
};

}  // namespace engine
