#pragma once
// A tiny physics scene for the physics tests: one fixed step per frame (50 frames a second),
// builders in the domain's words and a recorder of callbacks in the order they arrive.

#include "engine/physics/Body.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "support/Headless.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace physics_test {

using namespace engine;

/// Writes "Self enter Other", "Self exit Other", "Self hit Other" lines into a shared log.
class Recorder : public Component {
public:
    std::vector<std::string>* log = nullptr;
    bool recordHits = false;  ///< mover hits are many (the ground every frame): off by default

protected:
    void OnTriggerEnter(Collider& other) override { Write("enter", other.gameObject().name); }
    void OnTriggerExit(Collider& other) override { Write("exit", other.gameObject().name); }
    void OnControllerColliderHit(const ControllerColliderHit& hit) override {
        if (recordHits) Write("hit", hit.gameObject().name);
    }

private:
    void Write(const char* what, const std::string& other) {
        if (log) log->push_back(gameObject().name + " " + what + " " + other);
    }
};

class PhysicsFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;

    PhysicsFixture() {
        e.time().SetTargetFrameRate(50);
        e.log().echoProblems = false;
        logListener = e.log().AddListener([this](LogLevel level, std::string_view text) {
            if (level != LogLevel::Info) problems.emplace_back(text);
        });
    }
    ~PhysicsFixture() override { e.log().RemoveListener(logListener); }

    PhysicsWorld& physics() { return PhysicsWorld::Get(); }

    GameObject& Object(const std::string& name, const glm::vec3& position, bool record = true) {
        GameObject& o = GameObject::Create(name);
        o.transform().SetPosition(position);
        if (record) o.AddComponent<Recorder>().log = &events;
        return o;
    }
    BoxCollider& Box(const std::string& name, const glm::vec3& position, const glm::vec3& size = glm::vec3(1.0f),
                     bool trigger = false) {
        auto& box = Object(name, position).AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetIsTrigger(trigger);
        return box;
    }
    /// A static floor whose top is at y = 0.
    BoxCollider& Floor() { return Box("Floor", {0, -0.5f, 0}, {100, 1, 100}); }
    Body& Ball(const std::string& name, const glm::vec3& position, float radius = 0.4f, bool trigger = false) {
        GameObject& o = Object(name, position);
        auto& s = o.AddComponent<SphereCollider>();
        s.SetRadius(radius);
        s.SetIsTrigger(trigger);
        return o.AddComponent<Body>();
    }
    /// A mover 2 m tall, radius 0.4, standing on y = `feet`.
    CharacterMover& Walker(const std::string& name, const glm::vec3& feet) {
        GameObject& o = Object(name, feet + glm::vec3(0, 1.0f + 0.011f, 0));
        auto& m = o.AddComponent<CharacterMover>();
        m.SetRadius(0.4f);
        m.SetHeight(2.0f);
        return m;
    }
    void Frames(int n) { StepFrames(e, n); }

    Engine e;
    std::vector<std::string> events;
    std::vector<std::string> problems;
    int logListener = 0;
};

/// Calls a function every Update (drives movers and kinematic objects from game code).
class Driver : public Component {
public:
    std::function<void()> tick;

protected:
    void Update() override {
        if (tick) tick();
    }
};

}  // namespace physics_test
