#pragma once
// Animator: a parameter store (bool, float, trigger) that drives procedural animation clips on
// the parts of a character: the descendants named "Body", "Head", "ArmL", "ArmR", "LegL" and
// "LegR" (a missing part is skipped; without "Body" the first child stands in for it).
//
// Clip choice, evaluated every frame in this order:
//   1. the `popTrigger` trigger plays Pop once (a squash-and-stretch of the body), then returns
//   2. the `danceTrigger` trigger switches to Dance, which lasts until the walk bool turns true
//   3. the `walkBool` bool gives Walk, or Run when the `speedFloat` float is >= runThreshold
//   4. otherwise Idle
// Triggers stay set until a rule consumes them (or ResetTrigger). Parameters are made on first
// write; reading one never written gives false / 0. Writing a parameter as another type than it
// was made with is refused with a warning naming it. Clips cross-fade over `blendTime`.
//
// Each part is posed as its rest pose (taken the first time the animator runs) plus the clip's
// offsets, so other code must not move the parts while an animator drives them.

#include "engine/content/FieldTable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <array>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace engine {

class Transform;

enum class AnimationClip : unsigned char { Idle, Walk, Run, Dance, Pop };
enum class AnimatorParameterType : unsigned char { Bool, Float, Trigger };

class Animator : public Component {
public:
    // ---- parameters ----
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;

    // ---- clip rules ----
    std::string walkBool = "isWalking";
    std::string speedFloat = "walkingSpeed";
    std::string danceTrigger = "dance";
    std::string popTrigger = "pop";
    float runThreshold = 0.75f;
    float speed = 1.0f;       // playback rate
    float blendTime = 0.15f;  // seconds of cross-fade between clips

    AnimationClip currentClip() const { return clip_; }
    /// Advances by `dt` seconds and poses the parts (Update calls it with the frame time).
    void Advance(float dt);

    static const FieldTable& Fields();

protected:
    void Update() override;

private:
    struct Parameter {
        std::string name;
        AnimatorParameterType type;
        float value;  // bools and triggers as 0/1
    };
    struct Pose {
        glm::vec3 offset{0.0f};  // local position offset
        glm::vec3 euler{0.0f};   // local rotation offset, degrees
        glm::vec3 scale{1.0f};   // local scale multiplier
    };
    enum Part { Body, Head, ArmL, ArmR, LegL, LegR, PartCount };
    using Poses = std::array<Pose, PartCount>;
    struct Bound {
        Ref<Transform> transform;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };

    const Parameter* Find(const std::string& name) const;
    Parameter* Write(const std::string& name, AnimatorParameterType type);
    bool Consume(const std::string& trigger);
    void BindParts();
    void ChooseClip();
    void SwitchTo(AnimationClip clip);
    Poses Sample(AnimationClip clip, float t) const;
    void Apply(const Poses& poses);

    std::vector<Parameter> parameters_;
    std::array<Bound, PartCount> parts_;
    bool bound_ = false;
    AnimationClip clip_ = AnimationClip::Idle;
    AnimationClip previous_ = AnimationClip::Idle;
    AnimationClip afterPop_ = AnimationClip::Idle;
    float clipTime_ = 0.0f;
    float previousTime_ = 0.0f;
    float blend_ = 1.0f;  // 0 = all previous clip, 1 = all current
};

}  // namespace engine
