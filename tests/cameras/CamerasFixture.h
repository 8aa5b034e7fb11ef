#pragma once
// Camera rigs for the camera tests: a root with a pitch child holding a camera holder, as the
// demo and runner rigs are authored.

#include "core/CoreFixture.h"
#include "core/GameSettings.h"
#include "engine/scene/GameObject.h"

struct Rig {
    engine::GameObject* root = nullptr;
    engine::Transform* pitch = nullptr;
    engine::Transform* holder = nullptr;
    engine::Transform* camera = nullptr;
};

/// Root "Rig" at `position`, child "Pitch" (local (0, 1, 0), pitched 30 degrees), grandchild
/// "Holder" (local (0, 0, -4)) with a "Camera" child; inactive so components can be set up first.
inline Rig MakeRig(const glm::vec3& position = {0, 0, 0}) {
    Rig r;
    r.root = &engine::GameObject::Create("Rig");
    r.root->SetActive(false);
    r.root->transform().SetPosition(position);
    r.pitch = &engine::GameObject::Create("Pitch", &r.root->transform()).transform();
    r.pitch->SetLocalPosition({0, 1, 0});
    r.pitch->SetLocalEulerAngles({30, 0, 0});
    r.holder = &engine::GameObject::Create("Holder", r.pitch).transform();
    r.holder->SetLocalPosition({0, 0, -4});
    r.camera = &engine::GameObject::Create("Camera", r.holder).transform();
    return r;
}

inline void ExpectNear(const glm::vec3& a, const glm::vec3& b, const char* what, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}
