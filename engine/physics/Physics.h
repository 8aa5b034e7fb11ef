#pragma once
// Physics: queries and settings of the running engine's physics world. Every call works before
// any collider exists (the world is made on first use) and returns "nothing" without an engine.

#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace engine {

class Collider;

/// Whether a query meets trigger colliders; UseGlobal follows Physics::queriesHitTriggers().
enum class QueryTriggers { UseGlobal, Ignore, Collide };

struct Physics {
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// The closest collider along the ray on a layer in `layerMask`, or nothing. `direction` need
    /// not be unit length; an infinite `maxDistance` reaches past every collider. Rays starting
    /// inside a collider do not hit it. Non-finite or zero rays are refused with an error.
    /// Cost: a nearest-first walk of the broadphase trees plus one exact test per collider whose
    /// bounds the ray enters before the closest hit (about a microsecond among 10,000 boxes).
    static std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                             float maxDistance = kInfinity, uint32_t layerMask = kAllLayers,
                                             QueryTriggers triggers = QueryTriggers::UseGlobal);
    /// Colliders overlapping the sphere, appended to `out` (cleared first); returns how many.
    static int OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out,
                             uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::UseGlobal);

    /// Layers 0..31 all meet by default. Ignoring a pair stops contacts and trigger callbacks
    /// between them from the next step (current trigger overlaps then end with exit callbacks).
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);

    /// World gravity, metres per second squared; default (0, -9.81, 0).
    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& g);
    /// Whether queries meet triggers by default (true).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
};

}  // namespace engine
