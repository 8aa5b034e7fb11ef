/*
 * Starts coroutines for components, resumes them in the Sequences phase and destroys their frames
 * when they finish or are stopped. Each live routine has a slot, linked into its owner's list and
 * entered in order_, which the phase walks. An awaitable calls Suspend to record the wait in the
 * slot, and WaitOver tests it on later frames. Resume runs the routine to its next wait and calls
 * End if it finished or was asked to stop. Routines may start or stop others while they run, so
 * slots_ can grow under any call that runs their code.
 */
#include "engine/sequence/SequenceRunner.h"

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/sequence/SequenceFramePool.h"
#include "engine/sequence/SequenceWaits.h"

#include <cassert>
#include <exception>
#include <string>

namespace engine {

namespace {

// Absorbs rounding in summed frame times. A 0.5 second wait begun at 2.0 ends at 2.5: a frame at
// 2.4999995 passes, one at 2.49999 waits for the next.
constexpr double kTimeTolerance = 1e-6;

std::string Describe(Handle owner) {
    Component* c = AsComponent(HandleTable::Get().Resolve(owner));
    if (!c) return "a destroyed component";
    return c->type().name + " of \"" + c->name() + "\"";
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Promise, awaitables, handles

void* Sequence::promise_type::operator new(size_t size) { return SequenceFramePool::Get().Allocate(size); }

void Sequence::promise_type::operator delete(void* frame, size_t size) { SequenceFramePool::Get().Free(frame, size); }

// Runs while the routine is still marked running. Returning normally takes it to its final
// suspend, so Resume ends it as completed and its waiters go on as after a normal finish.
void Sequence::promise_type::unhandled_exception() {
    std::string what = "an exception of unknown type";
    try {
        // Rethrowing the exception being handled is how its type is found; one not derived from
        // std::exception keeps the default text.
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    if (runner) runner->Failed(slot, what);
}

void NextFrame::await_suspend(Sequence::Frame frame) const {
    frame.promise().runner->Suspend(frame.promise().slot, SequenceRunner::WaitKind::Frame);
}

void WaitSeconds::await_suspend(Sequence::Frame frame) const {
    frame.promise().runner->Suspend(frame.promise().slot, SequenceRunner::WaitKind::GameTime, seconds);
}

void WaitRealSeconds::await_suspend(Sequence::Frame frame) const {
    frame.promise().runner->Suspend(frame.promise().slot, SequenceRunner::WaitKind::RealTime, seconds);
}

bool SequenceHandle::running() const {
    SequenceRunner* runner = SequenceRunner::Find();
    return runner && runner->IsRunning(*this);
}

void SequenceHandle::await_suspend(Sequence::Frame waiter) const {
    waiter.promise().runner->Suspend(waiter.promise().slot, SequenceRunner::WaitKind::Sequence, 0.0, *this);
}

// Returning false makes the waiting routine go on at once without giving up control.
bool Sequence::Awaiter::await_suspend(Frame waiter) {
    SequenceRunner* runner = waiter.promise().runner;
    return runner->StartChild(waiter.promise().slot, std::move(*child));
}

// ---------------------------------------------------------------------------------------------
// Component entry points

SequenceHandle Component::StartSequence(Sequence sequence) {
    SequenceRunner* runner = SequenceRunner::Current();
    if (!runner) {
        Log::Warning("sequence not started on \"" + name() + "\": no engine is running");
        return {};
    }
    return runner->Start(*this, std::move(sequence));
}

void Component::StopSequence(SequenceHandle handle) {
    if (SequenceRunner* runner = SequenceRunner::Find()) runner->StopOwned(*this, handle);
}

void Component::StopAllSequences() {
    if (SequenceRunner* runner = SequenceRunner::Find()) runner->StopAll(*this);
}

// ---------------------------------------------------------------------------------------------
// Runner

SequenceRunner::SequenceRunner(Engine& engine) : engine_(engine) {
    Reserve(256);
    engine_.AddSystem(FramePhase::Sequences, *this);
    engine_.world().AddObserver(*this);
}

SequenceRunner::~SequenceRunner() {
    engine_.world().RemoveObserver(*this);
    engine_.RemoveSystem(*this);
    // Slots with serial 0 are free. Passing false to End keeps waiting routines from being resumed
    // while the runner goes away.
    for (uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].serial != 0 && !slots_[i].running) End(i, false);
}

SequenceRunner* SequenceRunner::Current() { return Engine::Instance ? &Engine::Instance->Module<SequenceRunner>() : nullptr; }

SequenceRunner* SequenceRunner::Find() { return Engine::Instance ? Engine::Instance->FindModule<SequenceRunner>() : nullptr; }

void SequenceRunner::Reserve(size_t sequences) {
    slots_.reserve(sequences);
    free_.reserve(sequences);
    order_.reserve(sequences * 2);  // live ones plus the holes of one frame
    waiters_.reserve(64);
}

// May grow slots_, which invalidates every Slot reference held by a caller.
uint32_t SequenceRunner::AllocateSlot() {
    if (!free_.empty()) {
        uint32_t slot = free_.back();
        free_.pop_back();
        return slot;
    }
    slots_.emplace_back();
    return uint32_t(slots_.size() - 1);
}

void SequenceRunner::LinkOwner(uint32_t slot, Handle owner) {
    // Grows by half as much again, so rising indices don't resize each time: index 100 gives 151
    // entries.
    if (owner.index >= owners_.size()) owners_.resize(owner.index + 1 + owner.index / 2);
    OwnerHead& head = owners_[owner.index];
    // Another generation means the index now belongs to a newer object, which must not inherit the
    // former one's list.
    if (head.generation != owner.generation) head = {owner.generation, kNone};
    Slot& s = slots_[slot];
    s.prevOwned = kNone;
    s.nextOwned = head.head;
    if (head.head != kNone) slots_[head.head].prevOwned = slot;
    head.head = slot;
}

void SequenceRunner::UnlinkOwner(uint32_t slot) {
    Slot& s = slots_[slot];
    if (s.prevOwned != kNone) slots_[s.prevOwned].nextOwned = s.nextOwned;
    else if (owners_[s.owner.index].head == slot) owners_[s.owner.index].head = s.nextOwned;
    if (s.nextOwned != kNone) slots_[s.nextOwned].prevOwned = s.prevOwned;
    s.prevOwned = s.nextOwned = kNone;
}

SequenceHandle SequenceRunner::Start(Component& owner, Sequence sequence) {
    if (!sequence) return {};
    GameObject& go = owner.gameObject();
    if (go.isTemplate() || !go.activeInHierarchy()) {
        Log::Warning("sequence not started on " + owner.type().name + " of \"" + owner.name() +
                     "\": its object is inactive; activate it before starting sequences");
        return {};  // `sequence` frees the routine
    }
    const uint32_t slot = AllocateSlot();
    Slot& s = slots_[slot];
    // Clears the wait and stop state left by the slot's previous routine.
    s = Slot{};
    s.frame = sequence.Release();
    s.owner = owner.handle();
    s.serial = PoolHandle::NextSerial();
    s.orderPos = uint32_t(order_.size());
    order_.push_back(slot);
    LinkOwner(slot, s.owner);
    // The awaitables find the runner and slot through the promise, so both must be set before the
    // first Resume.
    s.frame.promise().runner = this;
    s.frame.promise().slot = slot;
    // Taken before Resume, which may end the routine and free the slot, or move slots_ and leave s
    // dangling.
    const SequenceHandle handle{slot, s.serial};
    Resume(slot);
    return handle;
}

void SequenceRunner::Resume(uint32_t slot) {
    Sequence::Frame frame = slots_[slot].frame;
    slots_[slot].running = true;
    frame.resume();  // may start or stop sequences: slots_ can grow, so no reference is held
    Slot& s = slots_[slot];
    s.running = false;
    if (frame.done()) End(slot, !s.stopRequested);
    else if (s.stopRequested) End(slot, false);
}

// Called from inside the waiter's co_await, with the waiter still marked running. The child runs
// first, and the wait is recorded only if it is still alive afterwards; a child that ended or
// could not start lets the waiter continue.
bool SequenceRunner::StartChild(uint32_t waiterSlot, Sequence child) {
    const Handle owner = slots_[waiterSlot].owner;
    Component* c = AsComponent(HandleTable::Get().Resolve(owner));
    if (!c) return false;
    const SequenceHandle h = Start(*c, std::move(child));
    if (!IsRunning(h)) return false;
    Suspend(waiterSlot, WaitKind::Sequence, 0.0, h);
    return true;
}

// Only records the wait; control returns to Resume once the coroutine has suspended. The times are
// absolute, so nothing is counted down per frame.
void SequenceRunner::Suspend(uint32_t slot, WaitKind kind, double seconds, SequenceHandle awaited) {
    Slot& s = slots_[slot];
    s.wait = kind;
    s.suspendFrame = engine_.time().frameCount();
    if (kind == WaitKind::GameTime) s.until = engine_.time().timeAsDouble() + seconds;
    else if (kind == WaitKind::RealTime) s.until = engine_.time().realtimeAsDouble() + seconds;
    else if (kind == WaitKind::Sequence) {
        s.awaited = awaited;
        // The waiter is kept with its serial, so a slot reused by another routine is not mistaken
        // for it.
        waiters_.push_back({awaited, {slot, s.serial}});
    }
}

void SequenceRunner::Failed(uint32_t slot, std::string_view what) {
    Log::Error("sequence on " + Describe(slots_[slot].owner) + " ended by an exception: " + std::string(what));
}

void SequenceRunner::Stop(SequenceHandle handle) {
    if (IsRunning(handle)) StopSlot(handle.slot);
}

void SequenceRunner::StopOwned(const Component& owner, SequenceHandle handle) {
    if (IsRunning(handle) && slots_[handle.slot].owner == owner.handle()) StopSlot(handle.slot);
}

// A coroutine frame may only be destroyed while suspended, so a running routine is merely flagged
// and Resume ends it.
void SequenceRunner::StopSlot(uint32_t slot) {
    Slot& s = slots_[slot];
    if (s.running) s.stopRequested = true;  // its code is on the stack: end it when it suspends
    else End(slot, false);
}

void SequenceRunner::StopAll(const Component& owner) {
    const Handle h = owner.handle();
    // Leaves early for a component that never started a sequence, the common case when a whole
    // subtree is deactivated.
    if (h.index >= owners_.size() || owners_[h.index].generation != h.generation) return;
    // Rescans from the head after every stop: destructors of a stopped routine's locals may
    // start or stop other sequences.
    for (;;) {
        // Flagged routines stay linked until they suspend; without skipping them the loop would
        // never finish.
        uint32_t slot = owners_[h.index].head;
        while (slot != kNone && slots_[slot].stopRequested) slot = slots_[slot].nextOwned;
        if (slot == kNone) return;
        StopSlot(slot);
    }
}

void SequenceRunner::ComponentStopped(Component& component) { StopAll(component); }

// Frees the slot first, then destroys the frame, then settles the waiters. Completed is false for
// a stopped routine: its waiters are not resumed here but found ready when the walk next tests
// them, since the awaited handle no longer runs.
void SequenceRunner::End(uint32_t slot, bool completed) {
    Slot& s = slots_[slot];
    assert(s.serial != 0 && !s.running);
    const SequenceHandle ended{slot, s.serial};
    Sequence::Frame frame = s.frame;
    UnlinkOwner(slot);
    // Leaves a hole instead of erasing, so the positions used by a walk in progress and by other
    // slots' orderPos stay valid.
    order_[s.orderPos] = kNone;
    holes_ = true;
    // All bookkeeping is finished before the frame is destroyed, because destructors of its locals
    // may start a sequence that takes this very slot. Only the copies in ended and frame are used
    // from here on.
    s.serial = 0;
    s.frame = {};
    s.stopRequested = false;
    free_.push_back(slot);
    frame.destroy();  // runs the destructors of the routine's locals

    // Waiters of this sequence, and this sequence's own wait entry, leave the list; waiters of a
    // sequence that finished during the phase resume right after it.
    for (size_t i = 0; i < waiters_.size();) {
        Waiter w = waiters_[i];
        if (w.awaited != ended && w.waiter != ended) {
            ++i;
            continue;
        }
        // The last entry moves into this place, so i stays put to examine it next.
        waiters_[i] = waiters_.back();
        waiters_.pop_back();
        // Checked again because the waiter may have been stopped or have moved on to another wait.
        // If the resumed waiter finishes too, its own End resumes its waiters, so a whole chain
        // can finish in one frame.
        if (w.awaited == ended && completed && walking_ && IsRunning(w.waiter)) {
            Slot& ws = slots_[w.waiter.slot];
            if (!ws.running && ws.wait == WaitKind::Sequence && ws.awaited == ended) {
                Resume(w.waiter.slot);
                i = 0;  // the resume may have changed the list
            }
        }
    }
}

bool SequenceRunner::WaitOver(const Slot& s, long frame, double gameTime, double realTime) const {
    // Even a wait of zero seconds begun in frame 10 lasts until frame 11. It also stops the walk
    // from resuming a second time a waiter that End has just resumed.
    if (s.suspendFrame >= frame) return false;  // never in the frame the wait began
    switch (s.wait) {
        case WaitKind::Frame: return true;
        case WaitKind::GameTime: return gameTime + kTimeTolerance >= s.until;
        case WaitKind::RealTime: return realTime + kTimeTolerance >= s.until;
        case WaitKind::Sequence: return !IsRunning(s.awaited);
    }
    return false;
}

void SequenceRunner::RunPhase(FramePhase phase) {
    if (phase != FramePhase::Sequences) return;
    // Read once, so every routine in this walk is judged against the same frame and times.
    const Time& time = engine_.time();
    const long frame = time.frameCount();
    const double gameTime = time.timeAsDouble();
    const double realTime = time.realtimeAsDouble();
    const HandleTable& handles = HandleTable::Get();
    walking_ = true;
    const size_t n = order_.size();  // sequences started during the walk wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        const uint32_t slot = order_[i];
        if (slot == kNone) continue;
        const Slot& s = slots_[slot];
        if (s.running || !WaitOver(s, frame, gameTime, realTime)) continue;
        if (!handles.Resolve(s.owner)) {
            End(slot, false);  // owner freed without notice (not expected; stay safe)
            continue;
        }
        Resume(slot);
    }
    walking_ = false;
    if (holes_) Compact();
}

// Closes the holes while keeping start order: slots 4, hole, 7 become 4, 7, and slot 7's orderPos
// goes from 2 to 1. Must not run during the walk, whose index would then skip entries.
void SequenceRunner::Compact() {
    size_t out = 0;
    for (uint32_t slot : order_) {
        if (slot == kNone) continue;
        slots_[slot].orderPos = uint32_t(out);
        order_[out++] = slot;
    }
    order_.resize(out);
    holes_ = false;
}

}  // namespace engine
