/*
 * Forwards static calls to the engine's PhysicsWorld, which Get makes on first use. Each call
 * tests Engine::Instance first, since Get asserts on it; without an engine, queries find nothing,
 * setters do nothing and getters answer with defaults.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

std::optional<RaycastHit> Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                           uint32_t layerMask, QueryTriggers triggers) {
    if (!Engine::Instance) return std::nullopt;
    return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, triggers);
}

int Physics::OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out, uint32_t layerMask,
                           QueryTriggers triggers) {
    // Cleared before the engine test, so old results never remain in `out`.
    out.clear();
    if (!Engine::Instance) return 0;
    return PhysicsWorld::Get().OverlapSphere(center, radius, out, layerMask, triggers);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (Engine::Instance) PhysicsWorld::Get().IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    // Without an engine no pair counts as ignored.
    return Engine::Instance && !PhysicsWorld::Get().LayersCollide(a, b);
}

glm::vec3 Physics::gravity() { return Engine::Instance ? PhysicsWorld::Get().gravity() : glm::vec3(0.0f, -9.81f, 0.0f); }

void Physics::SetGravity(const glm::vec3& g) {
    if (Engine::Instance) PhysicsWorld::Get().SetGravity(g);
}

// Without an engine the answer is the default, true.
bool Physics::queriesHitTriggers() { return !Engine::Instance || PhysicsWorld::Get().queriesHitTriggers; }

void Physics::SetQueriesHitTriggers(bool hit) {
    if (Engine::Instance) PhysicsWorld::Get().queriesHitTriggers = hit;
}

}  // namespace engine
