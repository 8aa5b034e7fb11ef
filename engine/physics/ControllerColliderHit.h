#pragma once
// ControllerColliderHit: what a CharacterMover touched while it moved, handed to
// OnControllerColliderHit of every live component on the mover's object in the next physics phase.
// The pointers are checked when the callback is made and valid for its duration.

#include <glm/vec3.hpp>

namespace engine {

class CharacterMover;
class Collider;
class GameObject;
class Transform;

struct ControllerColliderHit {
    CharacterMover* controller = nullptr;
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};          ///< contact point, world space
    glm::vec3 normal{0.0f};         ///< surface normal at the point, facing the mover
    glm::vec3 moveDirection{0.0f};  ///< unit direction of the move that made the contact
    float moveLength = 0.0f;        ///< length of that move, metres

    GameObject& gameObject() const;  ///< the touched collider's object
    Transform& transform() const;
};

}  // namespace engine
