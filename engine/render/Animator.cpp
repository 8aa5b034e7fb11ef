/*
 * Poses a character's parts each frame from sine-wave clips chosen by named parameters. Advance
 * moves the clip clocks, lets ChooseClip read the parameters and use up triggers, samples the
 * current clip, mixes in the previous one while a fade runs, and applies the result. The parts are
 * looked up once, on the first advance, and their rest pose is the base of every later pose.
 */
#include "engine/render/Animator.h"

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr float kPopSeconds = 0.35f;
// Indexed by the Part enum, so both must keep the same order.
constexpr const char* kPartNames[] = {"Body", "Head", "ArmL", "ArmR", "LegL", "LegR"};
// Indexed by AnimatorParameterType, in the enum's order.
const char* kTypeNames[] = {"bool", "float", "trigger"};

// Depth-first search below `root`, which is not tested itself. The first match in child order
// wins, and null means no match.
Transform* FindDescendant(Transform& root, std::string_view name) {
    for (Transform* c : root.children()) {
        if (c->gameObject().name == name) return c;
        if (Transform* t = FindDescendant(*c, name)) return t;
    }
    return nullptr;
}

}  // namespace

// ---- parameters ------------------------------------------------------------------------------

const Animator::Parameter* Animator::Find(const std::string& name) const {
    for (const Parameter& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

// Finds the slot to store into, making it with value 0 on first use. Null means the name exists
// with another type, and the setters then store nothing. The pointer goes into a vector that may
// grow, so use it before the next call to Write.
Animator::Parameter* Animator::Write(const std::string& name, AnimatorParameterType type) {
    for (Parameter& p : parameters_) {
        if (p.name != name) continue;
        if (p.type == type) return &p;
        Log::Warning("Animator on \"" + gameObject().name + "\": parameter \"" + name + "\" is a " +
                     kTypeNames[int(p.type)] + ", not a " + kTypeNames[int(type)] + "; the write is ignored.");
        return nullptr;
    }
    return &parameters_.emplace_back(Parameter{name, type, 0.0f});
}

void Animator::SetBool(const std::string& name, bool value) {
    if (Parameter* p = Write(name, AnimatorParameterType::Bool)) p->value = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(const std::string& name) const {
    const Parameter* p = Find(name);
    return p && p->type == AnimatorParameterType::Bool && p->value != 0.0f;
}
void Animator::SetFloat(const std::string& name, float value) {
    if (Parameter* p = Write(name, AnimatorParameterType::Float)) p->value = value;
}
float Animator::GetFloat(const std::string& name) const {
    const Parameter* p = Find(name);
    return p && p->type == AnimatorParameterType::Float ? p->value : 0.0f;
}
void Animator::SetTrigger(const std::string& name) {
    if (Parameter* p = Write(name, AnimatorParameterType::Trigger)) p->value = 1.0f;
}
void Animator::ResetTrigger(const std::string& name) {
    if (Parameter* p = Write(name, AnimatorParameterType::Trigger)) p->value = 0.0f;
}
bool Animator::IsTriggerSet(const std::string& name) const {
    const Parameter* p = Find(name);
    return p && p->type == AnimatorParameterType::Trigger && p->value != 0.0f;
}

// Testing a set trigger also clears it, so a trigger set twice before a frame still fires once.
bool Animator::Consume(const std::string& trigger) {
    for (Parameter& p : parameters_)
        if (p.name == trigger && p.type == AnimatorParameterType::Trigger && p.value != 0.0f) {
            p.value = 0.0f;
            return true;
        }
    return false;
}

// ---- clips -----------------------------------------------------------------------------------

void Animator::BindParts() {
    bound_ = true;
    Transform& root = transform();
    for (int i = 0; i < PartCount; ++i) {
        Transform* t = FindDescendant(root, kPartNames[i]);
        if (!t && i == Body && root.childCount() > 0) t = &root.GetChild(0);
        // The current local transform becomes the rest pose. A part that was not found gets an
        // empty entry, which Apply skips.
        parts_[size_t(i)] = t ? Bound{t, t->localPosition(), t->localRotation(), t->localScale()} : Bound{};
    }
}

void Animator::SwitchTo(AnimationClip clip) {
    // ChooseClip asks for the same clip frame after frame, and this keeps it from restarting each
    // time. Pop is exempt, so a new trigger restarts it.
    if (clip == clip_ && clip != AnimationClip::Pop) return;
    previous_ = clip_;
    // The outgoing clip keeps its own clock, so it goes on moving while it fades out.
    previousTime_ = clipTime_;
    clip_ = clip;
    clipTime_ = 0.0f;
    // Without a blend time the fade starts out finished.
    blend_ = blendTime > 0.0f ? 0.0f : 1.0f;
}

void Animator::ChooseClip() {
    const bool walking = GetBool(walkBool);
    if (Consume(popTrigger)) {
        // A pop triggered during a pop keeps the earlier return clip. Storing Pop itself would
        // make Pop return to Pop.
        afterPop_ = clip_ == AnimationClip::Pop ? afterPop_ : clip_;
        SwitchTo(AnimationClip::Pop);
        return;
    }
    if (clip_ == AnimationClip::Pop) {
        // The rules below wait until the pop is over, so a dance trigger set meanwhile stays set.
        if (clipTime_ < kPopSeconds) return;
        // Restoring the clip lets an interrupted Dance carry on. The remaining rules still run in
        // this call, so walking can replace it at once.
        SwitchTo(afterPop_);
    }
    if (Consume(danceTrigger)) {
        SwitchTo(AnimationClip::Dance);
        return;
    }
    if (clip_ == AnimationClip::Dance && !walking) return;
    // A speed equal to the threshold already runs. A speed never written reads as 0, which gives
    // Walk with the default threshold of 0.75.
    if (walking) SwitchTo(GetFloat(speedFloat) >= runThreshold ? AnimationClip::Run : AnimationClip::Walk);
    else SwitchTo(AnimationClip::Idle);
}

Animator::Poses Animator::Sample(AnimationClip clip, float t) const {
    // Parts a clip does not mention keep zero offsets and unit scale, which is their rest pose.
    Poses p{};
    // `phase` counts whole cycles, not radians: 0.25 puts the wave at its peak when t is 0.
    auto wave = [t](float hz, float phase = 0.0f) { return std::sin(kTwoPi * (hz * t + phase)); };
    switch (clip) {
        case AnimationClip::Idle:
            p[Body].offset.y = 0.02f * wave(0.5f);
            p[Body].scale = {1.0f, 1.0f + 0.015f * wave(0.5f, 0.25f), 1.0f};
            // Arms hang along -y; a negative z turn moves the left arm out, a positive the right.
            p[ArmL].euler.z = -4.0f - 2.0f * wave(0.5f);
            p[ArmR].euler.z = 4.0f + 2.0f * wave(0.5f);
            p[Head].euler.x = 2.0f * wave(0.25f);
            break;
        case AnimationClip::Walk:
        case AnimationClip::Run: {
            const bool run = clip == AnimationClip::Run;
            const float hz = run ? 2.4f : 1.6f, legs = run ? 50.0f : 30.0f, arms = run ? 45.0f : 25.0f;
            // The legs swing in opposition, and each arm swings against the leg on its own side.
            p[LegL].euler.x = legs * wave(hz);
            p[LegR].euler.x = -legs * wave(hz);
            p[ArmL].euler.x = -arms * wave(hz);
            p[ArmR].euler.x = arms * wave(hz);
            // The absolute value lifts the body twice per cycle, once for each leg's swing: 3.2
            // times a second at the walk's 1.6 Hz.
            p[Body].offset.y = (run ? 0.09f : 0.05f) * std::abs(wave(hz));
            p[Body].euler.x = run ? 10.0f : 3.0f;
            p[Body].euler.y = (run ? 6.0f : 4.0f) * wave(hz);
            break;
        }
        case AnimationClip::Dance:
            p[Body].offset.y = 0.12f * std::abs(wave(1.25f));
            p[Body].euler.y = 25.0f * wave(0.6f);
            p[Body].euler.z = 8.0f * wave(1.25f);
            p[ArmL].euler.z = -150.0f - 20.0f * wave(2.5f);
            // Half a cycle of phase negates the wave, so both arms turn the same way. With the
            // left arm's wave at 1 the angles are -170 and 130 degrees.
            p[ArmR].euler.z = 150.0f + 20.0f * wave(2.5f, 0.5f);
            // Cutting off the negative half makes the legs lift in turn: one rests while the other
            // moves.
            p[LegL].euler.x = 15.0f * std::max(0.0f, wave(1.25f));
            p[LegR].euler.x = 15.0f * std::max(0.0f, -wave(1.25f));
            p[Head].euler.z = 10.0f * wave(1.25f, 0.25f);
            break;
        case AnimationClip::Pop: {
            // Stretch up, squash, settle: one damped swing over the clip.
            const float u = std::min(t / kPopSeconds, 1.0f);
            // At u = 1/6 the sine is 1 and s is about 0.29, so height is 1.29 and width 0.85. At u
            // = 0.5 s is -0.175, a squash to 0.825. At u = 1 it is 0, so a pop that is fading out
            // holds the rest shape.
            const float s = 0.35f * std::sin(kTwoPi * 1.5f * u) * (1.0f - u);
            p[Body].scale = {1.0f - 0.5f * s, 1.0f + s, 1.0f - 0.5f * s};
            break;
        }
    }
    return p;
}

void Animator::Apply(const Poses& poses) {
    for (int i = 0; i < PartCount; ++i) {
        Bound& b = parts_[size_t(i)];
        Transform* t = b.transform.Get();
        if (!t) continue;
        const Pose& p = poses[size_t(i)];
        // Each value starts from the stored rest pose, not the current transform, so offsets do
        // not add up from frame to frame.
        t->SetLocalPosition(b.position + p.offset);
        t->SetLocalRotation(b.rotation * Transform::EulerToQuat(p.euler));
        t->SetLocalScale(b.scale * p.scale);
    }
}

const FieldTable& Animator::Fields() {
    using F = FieldsOf<Animator>;
    static const FieldTable table = F::Table({
        F::Member<&Animator::walkBool>("walkBool"),
        F::Member<&Animator::speedFloat>("speedFloat"),
        F::Member<&Animator::danceTrigger>("danceTrigger"),
        F::Member<&Animator::popTrigger>("popTrigger"),
        F::Member<&Animator::runThreshold>("runThreshold"),
        F::Member<&Animator::speed>("speed"),
        F::Member<&Animator::blendTime>("blendTime"),
    });
    return table;
}

void Animator::Update() { Advance(Time::Get().deltaTime()); }

void Animator::Advance(float dt) {
    if (!bound_) BindParts();
    // The playback rate scales the fade as well as the clips.
    dt *= speed;
    clipTime_ += dt;
    previousTime_ += dt;
    // Runs after the clocks move, so the end of a pop is judged with this frame's time, and a clip
    // chosen here is first sampled at 0.
    ChooseClip();
    // With a blend time of 0.15, a scaled step of 0.03 adds 0.2. Setting the blend time to 0
    // during a fade ends it at once.
    if (blend_ < 1.0f) blend_ = std::min(1.0f, blend_ + (blendTime > 0.0f ? dt / blendTime : 1.0f));
    Poses now = Sample(clip_, clipTime_);
    if (blend_ < 1.0f) {
        const Poses before = Sample(previous_, previousTime_);
        for (size_t i = 0; i < now.size(); ++i) {
            now[i].offset = glm::mix(before[i].offset, now[i].offset, blend_);
            // Angles are mixed as degrees per axis, and Apply turns the result into a quaternion.
            now[i].euler = glm::mix(before[i].euler, now[i].euler, blend_);
            now[i].scale = glm::mix(before[i].scale, now[i].scale, blend_);
        }
    }
    Apply(now);
}

}  // namespace engine
