#include "engine/tween/Tweens.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include <cmath>

namespace engine {

namespace {

// Accessors of Transform properties: each holds the transform's pointer, which the runner only
// follows while the transform's handle is live.
struct WorldY {
    Transform* t;
    void Read(glm::vec4& out) const { out = PackTweenValue(t->position().y); }
    void Write(const glm::vec4& v) {
        glm::vec3 p = t->position();
        // A single float travels in the vec4's x, whichever axis it drives.
        p.y = v.x;
        t->SetPosition(p);
    }
};

struct LocalScale {
    Transform* t;
    void Read(glm::vec4& out) const { out = PackTweenValue(t->localScale()); }
    void Write(const glm::vec4& v) { t->SetLocalScale(glm::vec3(v)); }
};

struct ScaleAxis {
    Transform* t;
    int axis;
    void Read(glm::vec4& out) const { out = PackTweenValue(t->localScale()[axis]); }
    void Write(const glm::vec4& v) {
        glm::vec3 s = t->localScale();
        s[axis] = v.x;
        t->SetLocalScale(s);
    }
};

// Turns towards a point: the point is stored as the end value and becomes, when the tween
// begins, the rotation Transform::LookAt would give from where the transform is then (same axes:
// forward = +z; a point on the transform itself keeps the current rotation).
struct LookAt {
    Transform* t;
    glm::vec3 up;
    void Read(glm::vec4& out) const { out = PackTweenValue(t->rotation()); }
    void Write(const glm::vec4& v) { t->SetRotation(glm::normalize(UnpackTweenRotation(v))); }
    void Aim(glm::vec4& end) const {
        glm::vec3 f = glm::vec3(end) - t->position();
        // The squared distance is compared, so this catches points within about 1e-6 units, where
        // normalizing would divide by a length near zero.
        if (glm::dot(f, f) < 1e-12f) {
            end = PackTweenValue(t->rotation());
            return;
        }
        f = glm::normalize(f);
        glm::vec3 r = glm::cross(up, f);
        // A direction parallel to the hint gives a zero cross product, which has no direction to
        // normalize. With up and f both (0, 1, 0), the z axis gives r = (-1, 0, 0) instead.
        if (glm::dot(r, r) < 1e-12f) r = glm::cross(glm::vec3(0, 0, 1), f);  // looking straight up/down
        r = glm::normalize(r);
        // The columns are right, up and forward. f and r are perpendicular unit vectors, so their
        // cross product needs no normalizing and the matrix is a pure rotation, as quat_cast
        // requires.
        end = PackTweenValue(glm::quat_cast(glm::mat3(r, glm::cross(f, r), f)));
    }
};

template <class S>
TweenHandle StartOn(Transform& t, TweenValueKind kind, const glm::vec4& end, float seconds, S state) {
    TweenRunner* runner = TweenRunner::Current();
    if (!runner) return {};
    return runner->Start(&t, kind, end, seconds, TweenAccessor::Of(std::move(state)));
}

}  // namespace

TweenHandle TweenPositionY(Transform& t, float y, float seconds) {
    return StartOn(t, TweenValueKind::Float, PackTweenValue(y), seconds, WorldY{&t});
}

// The explicit vec3 selects the other overload, so 1.5 becomes (1.5, 1.5, 1.5).
TweenHandle TweenScale(Transform& t, float to, float seconds) { return TweenScale(t, glm::vec3(to), seconds); }

TweenHandle TweenScale(Transform& t, const glm::vec3& to, float seconds) {
    return StartOn(t, TweenValueKind::Vector3, PackTweenValue(to), seconds, LocalScale{&t});
}

TweenHandle TweenScaleAxis(Transform& t, Axis axis, float to, float seconds) {
    // The enumerators X, Y, Z convert to 0, 1, 2, the component indices of a glm vector, so their
    // order matters.
    return StartOn(t, TweenValueKind::Float, PackTweenValue(to), seconds, ScaleAxis{&t, int(axis)});
}

TweenHandle TweenLookAt(Transform& t, const glm::vec3& point, float seconds, const glm::vec3& worldUp) {
    // The packed end is a point here although the kind says Rotation, so Aim has to replace it
    // before anything is written.
    return StartOn(t, TweenValueKind::Rotation, PackTweenValue(point), seconds, LookAt{&t, worldUp});
}

TweenChain StartTweenChain(const Object* target) {
    TweenRunner* runner = TweenRunner::Current();
    return runner ? runner->StartChain(target) : TweenChain{};
}

size_t CancelTweens(const Object& target) {
    // With no runner there can be no tweens to end, so none is made and the count is 0.
    TweenRunner* runner = TweenRunner::Find();
    return runner ? runner->Cancel(target) : 0;
}

size_t FinishTweens(const Object& target) {
    TweenRunner* runner = TweenRunner::Find();
    return runner ? runner->Finish(target) : 0;
}

}  // namespace engine
