#pragma once
// CharacterMover: an upright capsule moved by code, not by forces. Each move sweeps the capsule
// through the world (triggers aside), stops a skin's width short of what it meets, slides along
// it, climbs steps up to `stepOffset` high while on the ground, and reports every collider it
// touched to OnControllerColliderHit on its object's components in the next physics phase.
// Its own capsule is a collider: it enters triggers as it moves (through the physics step).
// The mover ignores its object's scale; `center` places the capsule in local space. It is never
// a trigger, and it moves itself: a Body on the same object is not supported.

#include "engine/physics/Collider.h"

#include <cstdint>

namespace engine {

/// Which sides of the capsule touched something during the last move.
enum CollisionFlags : uint8_t { CollisionNone = 0, CollidedSides = 1, CollidedAbove = 2, CollidedBelow = 4 };

class CharacterMover final : public Collider {
public:
    CharacterMover() = default;
    CharacterMover(const CharacterMover&) = default;

    float radius() const { return radius_; }
    void SetRadius(float radius);
    /// Full height, caps included (at least 2 * radius).
    float height() const { return height_; }
    void SetHeight(float height);
    /// Tallest ledge the mover climbs while grounded, metres.
    float stepOffset = 0.3f;
    /// Steepest ground, in degrees from horizontal, that counts as ground.
    float slopeLimit = 45.0f;
    /// Gap kept between the capsule and what it touches, metres.
    float skinWidth = 0.01f;

    /// Moves with `speed` (metres per second) for this frame's game time: the vertical part is
    /// ignored, gravity accumulates while airborne. Returns isGrounded. Non-finite speeds are
    /// refused with an error. Does nothing while the mover is not in physics.
    bool SimpleMove(const glm::vec3& speed);
    /// Moves by `motion` (metres) at once, sliding and climbing as above; no gravity added.
    CollisionFlags Move(const glm::vec3& motion);

    /// The last move ended standing on ground.
    bool isGrounded() const { return (flags_ & CollidedBelow) != 0; }
    CollisionFlags collisionFlags() const { return CollisionFlags(flags_); }
    /// Displacement of the last SimpleMove divided by its game time, metres per second.
    const glm::vec3& velocity() const { return velocity_; }

    /// Content fields: radius, height, stepOffset, slopeLimit, skinWidth, and the Collider's.
    static const FieldTable& Fields();

protected:
    void Validate() override;
    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const override;
    void OnDisable() override;

private:
    struct Contacts;
    struct Advanced {
        float moved = 0.0f;
        bool blocked = false;
        glm::vec3 normal{0.0f};
    };
    /// Moves `pos` along unit `dir` by up to `distance`, stopping skinWidth short of a surface.
    Advanced Advance(glm::vec3& pos, const glm::vec3& dir, float distance, Contacts& contacts, uint8_t& flags) const;
    void Slide(glm::vec3& pos, const glm::vec3& delta, Contacts& contacts, uint8_t& flags) const;
    void Descend(glm::vec3& pos, float distance, Contacts& contacts, uint8_t& flags) const;
    /// One try at a move; `step` is the height climbed first (and given back on the way down).
    void Try(glm::vec3& pos, const glm::vec3& motion, float step, Contacts& contacts, uint8_t& flags,
             bool& blockedAcross) const;
    bool IsGround(const glm::vec3& point, const glm::vec3& normal) const;

    float radius_ = 0.5f;
    float height_ = 2.0f;
    float verticalSpeed_ = 0.0f;
    glm::vec3 velocity_{0.0f};
    uint8_t flags_ = CollisionNone;
};

}  // namespace engine
