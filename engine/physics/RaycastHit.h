#pragma once
// RaycastHit: the closest hit of a ray cast. The pointers are valid until objects are destroyed.

#include <glm/vec3.hpp>

namespace engine {

class Body;
class Collider;
class GameObject;
class Transform;

struct RaycastHit {
    glm::vec3 point{0.0f};   ///< where the ray meets the surface, world space
    glm::vec3 normal{0.0f};  ///< surface normal there, facing the ray's origin
    float distance = 0.0f;   ///< from the ray's origin to `point`
    Collider* collider = nullptr;
    Body* body = nullptr;    ///< the body the collider is attached to, or null

    /// The body's transform when the collider has one, else the collider's own.
    Transform& transform() const;
    GameObject& gameObject() const;  ///< the collider's object
};

}  // namespace engine
