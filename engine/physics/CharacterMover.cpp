#include "engine/physics/CharacterMover.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/content/FieldTable.h"
#include "engine/physics/PhysicsProxy.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

const FieldTable& CharacterMover::Fields() {
    using F = FieldsOf<CharacterMover>;
    static const FieldTable table = F::Table<Collider>(&Collider::Fields, {
        F::Member<&CharacterMover::radius_>("radius"),
        F::Member<&CharacterMover::height_>("height"),
        F::Member<&CharacterMover::stepOffset>("stepOffset"),
        F::Member<&CharacterMover::slopeLimit>("slopeLimit"),
        F::Member<&CharacterMover::skinWidth>("skinWidth"),
    });
    return table;
}

void CharacterMover::Validate() {
    radius_ = ClampSize(radius_, "radius");
    height_ = ClampSize(height_, "height");
    skinWidth = ClampSize(skinWidth, "skinWidth");
    if (!(stepOffset >= 0.0f)) stepOffset = 0.0f;
}


namespace {
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
constexpr float kDegToRad = 0.01745329251994329577f;
constexpr int kMaxSlides = 3;
constexpr int kMaxContacts = 6;
}  // namespace

// What one move touched, one entry per collider (the first contact with it).
struct CharacterMover::Contacts {
    PhysicsWorld::SweepResult hits[kMaxContacts];
    int count = 0;
    float groundY = 0.0f;  // height of the last ground contact
    void Add(const PhysicsWorld::SweepResult& r) {
        for (int i = 0; i < count; ++i)
            if (hits[i].collider == r.collider) return;
        if (count < kMaxContacts) hits[count++] = r;
    }
};

void CharacterMover::SetRadius(float radius) {
    radius_ = ClampSize(radius, "radius");
    ShapeChanged();
}

void CharacterMover::SetHeight(float height) {
    height_ = ClampSize(height, "height");
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CharacterMover::MakeShape(const glm::vec3& /*scale*/) const {
    return MakeCapsuleShape(1, radius_, std::max(height_, 2.0f * radius_));
}

void CharacterMover::OnDisable() {
    Collider::OnDisable();
    verticalSpeed_ = 0.0f;
    velocity_ = glm::vec3(0.0f);
    flags_ = CollisionNone;
}

bool CharacterMover::SimpleMove(const glm::vec3& speed) {
    if (!inPhysics()) return false;
    if (!Finite(speed)) {
        Log::Error("CharacterMover on \"" + gameObject().name + "\": speed is not finite; not moved");
        return isGrounded();
    }
    const float dt = Time::Get().deltaTime();
    if (dt <= 0.0f) return isGrounded();
    if (isGrounded()) verticalSpeed_ = 0.0f;
    verticalSpeed_ += PhysicsWorld::Get().gravity().y * dt;
    glm::vec3 before = transform().position();
    Move({speed.x * dt, verticalSpeed_ * dt, speed.z * dt});
    if (isGrounded() || ((flags_ & CollidedAbove) && verticalSpeed_ > 0.0f)) verticalSpeed_ = 0.0f;
    velocity_ = (transform().position() - before) / dt;
    return isGrounded();
}

// One move: up (the rising part), across (sliding along what blocks the way), then down (the
// falling part, sliding off edges). When something blocks the way across while the mover walks
// on the ground, the move is tried again from the start climbing stepOffset first and giving it
// back on the way down; the climb is kept only if it ends on ground no higher than a step.
CollisionFlags CharacterMover::Move(const glm::vec3& motion) {
    if (!inPhysics()) return CollisionNone;
    if (!Finite(motion)) {
        Log::Error("CharacterMover on \"" + gameObject().name + "\": motion is not finite; not moved");
        return collisionFlags();
    }
    Transform& t = transform();
    const glm::vec3 offset = t.rotation() * center();
    const glm::vec3 start = t.position() + offset;
    glm::vec3 pos = start;
    Contacts contacts;
    uint8_t flags = CollisionNone;
    const bool canStep = isGrounded() && stepOffset > 0.0f && glm::length(glm::vec2(motion.x, motion.z)) > 1e-6f;
    bool blockedAcross = false;
    Try(pos, motion, 0.0f, contacts, flags, blockedAcross);
    if (canStep && blockedAcross) {
        glm::vec3 stepPos = start;
        Contacts stepContacts;
        uint8_t stepFlags = CollisionNone;
        bool stepBlocked = false;
        Try(stepPos, motion, stepOffset, stepContacts, stepFlags, stepBlocked);
        const float feet = start.y - 0.5f * std::max(height_, 2.0f * radius_);
        bool climbs = (stepFlags & CollidedBelow) && stepContacts.groundY - feet <= stepOffset + skinWidth;
        // Keep the climb only if it got further along the way than walking into the obstacle.
        glm::vec2 along(motion.x, motion.z);
        float gainStep = glm::dot(glm::vec2(stepPos.x - start.x, stepPos.z - start.z), along);
        float gainFlat = glm::dot(glm::vec2(pos.x - start.x, pos.z - start.z), along);
        if (climbs && gainStep > gainFlat + 1e-6f) {
            pos = stepPos;
            contacts = stepContacts;
            flags = stepFlags;
        }
    }

    flags_ = flags;
    t.SetPosition(pos - offset);
    PhysicsWorld& w = PhysicsWorld::Get();
    w.SyncCollider(*this);
    float length = glm::length(motion);
    glm::vec3 dir = length > 0.0f ? motion / length : glm::vec3(0.0f);
    for (int i = 0; i < contacts.count; ++i) {
        const auto& h = contacts.hits[i];
        w.QueueHit({this, h.collider, h.point, h.normal, dir, length});
    }
    return collisionFlags();
}

void CharacterMover::Try(glm::vec3& pos, const glm::vec3& motion, float step, Contacts& contacts, uint8_t& flags,
                         bool& blockedAcross) const {
    const float rise = std::max(motion.y, 0.0f);
    const float fall = std::max(-motion.y, 0.0f);
    float climbed = 0.0f;
    if (rise + step > 0.0f) {
        float up = Advance(pos, {0, 1, 0}, rise + step, contacts, flags).moved;
        climbed = std::max(up - rise, 0.0f);
    }
    uint8_t acrossFlags = CollisionNone;
    Slide(pos, {motion.x, 0.0f, motion.z}, contacts, acrossFlags);
    blockedAcross = acrossFlags != CollisionNone;
    flags |= acrossFlags;
    if (climbed + fall > 0.0f) Descend(pos, climbed + fall, contacts, flags);
}

CharacterMover::Advanced CharacterMover::Advance(glm::vec3& pos, const glm::vec3& dir, float distance,
                                                 Contacts& contacts, uint8_t& flags) const {
    // The sweep reaches a skin further than the move, so a mover resting a skin above the
    // ground still finds it.
    auto hit = PhysicsWorld::Get().SweepMover(*this, pos, dir, distance + skinWidth);
    if (!hit) {
        pos += dir * distance;
        return {distance, false, glm::vec3(0.0f)};
    }
    float moved = std::clamp(hit->distance - skinWidth, 0.0f, distance);
    pos += dir * moved;
    contacts.Add(*hit);
    if (dir.y < -0.5f && IsGround(hit->point, hit->normal)) {
        flags |= CollidedBelow;
        contacts.groundY = hit->point.y;
    } else if (hit->normal.y <= -0.7f) flags |= CollidedAbove;
    else flags |= CollidedSides;
    return {moved, true, hit->normal};
}

// Ground is a surface no steeper than the slope limit. A capsule resting on an edge meets it
// with a slanted contact normal, so the surface just beyond the contact is probed with a ray.
bool CharacterMover::IsGround(const glm::vec3& point, const glm::vec3& normal) const {
    const float groundCos = std::cos(slopeLimit * kDegToRad);
    if (normal.y >= groundCos - 1e-4f) return true;
    if (normal.y < 0.5f) return false;  // far round the cap: the side of a ledge, not its top
    glm::vec3 across(normal.x, 0.0f, normal.z);
    float l = glm::length(across);
    if (l < 1e-6f) return false;
    PhysicsWorld& w = PhysicsWorld::Get();
    glm::vec3 probe = point - across / l * 0.02f + glm::vec3(0.0f, 0.05f, 0.0f);
    auto under = w.Raycast(probe, {0, -1, 0}, 0.1f, w.CollisionMask(gameObject().layer()), QueryTriggers::Ignore);
    return under && under->normal.y >= groundCos - 1e-4f;
}

void CharacterMover::Descend(glm::vec3& pos, float distance, Contacts& contacts, uint8_t& flags) const {
    glm::vec3 remaining(0.0f, -distance, 0.0f);
    for (int i = 0; i < kMaxSlides; ++i) {
        float d = glm::length(remaining);
        if (d < 1e-6f) return;
        glm::vec3 dir = remaining / d;
        uint8_t hitFlags = CollisionNone;
        Advanced a = Advance(pos, dir, d, contacts, hitFlags);
        flags |= hitFlags;
        if (!a.blocked || (hitFlags & CollidedBelow)) return;
        // Slide off what is not ground, as long as the slide still goes down.
        glm::vec3 rest = dir * (d - a.moved);
        remaining = rest - a.normal * glm::dot(rest, a.normal);
        if (remaining.y > -1e-6f) return;
    }
}

void CharacterMover::Slide(glm::vec3& pos, const glm::vec3& delta, Contacts& contacts, uint8_t& flags) const {
    glm::vec3 remaining = delta;
    for (int i = 0; i < kMaxSlides; ++i) {
        float distance = glm::length(remaining);
        if (distance < 1e-6f) return;
        glm::vec3 dir = remaining / distance;
        uint8_t hitFlags = CollisionNone;
        Advanced a = Advance(pos, dir, distance, contacts, hitFlags);
        flags |= hitFlags & ~CollidedBelow;  // ground met sideways is not standing on it
        if (!a.blocked) return;
        // Keep the part of the rest of the move that runs along the wall, horizontally.
        glm::vec3 rest = dir * (distance - a.moved);
        glm::vec3 n(a.normal.x, 0.0f, a.normal.z);
        float nl = glm::length(n);
        if (nl < 1e-4f) return;
        n /= nl;
        remaining = rest - n * glm::dot(rest, n);
        if (glm::dot(remaining, delta) <= 0.0f) return;
    }
}

}  // namespace engine
