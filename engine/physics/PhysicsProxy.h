#pragma once
// Internal to engine/physics (not part of the API): the Bullet state behind a collider or a body,
// owned by the component and wired by PhysicsWorld.

#include <btBulletDynamicsCommon.h>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>

namespace engine {

class Body;
class Collider;
class Component;
class GameObject;
struct BodyProxy;

/// How a collider's Bullet object is moved.
enum class ProxyRole : uint8_t {
    Static,     ///< own object in the static tree; teleported when its Transform moves
    Follower,   ///< own object, moved with a body or mover it belongs to
    Mover,      ///< a CharacterMover's capsule
    BodyShape,  ///< the shape of a Body's rigid body (no object of its own)
};

struct ColliderProxy {
    static constexpr uint32_t kNoSlot = UINT32_MAX;

    Collider* collider = nullptr;
    GameObject* object = nullptr;
    const Component* mover = nullptr;  ///< the body or mover this collider moves with, if any
    Body* attached = nullptr;          ///< the body it moves with, if any
    uint32_t serial = 0;               ///< unique per registration: keys overlaps
    uint32_t movingSlot = kNoSlot;     ///< index in PhysicsWorld::moving_
    ProxyRole role = ProxyRole::Static;
    int layer = 0;
    bool trigger = false;
    bool moves = false;    ///< moved by a body or mover: may raise trigger callbacks with statics
    bool dynamic = false;  ///< the shape of a dynamic body
    bool poseWarned = false;
    glm::vec3 scale{1.0f};  ///< the world scale the shape was made for

    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCompoundShape> offset;  ///< wraps `shape` when a body's collider has a center
    std::unique_ptr<btCollisionObject> own;   ///< own object (all roles but BodyShape)
    btCollisionObject* bt = nullptr;          ///< `own`, or the body's rigid body
    BodyProxy* body = nullptr;                ///< the body whose shape this is (BodyShape)
};

struct BodyProxy {
    static constexpr uint32_t kNoSlot = UINT32_MAX;

    Body* body = nullptr;
    std::unique_ptr<btRigidBody> rb;
    btEmptyShape empty;  ///< the shape of a body without a collider
    ColliderProxy* primary = nullptr;
    uint32_t slot = kNoSlot;  ///< index in PhysicsWorld::bodies_
    bool inWorld = false;
    bool poseWarned = false;
    bool written = false;  ///< the Transform holds the pose written after the last step
    bool swept = false;    ///< `sweptFrom` holds the shape's pose at the end of the last step
    btTransform sweptFrom = btTransform::getIdentity();
    glm::vec3 writtenPosition{0.0f};
    glm::quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

}  // namespace engine
