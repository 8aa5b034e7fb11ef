/*
 * Places a camera rig at its target. Init finds the three nested transforms (root, pitch, camera
 * holder) and, in first person, resets them to a fixed eye position. FollowTarget then moves only
 * the root, and the children follow it.
 */
#include "demo/GameCamera.h"

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"

namespace Vorrel::Demo {

engine::Ref<GameCamera> GameCamera::Instance;

namespace {
constexpr glm::vec3 kFirstPersonOffset{0.0f, 2.0f, 0.0f};
constexpr glm::vec3 kFirstPersonEye{0.0f, 0.0f, 0.23f};  // camera holder, ahead of the root
// glm's quaternion constructor takes w first, so this is no rotation.
const glm::quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

// Accepts null, so the lookups in Init can be chained when a level is missing.
engine::Transform* FirstChild(engine::Transform* t) { return t && t->childCount() > 0 ? &t->GetChild(0) : nullptr; }
}  // namespace

const engine::FieldTable& GameCamera::Fields() {
    using F = engine::FieldsOf<GameCamera>;
    static const engine::FieldTable table = F::Table({
        F::Member<&GameCamera::defaultPositionOffset>("defaultPositionOffset"),
        F::Member<&GameCamera::gameSettings>("gameSettings"),
    });
    return table;
}

void GameCamera::Awake() {
    Instance = this;
    Init();
}

void GameCamera::Init() {
    hor = &transform();
    vert = FirstChild(hor.Get());
    parent = FirstChild(vert.Get());
    if (!parent)
        engine::Log::Error("object \"" + gameObject().name +
                           "\": GameCamera needs a child (pitch) with a child (camera holder); the rig moves only its root");
    if (!FirstPerson()) return;
    if (vert) vert->SetLocalPosition(glm::vec3(0.0f));
    hor->SetLocalPosition(glm::vec3(0.0f));
    if (parent) parent->SetLocalRotation(kIdentity);
    if (vert) vert->SetLocalRotation(kIdentity);
    hor->SetLocalRotation(kIdentity);
    // Replaces the offset loaded from the fields: a target at (1, 0, 5) then puts the root at (1,
    // 2, 5).
    defaultPositionOffset = kFirstPersonOffset;
    if (parent) parent->SetLocalPosition(kFirstPersonEye);
}

void GameCamera::FollowTarget() {
    engine::Transform* t = target.Get();
    if (!t) return;
    engine::Transform& root = transform();
    root.SetPosition(t->position() + defaultPositionOffset);
    // Outside first person the root keeps its own rotation and only its position follows.
    if (FirstPerson()) root.SetRotation(t->rotation());
}

}  // namespace Vorrel::Demo
