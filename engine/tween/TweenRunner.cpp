/*
 * Runs tweens and step chains from pooled records, once per frame in the Tweens phase. Starting
 * one takes a slot from a pool, stamps it with a fresh serial and appends the slot to an order
 * list; handles find the record again by slot and serial. RunPhase walks the order lists, advances
 * the clocks, and writes values or runs calls. Ending one frees its slot at once but leaves a hole
 * in the order list until Compact runs after the walks. Accessors and callbacks are foreign code
 * that can start or end tweens, so slots and not references must be carried across those calls.
 */
#include "engine/tween/TweenRunner.h"

#include "engine/platform/Log.h"

#include <glm/gtc/quaternion.hpp>

#include <cassert>
#include <string>

namespace engine {

namespace {

// A frame-step sum may miss an exact duration by rounding; this much counts as reached.
constexpr double kTimeTolerance = 1e-6;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Set-up

TweenRunner::TweenRunner(Engine& engine) : engine_(engine) {
    SetCapacity(256, 32);
    engine_.AddSystem(FramePhase::Tweens, *this);
}

TweenRunner::~TweenRunner() { engine_.RemoveSystem(*this); }

TweenRunner* TweenRunner::Current() { return Engine::Instance ? &Engine::Instance->Module<TweenRunner>() : nullptr; }

TweenRunner* TweenRunner::Find() { return Engine::Instance ? Engine::Instance->FindModule<TweenRunner>() : nullptr; }

// Capacities never drop below the records that exist, and there are at least four steps per chain:
// 32 chains reserve 128 steps. Reserving ahead lets the pools fill up to their capacity without
// moving records.
void TweenRunner::SetCapacity(size_t tweens, size_t chains) {
    tweenCapacity_ = std::max(tweens, tweens_.size());
    chainCapacity_ = std::max(chains, chains_.size());
    stepCapacity_ = std::max(chainCapacity_ * 4, steps_.size());
    tweens_.reserve(tweenCapacity_);
    freeTweens_.reserve(tweenCapacity_);
    tweenOrder_.reserve(tweenCapacity_ * 2);  // live ones plus the holes of one frame
    chains_.reserve(chainCapacity_);
    freeChains_.reserve(chainCapacity_);
    chainOrder_.reserve(chainCapacity_ * 2);
    steps_.reserve(stepCapacity_);
    freeSteps_.reserve(stepCapacity_);
}

// `capacity` must be one of the runner's own capacity members, because its address decides which
// pools are reserved. Doubling turns 256 into 512, and the minimum of 1 lets a capacity of zero
// grow. Reserving can move the records, which invalidates references into that pool.
void TweenRunner::Grow(const char* what, size_t& capacity) {
    const size_t old = capacity;
    capacity = std::max<size_t>(1, old * 2);
    Log::Warning(std::string(what) + " capacity of " + std::to_string(old) + " reached: grown to " +
                 std::to_string(capacity) + "; raise it once at start-up with TweenRunner::SetCapacity");
    if (&capacity == &stepCapacity_) {
        steps_.reserve(capacity);
        freeSteps_.reserve(capacity);
    } else {
        SetCapacity(tweenCapacity_, chainCapacity_);
    }
}

// A reused slot still holds values of its last tween, so Start has to set every field. The index
// stays valid when the pool grows; a reference would not.
uint32_t TweenRunner::AllocateTween() {
    if (!freeTweens_.empty()) {
        const uint32_t slot = freeTweens_.back();
        freeTweens_.pop_back();
        return slot;
    }
    if (tweens_.size() == tweenCapacity_) Grow("tween", tweenCapacity_);
    tweens_.emplace_back();
    return uint32_t(tweens_.size() - 1);
}

uint32_t TweenRunner::AllocateChain() {
    if (!freeChains_.empty()) {
        const uint32_t slot = freeChains_.back();
        freeChains_.pop_back();
        return slot;
    }
    if (chains_.size() == chainCapacity_) Grow("tween chain", chainCapacity_);
    chains_.emplace_back();
    return uint32_t(chains_.size() - 1);
}

uint32_t TweenRunner::AllocateStep() {
    if (!freeSteps_.empty()) {
        const uint32_t slot = freeSteps_.back();
        freeSteps_.pop_back();
        return slot;
    }
    if (steps_.size() == stepCapacity_) Grow("tween chain step", stepCapacity_);
    steps_.emplace_back();
    return uint32_t(steps_.size() - 1);
}

// ---------------------------------------------------------------------------------------------
// Tweens

TweenHandle TweenRunner::Start(const Object* target, TweenValueKind kind, const glm::vec4& end, float seconds,
                               TweenAccessor access) {
    const uint32_t slot = AllocateTween();
    Tween& t = tweens_[slot];
    t.from = glm::vec4(0.0f);
    t.end = end;
    t.access = std::move(access);
    t.done.Reset();
    t.elapsed = 0.0;
    t.target = target ? target->handle() : Handle{};
    // The fresh serial tells this use of the slot from earlier ones, so a handle kept from an
    // ended tween does not reach the new one.
    t.serial = PoolHandle::NextSerial();
    // Taken before the push_back below, so it is the index this tween gets in the order list.
    // EndTween uses it to blank the entry without a search.
    t.orderPos = uint32_t(tweenOrder_.size());
    t.startFrame = engine_.time().frameCount();
    t.duration = seconds;
    t.delay = 0.0f;
    t.ease = Ease::OutQuad;
    t.kind = kind;
    t.realTime = t.begun = t.relative = false;
    tweenOrder_.push_back(slot);
    return TweenHandle({slot, t.serial});
}

TweenRunner::Tween* TweenRunner::Resolve(const TweenHandle& h) {
    return h.id_.Find(tweens_);
}

// Runs once the delay has passed, so the start value is the one the property has then. Aim goes
// first because it may replace the stored end. A relative end is then an offset: from 2 with a
// given -15 ends at -13. Rotations are left out, as adding quaternion components does not combine
// rotations.
void TweenRunner::Begin(Tween& t) {
    t.access.Aim(t.end);
    t.access.Read(t.from);
    if (t.relative && t.kind != TweenValueKind::Rotation) t.end += t.from;
    t.begun = true;
}

// Progress may leave 0..1 with Back and Elastic curves, and the formula then extrapolates: from 0
// to 10 at progress 1.1 writes 11.
void TweenRunner::Write(Tween& t, float progress) {
    if (t.kind == TweenValueKind::Rotation) {
        const glm::quat q = glm::slerp(UnpackTweenRotation(t.from), UnpackTweenRotation(t.end), progress);
        t.access.Write(PackTweenValue(q));
    } else {
        t.access.Write(t.from + (t.end - t.from) * progress);
    }
}

// Frees the slot before running the callback, which may start a tween that reuses this very slot;
// nothing of the record may be touched after that call. When `complete` is false, neither the end
// value is written nor the callback run.
void TweenRunner::EndTween(uint32_t slot, bool complete) {
    Tween& t = tweens_[slot];
    TweenCallback done;
    if (complete) {
        // A tween finished during its delay has not read its start or aimed its end yet.
        if (!t.begun) Begin(t);
        t.access.Write(t.end);
        done = std::move(tweens_[slot].done);  // the write may have grown the pool
    }
    Tween& freed = tweens_[slot];
    freed.serial = 0;
    freed.access.Reset();
    freed.done.Reset();
    // A hole instead of an erase keeps the indices of a walk in progress, and the orderPos of
    // other tweens, valid.
    tweenOrder_[freed.orderPos] = kNone;
    holes_ = true;
    freeTweens_.push_back(slot);
    if (done) done();
}

// ---------------------------------------------------------------------------------------------
// Chains

TweenChain TweenRunner::StartChain(const Object* target) {
    const uint32_t slot = AllocateChain();
    Chain& c = chains_[slot];
    c.done.Reset();
    // `elapsed` is the chain's whole clock, delay included; `passed` is the sum of the waits
    // already used up.
    c.elapsed = c.passed = 0.0;
    c.target = target ? target->handle() : Handle{};
    c.serial = PoolHandle::NextSerial();
    c.orderPos = uint32_t(chainOrder_.size());
    c.first = c.last = kNone;
    c.startFrame = engine_.time().frameCount();
    c.delay = 0.0f;
    c.realTime = false;
    chainOrder_.push_back(slot);
    return TweenChain({slot, c.serial});
}

TweenRunner::Chain* TweenRunner::Resolve(const TweenChain& h) {
    return h.id_.Find(chains_);
}

void TweenRunner::AppendStep(Chain& chain, TweenCallback call, float seconds) {
    // The slot is worked out from the address, so `chain` has to be an element of chains_ and not
    // a copy.
    const uint32_t chainSlot = uint32_t(&chain - chains_.data());
    const uint32_t slot = AllocateStep();
    Step& s = steps_[slot];
    s.call = std::move(call);
    s.seconds = seconds;
    s.next = kNone;
    Chain& c = chains_[chainSlot];
    if (c.last == kNone) c.first = slot;
    else steps_[c.last].next = slot;
    c.last = slot;
}

// Runs steps until a wait is not over yet or the list is empty. True means that no steps are left
// and the caller should end the chain; false means that it still waits or that one of its own
// calls ended it. With `finish` waits count as over, and steps appended by the calls are run as
// well.
bool TweenRunner::RunSteps(uint32_t slot, bool finish) {
    const uint32_t serial = chains_[slot].serial;
    for (;;) {
        Chain& c = chains_[slot];
        if (c.serial != serial) return false;  // a call ended this chain
        if (c.first == kNone) return true;
        const uint32_t stepSlot = c.first;
        Step& s = steps_[stepSlot];
        if (!s.call) {
            // Waits are measured against the chain's clock, not from the frame that ended the
            // previous one, so frame overshoot does not add up. With two waits of 0.05, each
            // followed by a call, a first frame of 0.12 passes both and runs both calls.
            if (!finish && c.elapsed - c.delay + kTimeTolerance < c.passed + s.seconds) return false;
            c.passed += s.seconds;
        }
        // Unlink before calling: the call may append steps, start chains or end this one.
        c.first = s.next;
        if (c.first == kNone) c.last = kNone;
        // The callback moves to a local because its step goes back to the free list first, and the
        // call itself may take that step for something new.
        TweenCallback call = std::move(s.call);
        s.call.Reset();
        freeSteps_.push_back(stepSlot);
        if (call) call();
    }
}

// Drops the remaining steps without running them; resetting a call destroys what it captured.
void TweenRunner::FreeSteps(Chain& c) {
    for (uint32_t s = c.first; s != kNone;) {
        const uint32_t next = steps_[s].next;
        steps_[s].call.Reset();
        freeSteps_.push_back(s);
        s = next;
    }
    c.first = c.last = kNone;
}

// Keeps the order of EndTween: take the callback, free the record, then call. Steps still in the
// list are released unrun.
void TweenRunner::EndChain(uint32_t slot, bool complete) {
    Chain& c = chains_[slot];
    TweenCallback done;
    if (complete) done = std::move(c.done);
    FreeSteps(c);
    c.serial = 0;
    c.done.Reset();
    chainOrder_[c.orderPos] = kNone;
    holes_ = true;
    freeChains_.push_back(slot);
    if (done) done();
}

// ---------------------------------------------------------------------------------------------
// Killing by target

size_t TweenRunner::Cancel(const Object& target) {
    const Handle h = target.handle();
    size_t n = 0;
    for (uint32_t i = 0; i < tweens_.size(); ++i) {
        // The scan covers the whole pool, free slots included; a serial of 0 marks those.
        if (tweens_[i].serial == 0 || tweens_[i].target != h) continue;
        EndTween(i, false);
        ++n;
    }
    for (uint32_t i = 0; i < chains_.size(); ++i) {
        if (chains_[i].serial == 0 || chains_[i].target != h) continue;
        EndChain(i, false);
        ++n;
    }
    return n;
}

size_t TweenRunner::Finish(const Object& target) {
    const Handle h = target.handle();
    size_t n = 0;
    // Callbacks may start new tweens of the same target: only those running now are finished.
    const size_t tweenCount = tweenOrder_.size();
    // The walk goes by index, as callbacks may append to the list and reallocate it. Tweens ended
    // by an earlier callback show up as holes.
    for (size_t order = 0; order < tweenCount; ++order) {
        const uint32_t i = tweenOrder_[order];
        if (i == kNone || tweens_[i].target != h) continue;
        EndTween(i, true);
        ++n;
    }
    const size_t chainCount = chainOrder_.size();
    for (size_t order = 0; order < chainCount; ++order) {
        const uint32_t i = chainOrder_[order];
        if (i == kNone || chains_[i].target != h) continue;
        const uint32_t serial = chains_[i].serial;
        // RunSteps gives false when a call has already ended this chain, which keeps its slot from
        // being freed twice. The chain is counted either way.
        if (RunSteps(i, true) && chains_[i].serial == serial) EndChain(i, true);
        ++n;
    }
    return n;
}

// ---------------------------------------------------------------------------------------------
// The frame

void TweenRunner::RunPhase(FramePhase phase) {
    if (phase != FramePhase::Tweens) return;
    const Time& time = engine_.time();
    const long frame = time.frameCount();
    const double gameDelta = time.deltaTime(), realDelta = time.unscaledDeltaTime();
    const HandleTable& handles = HandleTable::Get();

    // Tweens, in start order; those started during the walk wait for the next frame.
    const size_t tweenCount = tweenOrder_.size();
    for (size_t i = 0; i < tweenCount; ++i) {
        const uint32_t slot = tweenOrder_[i];
        if (slot == kNone) continue;
        Tween& t = tweens_[slot];
        // A tween started earlier in this same frame waits too, so settings chained onto its
        // handle are in place before it first advances.
        if (t.startFrame >= frame) continue;
        // Checked before anything is read or written, because the accessor may reach into the
        // target. A tween started without a target skips the check.
        if (t.target.index != 0 && !handles.Resolve(t.target)) {
            EndTween(slot, false);
            continue;
        }
        t.elapsed += t.realTime ? realDelta : gameDelta;
        if (t.elapsed + kTimeTolerance < t.delay) continue;
        if (!t.begun) Begin(t);
        Tween& now = tweens_[slot];  // a getter may have started tweens
        // Time beyond the delay counts towards the tween: a delay of 0.2 and a clock at 0.21 give
        // a run of 0.01.
        const double run = now.elapsed - now.delay;
        // Testing for the end first also covers a duration of zero, which completes here and never
        // reaches the division below.
        if (run + kTimeTolerance >= now.duration) EndTween(slot, true);
        else Write(now, Evaluate(now.ease, float(run / now.duration)));
    }

    // Chains come after the tweens, so their calls see the values tweens wrote this frame. A chain
    // started by a tween's callback is in the list already, but its start frame holds it back.
    const size_t chainCount = chainOrder_.size();
    for (size_t i = 0; i < chainCount; ++i) {
        const uint32_t slot = chainOrder_[i];
        if (slot == kNone) continue;
        Chain& c = chains_[slot];
        if (c.startFrame >= frame) continue;
        if (c.target.index != 0 && !handles.Resolve(c.target)) {
            EndChain(slot, false);
            continue;
        }
        c.elapsed += c.realTime ? realDelta : gameDelta;
        if (c.elapsed + kTimeTolerance < c.delay) continue;
        // A chain that has run out of steps ends here, even one that never had any, so later
        // appends to its handle do nothing.
        if (RunSteps(slot, false)) EndChain(slot, true);
    }
    if (holes_) Compact();
}

// Closes the holes in place and keeps the start order: slots 4, hole, 7, hole, 2 become 4, 7, 2,
// and slot 7 gets position 1. Without the new positions, ending a tween would blank the entry of
// another. It must not run during a walk, whose indices would shift.
void TweenRunner::Compact() {
    auto squeeze = [](std::vector<uint32_t>& order, auto& records) {
        size_t out = 0;
        for (uint32_t slot : order) {
            if (slot == kNone) continue;
            records[slot].orderPos = uint32_t(out);
            order[out++] = slot;
        }
        order.resize(out);
    };
    squeeze(tweenOrder_, tweens_);
    squeeze(chainOrder_, chains_);
    holes_ = false;
}

// ---------------------------------------------------------------------------------------------
// Handles

namespace {
// Every handle method looks the runner up again, so a handle that outlives the engine instance
// gets null and does nothing.
TweenRunner* Runner() { return TweenRunner::Find(); }
}  // namespace

bool TweenHandle::running() const {
    TweenRunner* r = Runner();
    return r && r->Resolve(*this);
}

TweenHandle& TweenHandle::WithEase(Ease ease) {
    if (TweenRunner* r = Runner())
        if (auto* t = r->Resolve(*this)) t->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::AfterDelay(float seconds) {
    if (TweenRunner* r = Runner())
        if (auto* t = r->Resolve(*this)) t->delay = seconds;
    return *this;
}

TweenHandle& TweenHandle::UseRealTime(bool real) {
    if (TweenRunner* r = Runner())
        if (auto* t = r->Resolve(*this)) t->realTime = real;
    return *this;
}

TweenHandle& TweenHandle::Relative() {
    // Begin applies the offset, so the flag would come too late once the tween has begun.
    if (TweenRunner* r = Runner())
        if (auto* t = r->Resolve(*this); t && !t->begun) t->relative = true;
    return *this;
}

// Swaps the ends: with a scale of 1 and a given 0.8, the property is set to 0.8 now and the tween
// runs back to 1. After Relative, a given -0.2 has the same effect.
TweenHandle& TweenHandle::ReturnToCurrent() {
    TweenRunner* r = Runner();
    auto* t = r ? r->Resolve(*this) : nullptr;
    if (!t || t->begun) return *this;
    glm::vec4 given = t->end;
    t->access.Aim(given);
    glm::vec4 current;
    t->access.Read(current);
    if (t->relative && t->kind != TweenValueKind::Rotation) given += current;
    t->from = given;
    t->end = current;
    // Marking it begun keeps Begin from reading the start again and aiming the new end. A delay
    // still holds, with the property resting at the given value meanwhile.
    t->begun = true;
    t->access.Write(t->from);
    return *this;
}

void TweenHandle::SetDone(TweenCallback callback) {
    if (TweenRunner* r = Runner())
        if (auto* t = r->Resolve(*this)) t->done = std::move(callback);
}

void TweenHandle::Cancel() {
    // The slot may belong to a newer tween by now, so the handle has to resolve before its slot
    // number is used.
    if (TweenRunner* r = Runner(); r && r->Resolve(*this)) r->EndTween(id_.slot, false);
}

void TweenHandle::Finish() {
    if (TweenRunner* r = Runner(); r && r->Resolve(*this)) r->EndTween(id_.slot, true);
}

bool TweenChain::running() const {
    TweenRunner* r = Runner();
    return r && r->Resolve(*this);
}

// An empty callback is what marks a step as a wait. Negative times become 0, so `passed` never
// runs backwards.
TweenChain& TweenChain::ThenWait(float seconds) {
    if (TweenRunner* r = Runner())
        if (auto* c = r->Resolve(*this)) r->AppendStep(*c, {}, seconds > 0.0f ? seconds : 0.0f);
    return *this;
}

void TweenChain::AppendCall(TweenCallback callback) {
    if (TweenRunner* r = Runner())
        if (auto* c = r->Resolve(*this)) r->AppendStep(*c, std::move(callback), 0.0f);
}

TweenChain& TweenChain::AfterDelay(float seconds) {
    if (TweenRunner* r = Runner())
        if (auto* c = r->Resolve(*this)) c->delay = seconds;
    return *this;
}

TweenChain& TweenChain::UseRealTime(bool real) {
    if (TweenRunner* r = Runner())
        if (auto* c = r->Resolve(*this)) c->realTime = real;
    return *this;
}

void TweenChain::SetDone(TweenCallback callback) {
    if (TweenRunner* r = Runner())
        if (auto* c = r->Resolve(*this)) c->done = std::move(callback);
}

void TweenChain::Cancel() {
    if (TweenRunner* r = Runner(); r && r->Resolve(*this)) r->EndChain(id_.slot, false);
}

// Works during the delay as well, since finishing does not look at the clock. If one of the calls
// cancels the chain, the completion callback does not run.
void TweenChain::Finish() {
    TweenRunner* r = Runner();
    if (!r || !r->Resolve(*this)) return;
    if (r->RunSteps(id_.slot, true)) r->EndChain(id_.slot, true);
}

}  // namespace engine
