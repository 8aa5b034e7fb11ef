#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/Body.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics/PhysicsProxy.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <algorithm>
#include <cassert>
#include <cmath>

// Sections: Bullet setup · registration · transform sync · stepping · triggers · mover hits · queries

namespace engine {

namespace {

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const glm::quat& q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

// Null for an object without a user pointer, such as the probe in OverlapSphere or the rigid body
// of a Body that has no collider, so callers must test the result.
ColliderProxy* ProxyOf(const btCollisionObject* o) { return o ? static_cast<ColliderProxy*>(o->getUserPointer()) : nullptr; }
ColliderProxy* ProxyOf(const btBroadphaseProxy* p) { return ProxyOf(static_cast<const btCollisionObject*>(p->m_clientObject)); }

// Broadphase proxies of triggers carry this group bit, so the near callback tells trigger pairs
// from contact pairs without reaching the objects.
constexpr int kTriggerGroup = btBroadphaseProxy::SensorTrigger;
int GroupOf(bool trigger) { return trigger ? kTriggerGroup : int(btBroadphaseProxy::DefaultFilter); }

bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3(1e-5f))); }
// q and -q are the same rotation, hence the absolute value. The limit is about 0.16 degrees: the
// dot product is the cosine of half the angle between the two.
bool Near(const glm::quat& a, const glm::quat& b) { return std::fabs(glm::dot(a, b)) > 1.0f - 1e-6f; }

// The dynamics world, with the AABB pass limited to bodies that can have moved on their own.
// Static colliders live only in the broadphase (never in the object array Bullet walks every
// step), and everything moved by its Transform is updated when the Transform moves.
class StepWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* b = m_nonStaticRigidBodies[i];
            // Sleeping bodies have not moved, and kinematic ones get their box from SyncBody when
            // their Transform moves, so neither needs a new one here.
            if (b->isActive() && !b->isKinematicObject()) updateSingleAabb(b);
        }
    }
};

}  // namespace

// Which pairs the broadphase keeps: only pairs that can matter. Static-static never; a trigger
// with anything that moves; a solid pair only when one side is a dynamic body.
struct PhysicsFilter final : btOverlapFilterCallback {
    const PhysicsWorld* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const ColliderProxy* a = ProxyOf(p0);
        const ColliderProxy* b = ProxyOf(p1);
        // A body without a collider has no proxy and so makes no pairs. Once this callback is set
        // Bullet asks it alone about new pairs; the AllFilter masks given at insertion do not
        // decide them.
        if (!a || !b || a->object == b->object) return false;
        if (a->mover && a->mover == b->mover) return false;  // parts of one body or mover
        if (!a->moves && !b->moves) return false;
        if (!world->LayersCollide(a->object->layer(), b->object->layer())) return false;
        if (a->trigger || b->trigger) return true;
        // A kinematic platform against a static wall yields false here: neither side could be
        // pushed, so contact points would be wasted work. A CharacterMover meets solids through
        // its own sweeps instead.
        return a->dynamic || b->dynamic;
    }
};

// The dispatcher knows its world, so that the near callback can hand trigger pairs to it.
struct PhysicsDispatcher final : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    PhysicsWorld* world = nullptr;
};

// Declaration order matters: the dispatcher is built on `config`, and `world` on the four members
// before it. Destruction runs the other way, so the world goes before the parts it points to.
struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration config;
    PhysicsDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    StepWorld world{&dispatcher, &broadphase, &solver, &config};
    PhysicsFilter filter;
    // Balls on boxes (coins on floors) get Bullet's direct sphere-box test instead of GJK.
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
};

// One trigger pair found in a step. The key is the same whichever side Bullet names first. Serials
// are kept beside the handles because a collider can be alive yet registered anew; StillIn tells
// the two cases apart.
struct PhysicsWorld::Overlap {
    uint64_t key;  // (smaller serial << 32) | larger serial
    Ref<Collider> a, b;  // a is the trigger
    uint32_t sa, sb;
};

struct PhysicsWorld::TriggerEvent {
    bool enter;
    Ref<Collider> a, b;
    uint32_t sa, sb;
    float order = 1.0f;  // where along a kinematic body's sweep (1 = its end pose)
};

struct PhysicsWorld::SweptHit {
    uint64_t key;
    Ref<Collider> a, b;  // a is the trigger
    uint32_t sa, sb;
    float fraction;
};

struct PhysicsWorld::RayEntry {
    const btDbvtNode* node;
    float t;  // where the ray enters the node's box
};

// The contact is copied by value and both colliders are held as handles, since either may be
// destroyed before the next physics phase delivers the hit.
struct PhysicsWorld::PendingHit {
    Ref<CharacterMover> mover;
    Ref<Collider> collider;
    glm::vec3 point, normal, moveDirection;
    float moveLength;
};

// ---------------------------------------------------------------------------------------------
// Bullet setup

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), bt_(std::make_unique<Bullet>()) {
    // One mask per layer with a bit for each layer it meets; all bits set means that every pair
    // collides until IgnoreLayerCollision clears one.
    std::fill(std::begin(layerMasks_), std::end(layerMasks_), 0xFFFFFFFFu);
    bt_->filter.world = this;
    bt_->dispatcher.world = this;
    bt_->dispatcher.setNearCallback(&PhysicsWorld::NearCallback);
    // Bullet looks algorithms up by ordered shape pair, so box against sphere needs its own entry;
    // m_swapped tells that one that the box comes first.
    bt_->boxSphere.m_swapped = true;
    bt_->dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &bt_->sphereBox);
    bt_->dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &bt_->boxSphere);
    bt_->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&bt_->filter);
    bt_->world.setForceUpdateAllAabbs(false);
    bt_->world.setGravity(ToBt(gravity_));
    // These lists are cleared and refilled in place and keep their capacity, so a step allocates
    // for them only when it needs more room than before.
    overlaps_.reserve(256);
    newOverlaps_.reserve(256);
    events_.reserve(64);
    swept_.reserve(64);
    sweepHits_.reserve(64);
    hits_.reserve(32);
    hitsRunning_.reserve(32);
    snapshot_.reserve(64);
    rayStack_.reserve(128);
    written_.reserve(256);
    engine_.AddSystem(FramePhase::Physics, *this);
}

// Component proxies hold pointers to Bullet objects registered in this world, so they must have
// left before it dies. The engine stops calling RunPhase before the members go.
PhysicsWorld::~PhysicsWorld() {
    engine_.RemoveSystem(*this);
    assert(bodies_.empty() && moving_.empty() && "physics components outlived the world");
}

PhysicsWorld& PhysicsWorld::Get() {
    assert(Engine::Instance && "physics needs a running Engine");
    return Engine::Instance->Module<PhysicsWorld>();
}

// Unlike Get, this yields null when there is no engine or no world yet, so code that is only
// leaving physics can ask without making one.
PhysicsWorld* PhysicsWorld::Find() { return Engine::Instance ? Engine::Instance->FindModule<PhysicsWorld>() : nullptr; }

size_t PhysicsWorld::triggerOverlapCount() const { return overlaps_.size(); }

void PhysicsWorld::SetGravity(const glm::vec3& g) {
    // A NaN here would spread through velocities into body positions at the next step.
    if (!Finite(g)) {
        Log::Error("physics: gravity is not finite; kept the old one");
        return;
    }
    gravity_ = g;
    bt_->world.setGravity(ToBt(g));
}

// Keeps the masks symmetric: ignoring layers 3 and 5 clears bit 5 in layer 3's mask and bit 3 in
// layer 5's. LayersCollide can then be asked in either order, and `a` equal to `b` works too.
void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("physics: layers " + std::to_string(a) + " and " + std::to_string(b) + " are not both in 0..31");
        return;
    }
    uint32_t before = layerMasks_[a];
    if (ignore) {
        layerMasks_[a] &= ~(1u << b);
        layerMasks_[b] &= ~(1u << a);
    } else {
        layerMasks_[a] |= 1u << b;
        layerMasks_[b] |= 1u << a;
    }
    // Because the masks mirror each other, comparing one side shows whether anything changed. The
    // costly refresh waits for the next Step, so several calls in a row cause one refresh.
    if (layerMasks_[a] != before) refreshMoving_ = true;
}

// ---------------------------------------------------------------------------------------------
// Registration. Any change to an object's colliders or body tears its Bullet state down and
// builds it again; overlaps are keyed by registration, so they survive a rebuild.

void PhysicsWorld::Add(Collider& c) {
    assert(!c.proxy_);
    c.proxy_ = std::make_unique<ColliderProxy>();
    c.proxy_->collider = &c;
    c.proxy_->object = &c.gameObject();
    // A fresh serial for each registration: a collider disabled and enabled again cannot be
    // mistaken for the one that older overlaps and events refer to. Rebuilds keep the serial,
    // which is why overlaps survive them.
    c.proxy_->serial = nextSerial_++;
    c.transform().SetTracked(true);
    // Colliders on child objects move with a mover, so its arrival can change their role from
    // static to follower; the whole subtree is built again. Any other collider affects just its
    // own object.
    if (c.Is<CharacterMover>()) RebuildTree(c.gameObject());
    else Rebuild(c.gameObject());
}

// The object is torn down while the proxy still exists, since the proxy owns the shapes that
// Bullet points to. Its overlaps are dropped at once, which is why no exit callback follows. The
// object's other colliders are then built again, and one of them may become the body's shape.
void PhysicsWorld::Remove(Collider& c) {
    if (!c.proxy_) return;
    GameObject& o = c.gameObject();
    TearDown(o);
    ForgetOverlaps(c.proxy_->serial);
    c.proxy_.reset();
    if (c.Is<CharacterMover>()) RebuildTree(o);
    else BuildUp(o);
}

void PhysicsWorld::Add(Body& b) {
    assert(!b.proxy_);
    b.proxy_ = std::make_unique<BodyProxy>();
    b.proxy_->body = &b;
    // The slot remembers the place in bodies_, so that Remove needs no search.
    b.proxy_->slot = uint32_t(bodies_.size());
    bodies_.push_back(b.proxy_.get());
    b.transform().SetTracked(true);
    RebuildTree(b.gameObject());
}

// The last entry fills the vacated slot and learns its new index, so removal is constant time but
// changes the order of bodies_. The subtree is rebuilt because its colliders may now belong to a
// body or mover higher up, or to none.
void PhysicsWorld::Remove(Body& b) {
    if (!b.proxy_) return;
    GameObject& o = b.gameObject();
    TearDown(o);
    uint32_t slot = b.proxy_->slot;
    bodies_[slot] = bodies_.back();
    bodies_[slot]->slot = slot;
    bodies_.pop_back();
    b.proxy_.reset();
    RebuildTree(o);
}

void PhysicsWorld::Rebuild(GameObject& o) {
    TearDown(o);
    BuildUp(o);
}

// Parents are built before children. Every descendant is visited, because the search for the body
// or mover that carries a collider goes up through the parents.
void PhysicsWorld::RebuildTree(GameObject& o) {
    Rebuild(o);
    for (Transform* child : o.transform().children()) RebuildTree(child->gameObject());
}

// Bodies leave the world first: their rigid bodies point to shapes owned by the collider proxies,
// which are freed in the second loop. The proxies themselves stay, and with them serials and body
// slots. Calling this twice in a row does no harm, since each part checks whether it is still
// registered.
void PhysicsWorld::TearDown(GameObject& o) {
    for (Component* comp : o.components()) {
        if (auto* b = comp->As<Body>(); b && b->proxy_) RemoveBodyObject(*b->proxy_);
    }
    for (Component* comp : o.components()) {
        auto* c = comp->As<Collider>();
        if (!c || !c->proxy_) continue;
        ColliderProxy& p = *c->proxy_;
        RemoveOwnObject(p);
        RemoveMoving(p);
        p.offset.reset();
        p.shape.reset();
        p.bt = nullptr;
        p.body = nullptr;
    }
}

// Expects a torn-down object: `primary` must be null and no proxy may own an object. Colliders are
// built first, because the body needs the shape of its primary collider; the body enters the world
// last.
void PhysicsWorld::BuildUp(GameObject& o) {
    BodyProxy* body = nullptr;
    for (Component* comp : o.components())
        if (auto* b = comp->As<Body>(); b && b->proxy_) body = b->proxy_.get();
    Component* mover = nullptr;  // the body or mover this object's colliders move with
    Body* attached = nullptr;
    // A registered Body takes precedence over a CharacterMover, so a collider that has both above
    // it moves with the body and reports it as `attached`.
    if (Body* b = o.GetComponentInParent<Body>(); b && b->proxy_) mover = attached = b;
    if (auto* m = o.GetComponentInParent<CharacterMover>(); m && m->proxy_ && !mover) mover = m;

    for (Component* comp : o.components()) {
        auto* c = comp->As<Collider>();
        if (!c || !c->proxy_) continue;
        ColliderProxy& p = *c->proxy_;
        bool isMover = c->Is<CharacterMover>();
        p.layer = o.layer();
        p.trigger = c->isTrigger() && !isMover;
        // The shape is made for the absolute scale, as sizes must stay positive on a mirrored
        // object. The signed scale still applies to the center: with scale -2 and center 1 on x,
        // the shape is scaled by 2 and sits at -2.
        p.scale = isMover ? glm::vec3(1.0f) : glm::abs(o.transform().lossyScale());
        p.shape = c->MakeShape(p.scale);
        p.mover = isMover ? c : mover;
        p.attached = isMover ? nullptr : attached;
        p.moves = p.mover != nullptr;
        p.dynamic = false;
        // The first collider that is not a mover becomes the shape of the rigid body on this
        // object. Further colliders there get objects of their own and act as followers.
        if (body && !body->primary && !isMover) {
            p.role = ProxyRole::BodyShape;
            p.dynamic = !body->body->isKinematic();
            body->primary = &p;
            p.body = body;
        } else {
            p.role = isMover ? ProxyRole::Mover : p.moves ? ProxyRole::Follower : ProxyRole::Static;
            AddOwnObject(p);
        }
        if (p.moves) AddMoving(p);
    }
    if (body) AddBodyObject(*body);
}

namespace {

// World pose of a collider's own object: the Transform's pose with the center offset applied.
// A mover's capsule stays upright whatever the Transform's rotation.
bool ColliderPose(const ColliderProxy& p, btTransform& out) {
    // On a non-finite pose `out` is left untouched, so the caller keeps what it had.
    const Transform& t = p.object->transform();
    glm::vec3 pos = t.position();
    glm::quat rot = t.rotation();
    if (!Finite(pos) || !Finite(rot)) return false;
    // A center of (0, 1, 0) on an object scaled by 2 gives an offset of 2 for an ordinary collider
    // but 1 for a mover, which ignores scale. The mover's offset still turns with the Transform;
    // only its capsule does not.
    glm::vec3 offset = p.role == ProxyRole::Mover ? rot * p.collider->center()
                                                  : rot * (p.collider->center() * t.lossyScale());
    if (p.role == ProxyRole::Mover) rot = glm::quat(1, 0, 0, 0);
    out.setOrigin(ToBt(pos + offset));
    out.setRotation(ToBt(rot));
    return true;
}

bool BodyPose(const Transform& t, btTransform& out) {
    glm::vec3 pos = t.position();
    glm::quat rot = t.rotation();
    if (!Finite(pos) || !Finite(rot)) return false;
    out.setOrigin(ToBt(pos));
    out.setRotation(ToBt(rot));
    return true;
}

// Reports once per bad spell: SyncProxy and SyncBody clear the flag at the next finite pose, so a
// broken object does not fill the log each frame.
void PoseError(const GameObject& o, bool& warned) {
    if (!warned) Log::Error("physics: \"" + o.name + "\" has a non-finite position or rotation; its collider keeps its last pose");
    warned = true;
}

}  // namespace

void PhysicsWorld::AddOwnObject(ColliderProxy& p) {
    p.own = std::make_unique<btCollisionObject>();
    btCollisionObject& obj = *p.own;
    p.bt = &obj;
    obj.setCollisionShape(p.shape.get());
    obj.setUserPointer(&p);
    int flags = p.role == ProxyRole::Static ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
    // Without contact response a trigger never pushes a body, even if a pair with it reached the
    // solver.
    if (p.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj.setCollisionFlags(flags);
    // Statics are asleep so that sleeping bodies resting on them cost nothing; moving colliders
    // stay awake so that their pairs are tested every step.
    obj.forceActivationState(p.role == ProxyRole::Static ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    // Should the pose be unusable from the start, the collider sits at the world origin until its
    // Transform becomes finite.
    btTransform pose = btTransform::getIdentity();
    if (!ColliderPose(p, pose)) PoseError(*p.object, p.poseWarned);
    obj.setWorldTransform(pose);
    btVector3 lo, hi;
    p.shape->getAabb(pose, lo, hi);
    // Bullet widens boxes by the same threshold in updateSingleAabb. Doing so here keeps contacts
    // that are about to begin within reach from the first step.
    btVector3 pad(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    btBroadphaseProxy* handle = bt_->broadphase.createProxy(lo - pad, hi + pad, p.shape->getShapeType(), &obj,
                                                             GroupOf(p.trigger), int(btBroadphaseProxy::AllFilter),
                                                             &bt_->dispatcher);
    obj.setBroadphaseHandle(handle);
}

// Pairs go first, as they hold cached contact algorithms and point to the broadphase handle; then
// the handle, and only then the object. Does nothing for a BodyShape proxy, which owns no object.
void PhysicsWorld::RemoveOwnObject(ColliderProxy& p) {
    if (!p.own) return;
    if (btBroadphaseProxy* handle = p.own->getBroadphaseHandle()) {
        bt_->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(handle, &bt_->dispatcher);
        bt_->broadphase.destroyProxy(handle, &bt_->dispatcher);
        p.own->setBroadphaseHandle(nullptr);
    }
    p.own.reset();
}

// Builds or refreshes the rigid body in a fixed order: shape, mass, flags, gravity, pose, then
// insertion. The world takes the body's box from shape and pose as it is added, so both must be
// final by then.
void PhysicsWorld::AddBodyObject(BodyProxy& bp) {
    Body& body = *bp.body;
    ColliderProxy* primary = bp.primary;
    btCollisionShape* shape = &bp.empty;
    if (primary) {
        shape = primary->shape.get();
        glm::vec3 center = primary->collider->center() * body.transform().lossyScale();
        // Bullet puts a body's centre of mass at its origin, which here is the Transform's
        // position. A shape with a center is therefore wrapped in a compound that shifts it,
        // leaving the body's origin where the Transform is.
        if (center != glm::vec3(0.0f)) {
            primary->offset = std::make_unique<btCompoundShape>(false, 1);
            primary->offset->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(center)), shape);
            shape = primary->offset.get();
        }
    }
    const bool kinematic = body.isKinematic();
    btVector3 inertia(0, 0, 0);
    float mass = kinematic ? 0.0f : body.mass();
    // Zero mass makes a kinematic body immovable for the solver. Without a collider the inertia is
    // that of a solid ball of radius 0.5: 2/5 * m * 0.25 = 0.1 * m, so a mass of 10 gives 1 on
    // each axis. Zero inertia would mean that the body cannot turn.
    if (!kinematic) {
        if (primary) shape->calculateLocalInertia(mass, inertia);
        else inertia = btVector3(1, 1, 1) * (0.1f * mass);  // a half-metre ball
    }
    // An existing rigid body is reused, so a dynamic body keeps its velocity when a collider or
    // layer change rebuilds it.
    if (!bp.rb) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        bp.rb = std::make_unique<btRigidBody>(info);
    } else {
        bp.rb->setCollisionShape(shape);
        bp.rb->setMassProps(mass, inertia);
    }
    btRigidBody& rb = *bp.rb;
    rb.setUserPointer(primary);
    // The bits decided below are cleared first, because a reused body still carries those of its
    // previous setup.
    int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (primary && primary->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rb.setCollisionFlags(flags);
    // The flag also stops the world from giving this body its own gravity on insertion or when
    // SetGravity is called. setGravity turns the acceleration into a force by the mass, so it must
    // come after the mass is set.
    rb.setFlags(body.useGravity() ? 0 : BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(body.useGravity() ? ToBt(gravity_) : btVector3(0, 0, 0));
    rb.setDamping(body.drag(), body.angularDrag());
    // A body that has just become kinematic must not keep the speed it had as a dynamic one. It
    // stays awake so that its pairs are tested while it is moved by its Transform.
    if (kinematic) {
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        rb.forceActivationState(ACTIVE_TAG);
        rb.activate(true);
    }
    btTransform pose = btTransform::getIdentity();
    if (!BodyPose(body.transform(), pose)) PoseError(body.gameObject(), bp.poseWarned);
    rb.setWorldTransform(pose);
    // The interpolation pose is set as well, so that Bullet has no old pose to work out a motion
    // from. The world inertia depends on rotation and is updated after it.
    rb.setInterpolationWorldTransform(pose);
    rb.updateInertiaTensor();
    bp.written = false;
    bp.swept = false;  // a rebuilt body starts its path afresh
    bt_->world.addRigidBody(&rb, GroupOf(primary && primary->trigger), int(btBroadphaseProxy::AllFilter));
    bp.inWorld = true;
    if (primary) primary->bt = &rb;
}

// Cuts the links both ways, since the primary collider's proxy would otherwise keep pointing to a
// body that is no longer in the world. The rigid body itself is kept for the next build.
void PhysicsWorld::RemoveBodyObject(BodyProxy& bp) {
    if (bp.inWorld) bt_->world.removeRigidBody(bp.rb.get());
    bp.inWorld = false;
    if (bp.primary) {
        bp.primary->bt = nullptr;
        bp.primary->body = nullptr;
    }
    bp.primary = nullptr;
}

void PhysicsWorld::AddMoving(ColliderProxy& p) {
    if (p.movingSlot != ColliderProxy::kNoSlot) return;
    p.movingSlot = uint32_t(moving_.size());
    moving_.push_back(&p);
}

// Same swap with the last entry as for bodies. The order of the final lines matters when `p` is
// itself the last entry: its slot is first rewritten, then marked as none.
void PhysicsWorld::RemoveMoving(ColliderProxy& p) {
    if (p.movingSlot == ColliderProxy::kNoSlot) return;
    uint32_t slot = p.movingSlot;
    moving_[slot] = moving_.back();
    moving_[slot]->movingSlot = slot;
    moving_.pop_back();
    p.movingSlot = ColliderProxy::kNoSlot;
}

// Pairs that a layer change allows or forbids are found by re-inserting everything that moves.
void PhysicsWorld::RefreshMoving() {
    refreshMoving_ = false;
    // Handles are gathered first because Rebuild takes entries out of moving_ and adds them again
    // while this would be walking it. An object with several moving colliders is listed more than
    // once and simply rebuilt again. bodies_ adds the bodies that have no collider.
    std::vector<Ref<GameObject>> objects;
    for (ColliderProxy* p : moving_) objects.emplace_back(p->object);
    for (BodyProxy* b : bodies_) objects.emplace_back(&b->body->gameObject());
    for (auto& ref : objects)
        if (GameObject* o = ref.Get()) Rebuild(*o);
}

// ---------------------------------------------------------------------------------------------
// Transform sync

void PhysicsWorld::SyncMoved() {
    World& w = engine_.world();
    const std::vector<Transform*>& moved = w.moved();
    // Transforms that WriteBackBodies just wrote come first, in the order written: skip them.
    size_t k = 0;
    for (size_t i = 0; i < moved.size(); ++i) {
        if (k < written_.size() && moved[i] == written_[k]) {
            ++k;
            continue;
        }
        // A BodyShape proxy is left out because it has no object of its own; its pose is that of
        // the rigid body, which SyncBody handles.
        GameObject& o = moved[i]->gameObject();
        for (Component* comp : o.components()) {
            if (auto* c = comp->As<Collider>()) {
                if (c->proxy_ && c->proxy_->role != ProxyRole::BodyShape) SyncProxy(*c->proxy_);
            } else if (auto* b = comp->As<Body>()) {
                if (b->proxy_ && b->proxy_->inWorld) SyncBody(*b->proxy_);
            }
        }
    }
    w.ClearMoved();
    written_.clear();
}

// Updates one collider straight from its Transform, without waiting for SyncMoved to go through
// the list of moved ones.
void PhysicsWorld::SyncCollider(Collider& c) {
    if (c.proxy_ && c.proxy_->role != ProxyRole::BodyShape) SyncProxy(*c.proxy_);
}

void PhysicsWorld::SyncProxy(ColliderProxy& p) {
    GameObject& o = *p.object;
    // A shape is made for one scale, and pairs were chosen for one layer, so a change in either
    // needs a rebuild. The rebuild also reads the new pose, hence the return.
    if (o.layer() != p.layer ||
        (p.role != ProxyRole::Mover && !Near(glm::abs(o.transform().lossyScale()), p.scale))) {
        Rebuild(o);
        return;
    }
    btTransform pose;
    if (!ColliderPose(p, pose)) {
        PoseError(o, p.poseWarned);
        return;
    }
    p.poseWarned = false;
    p.own->setWorldTransform(pose);
    bt_->world.updateSingleAabb(p.own.get());
}

void PhysicsWorld::SyncBody(BodyProxy& bp) {
    Transform& t = bp.body->transform();
    GameObject& o = bp.body->gameObject();
    // Without a primary collider there is no shape to rescale and no layer that matters, so only
    // the pose is synced.
    if (bp.primary && (o.layer() != bp.primary->layer || !Near(glm::abs(t.lossyScale()), bp.primary->scale))) {
        Rebuild(o);
        return;
    }
    btTransform pose;
    if (!BodyPose(t, pose)) {
        PoseError(o, bp.poseWarned);
        return;
    }
    bp.poseWarned = false;
    btRigidBody& rb = *bp.rb;
    if (!rb.isKinematicObject()) {
        // Our own write-back after the last step: nothing to do.
        if (bp.written && Near(ToGlm(pose.getOrigin()), bp.writtenPosition) &&
            Near(ToGlm(pose.getRotation()), bp.writtenRotation))
            return;
        // Someone else moved the Transform of a dynamic body: the body is woken and teleported
        // there below, with its velocity kept.
        bp.written = false;
        rb.activate(true);
    }
    rb.setWorldTransform(pose);
    rb.setInterpolationWorldTransform(pose);
    bt_->world.updateSingleAabb(&rb);
}

// ---------------------------------------------------------------------------------------------
// Stepping

void PhysicsWorld::RunPhase(FramePhase phase) {
    if (phase != FramePhase::Physics) return;
    DeliverHits();
    clock_ += engine_.time().deltaTime();
    int steps = 0;
    while (clock_ + 1e-9 >= kFixedDeltaTime && steps < maxStepsPerFrame) {
        Step(kFixedDeltaTime);
        clock_ -= kFixedDeltaTime;
        ++steps;
    }
    clock_ = std::min(clock_, double(kFixedDeltaTime) * std::max(maxStepsPerFrame, 1));
    if (steps == 0) SyncMoved();  // queries see this frame's moves even without a step
}

// One step on demand, whatever its length; the frame clock of RunPhase is neither read nor
// changed.
void PhysicsWorld::Simulate(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0f) {
        Log::Error("physics: cannot step by " + std::to_string(seconds) + " s; give a positive time");
        return;
    }
    Step(seconds);
}

void PhysicsWorld::Step(float seconds) {
    assert(!delivering_ && "physics cannot step from inside a trigger callback");
    // Transforms changed by game code must reach Bullet before it steps, and a pending layer
    // change must re-form the pairs before the near callback sees them.
    SyncMoved();
    if (refreshMoving_) RefreshMoving();
    newOverlaps_.clear();  // filled by NearCallback while Bullet steps
    // With zero substeps Bullet advances once by exactly `seconds` and keeps no clock of its own;
    // cutting frame time into steps is the job of RunPhase.
    bt_->world.stepSimulation(seconds, 0, seconds);
    ++steps_;
    // Sweeping comes before CollectOverlaps, which merges its hits. Callbacks run last, when
    // Transforms, follower colliders and overlap lists are all settled, so they may change the
    // scene.
    SweepKinematicBodies();
    RebalanceStaticTree();
    WriteBackBodies();
    SyncMoved();  // colliders under bodies follow them
    CollectOverlaps();
    DeliverTriggerEvents();
}

// Colliders that stay still for two steps move into the broadphase's static tree one insertion
// at a time, which leaves a grid of thousands of them badly balanced: ray casts and sweeps then
// walk far more nodes than they need. After a large batch arrives the tree is rebuilt top-down
// once (milliseconds for tens of thousands, at load time) and left alone while it stays.
void PhysicsWorld::RebalanceStaticTree() {
    btDbvt& fixed = bt_->broadphase.m_sets[1];
    int grown = fixed.m_leaves - balancedLeaves_;
    // Both limits must be met: with 1000 leaves at the last rebuild it takes 256 new ones, with
    // 8000 it takes 1000. Shrinking gives a negative growth and does nothing.
    if (grown < 256 || grown < balancedLeaves_ / 8) return;
    fixed.optimizeTopDown();
    bt_->broadphase.m_fixedleft = 0;  // no incremental passes over a fresh tree
    balancedLeaves_ = fixed.m_leaves;
}

void PhysicsWorld::WriteBackBodies() {
    for (BodyProxy* bp : bodies_) {
        btRigidBody& rb = *bp->rb;
        // Kinematic bodies take their pose from the Transform, never the other way round. Bodies
        // at rest are passed over, so a sleeping pile costs no Transform writes.
        if (!bp->inWorld || rb.isKinematicObject() || !rb.isActive()) continue;
        const btTransform& pose = rb.getWorldTransform();
        bp->writtenPosition = ToGlm(pose.getOrigin());
        bp->writtenRotation = ToGlm(pose.getRotation());
        Transform& t = bp->body->transform();
        t.SetPositionAndRotation(bp->writtenPosition, bp->writtenRotation);
        bp->written = true;
        written_.push_back(&t);
    }
}

// ---------------------------------------------------------------------------------------------
// Triggers. A trigger pair needs only a yes or no, never contact points: Bullet's narrow phase
// would find the penetration depth of every overlapping pair (an expensive search), so the near
// callback answers trigger pairs with Bullet's GJK distance instead and records the overlaps of
// this step. Every pair in the cache is offered each step, asleep or not, so a resting overlap
// stays an overlap. The overlaps are then sorted and compared with the last step's.

namespace {

// The convex shape of a proxy and its world transform (a body's offset compound holds one child).
const btConvexShape* ConvexOf(const ColliderProxy& p, btTransform& world) {
    const btCollisionShape* shape = p.bt->getCollisionShape();
    world = p.bt->getWorldTransform();
    if (shape->isCompound()) {
        auto* compound = static_cast<const btCompoundShape*>(shape);
        if (compound->getNumChildShapes() == 0) return nullptr;
        world = world * compound->getChildTransform(0);
        shape = compound->getChildShape(0);
    }
    // A shape that is not convex gives null, and the callers then find no overlap and make no
    // sweep with it.
    return shape->isConvex() ? static_cast<const btConvexShape*>(shape) : nullptr;
}

// Two spheres of radius 0.5 have points as cores and margins of 0.5. With centers 0.9 apart they
// overlap, as 0.9 <= 1.0; at 1.2 they do not. Touching exactly counts as overlapping. When the
// cores themselves intersect there is no distance and the solver's status decides; a failed search
// counts as no overlap.
bool Overlapping(const ColliderProxy& a, const ColliderProxy& b) {
    btTransform ta, tb;
    const btConvexShape* sa = ConvexOf(a, ta);
    const btConvexShape* sb = ConvexOf(b, tb);
    if (!sa || !sb) return false;
    btGjkEpaSolver2::sResults r;
    // The distance is between the shapes' cores; their margins are the rest of the shapes.
    if (!btGjkEpaSolver2::Distance(sa, ta, sb, tb, tb.getOrigin() - ta.getOrigin(), r))
        return r.status == btGjkEpaSolver2::sResults::Penetrating;
    return r.distance <= sa->getMargin() + sb->getMargin();
}

}  // namespace

void PhysicsWorld::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    // Pairs without a trigger take Bullet's normal path to contact points and the solver. Trigger
    // pairs never get that far, so nothing can push against a trigger.
    if (!((pair.m_pProxy0->m_collisionFilterGroup | pair.m_pProxy1->m_collisionFilterGroup) & kTriggerGroup)) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    ColliderProxy* a = ProxyOf(pair.m_pProxy0);
    ColliderProxy* b = ProxyOf(pair.m_pProxy1);
    if (!a || !b || (!a->trigger && !b->trigger)) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    PhysicsWorld& w = *static_cast<PhysicsDispatcher&>(dispatcher).world;
    // The layers are asked again because a cached pair was chosen when it formed, and an object's
    // layer may have changed since.
    if (!w.LayersCollide(a->object->layer(), b->object->layer()) || !Overlapping(*a, *b)) return;
    // The trigger's side is called first (the older one when both are triggers).
    if (!a->trigger || (b->trigger && b->serial < a->serial)) std::swap(a, b);
    // Serials 7 and 3 give 3 * 2^32 + 7 in either order, so a pair keeps one key from step to step
    // and the lists can be compared by key.
    uint64_t key = (uint64_t(std::min(a->serial, b->serial)) << 32) | std::max(a->serial, b->serial);
    w.newOverlaps_.push_back({key, a->collider, b->collider, a->serial, b->serial});
}

namespace {

// Every trigger a cast shape meets along its way, with where (0..1) it first touches each.
struct TriggerSweep final : btCollisionWorld::ConvexResultCallback {
    TriggerSweep(const PhysicsWorld& w, const ColliderProxy& self, std::vector<std::pair<const ColliderProxy*, float>>& out)
        : world(w), me(self), hits(out) {}
    // Leaves out solids, the swept collider itself, the rest of its object and colliders that move
    // with the same body or mover: those travel along and are not passed.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ColliderProxy* p = ProxyOf(proxy);
        if (!p || !p->trigger || p == &me || p->object == me.object) return false;
        if (me.mover && p->mover == me.mover) return false;
        return world.LayersCollide(me.object->layer(), p->object->layer());
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        const ColliderProxy* p = ProxyOf(r.m_hitCollisionObject);
        if (!p) return 1;
        // One trigger may be reported more than once; only its earliest contact is kept. The
        // callback's closest fraction is never lowered, so Bullet does not cut off the triggers
        // farther along.
        for (auto& [q, f] : hits)
            if (q == p) {
                f = std::min(f, float(r.m_hitFraction));
                return 1;
            }
        hits.emplace_back(p, float(r.m_hitFraction));
        return 1;  // keep looking: every trigger counts, not only the closest
    }
    const PhysicsWorld& world;
    const ColliderProxy& me;
    std::vector<std::pair<const ColliderProxy*, float>>& hits;
};

}  // namespace

// A kinematic body moved far in one step could jump over a thin trigger that the overlap test at
// its end pose would miss. Its shape is therefore swept from the pose of the last step to the
// present one, and the triggers met are kept for AddSweptEvents.
void PhysicsWorld::SweepKinematicBodies() {
    swept_.clear();
    for (BodyProxy* bp : bodies_) {
        if (!bp->inWorld || !bp->primary || !bp->rb->isKinematicObject()) continue;
        ColliderProxy& me = *bp->primary;
        btTransform now;
        const btConvexShape* shape = ConvexOf(me, now);
        if (!shape) continue;
        // Without a pose from an earlier step, as after a rebuild, there is no path yet. Only a
        // change of position counts: a body turning on the spot is left to the ordinary overlap
        // test.
        const bool moved = bp->swept && !Near(ToGlm(bp->sweptFrom.getOrigin()), ToGlm(now.getOrigin()));
        const btTransform from = bp->sweptFrom;
        // Stored before the early exit below, so the next path starts here even if this step made
        // no sweep.
        bp->sweptFrom = now;
        bp->swept = true;
        if (!moved) continue;
        sweepHits_.clear();
        TriggerSweep cb(*this, me, sweepHits_);
        bt_->world.convexSweepTest(shape, from, now, cb);
        for (const auto& [p, fraction] : cb.hits) {
            const uint64_t key = (uint64_t(std::min(p->serial, me.serial)) << 32) | std::max(p->serial, me.serial);
            swept_.push_back({key, p->collider, me.collider, p->serial, me.serial, fraction});
        }
    }
}

// Both lists are sorted by key, so one walk finds the differences. With old keys {1, 4} and new
// keys {1, 6}, key 1 is in both and silent, 4 gives an exit and 6 an entry. overlaps_ needs no
// sort: it was last step's sorted list, and ForgetOverlaps keeps its order.
void PhysicsWorld::CollectOverlaps() {
    auto byKey = [](const Overlap& x, const Overlap& y) { return x.key < y.key; };
    std::sort(newOverlaps_.begin(), newOverlaps_.end(), byKey);
    newOverlaps_.erase(std::unique(newOverlaps_.begin(), newOverlaps_.end(),
                                   [](const Overlap& x, const Overlap& y) { return x.key == y.key; }),
                       newOverlaps_.end());
    events_.clear();
    size_t i = 0, j = 0;
    while (i < overlaps_.size() || j < newOverlaps_.size()) {
        if (j == newOverlaps_.size() || (i < overlaps_.size() && overlaps_[i].key < newOverlaps_[j].key)) {
            const Overlap& o = overlaps_[i++];
            events_.push_back({false, o.a, o.b, o.sa, o.sb});
        } else if (i == overlaps_.size() || newOverlaps_[j].key < overlaps_[i].key) {
            const Overlap& o = newOverlaps_[j++];
            events_.push_back({true, o.a, o.b, o.sa, o.sb});
        } else {
            ++i;
            ++j;
        }
    }
    // Needs overlaps_ to hold still the previous step's pairs, so it comes before the swap at the
    // end.
    AddSweptEvents();
    // Entries first, then exits; each along kinematic sweeps first, then in key order.
    std::stable_sort(events_.begin(), events_.end(), [](const TriggerEvent& x, const TriggerEvent& y) {
        return x.enter != y.enter ? x.enter : x.order < y.order;
    });
    // The new list becomes current before callbacks run, so a collider removed by a callback is
    // forgotten from the right list.
    overlaps_.swap(newOverlaps_);
}

// Triggers a kinematic body passed since the last step: an entry at its place along the path
// unless the pair overlapped before; one passed through entirely also exits (it is not an
// overlap after this step).
void PhysicsWorld::AddSweptEvents() {
    auto byKey = [](const Overlap& o, uint64_t key) { return o.key < key; };
    for (const SweptHit& h : swept_) {
        auto old = std::lower_bound(overlaps_.begin(), overlaps_.end(), h.key, byKey);
        // The pair was already inside when the path began: if it has left, the walk in
        // CollectOverlaps has made its exit, and if not, nothing changed.
        if (old != overlaps_.end() && old->key == h.key) continue;
        auto now = std::lower_bound(newOverlaps_.begin(), newOverlaps_.end(), h.key, byKey);
        // Still inside at the end, so the entry already exists and needs only its place on the
        // path. Hit at fraction 0.25, it moves ahead of entries with the default order of 1.
        if (now != newOverlaps_.end() && now->key == h.key) {
            for (TriggerEvent& e : events_)
                if (e.enter && e.sa == h.sa && e.sb == h.sb) e.order = std::min(e.order, h.fraction);
            continue;
        }
        // In neither list: the body went in and out within this step, so both events are made
        // here. The later sort puts the entry before the exit.
        events_.push_back({true, h.a, h.b, h.sa, h.sb, h.fraction});
        events_.push_back({false, h.a, h.b, h.sa, h.sb, h.fraction});
    }
    swept_.clear();
}

// False for a destroyed collider, for one out of physics, and for one that left and joined again,
// since that gave it a new serial.
bool PhysicsWorld::StillIn(const Collider* c, uint32_t serial) const {
    return c && c->proxy_ && c->proxy_->serial == serial;
}

// Later steps then see no old overlap to end. If the collider comes back while still inside, its
// pair is new and enters again.
void PhysicsWorld::ForgetOverlaps(uint32_t serial) {
    std::erase_if(overlaps_, [serial](const Overlap& o) { return o.sa == serial || o.sb == serial; });
}

// While delivering_ is set Step asserts, because a nested step would refill events_ under this
// loop. Either side may vanish in an earlier callback, so each event is checked against the
// serials first, and once more before the second side is called.
void PhysicsWorld::DeliverTriggerEvents() {
    delivering_ = true;
    for (size_t i = 0; i < events_.size(); ++i) {
        const TriggerEvent e = events_[i];
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        if (!StillIn(a, e.sa) || !StillIn(b, e.sb)) continue;
        Deliver(*a, *b, e.sa, e.sb, e.enter);
        a = e.a.Get();
        b = e.b.Get();
        if (StillIn(a, e.sa) && StillIn(b, e.sb)) Deliver(*b, *a, e.sb, e.sa, e.enter);
    }
    delivering_ = false;
}

// Calls every live component of `self`'s object with `other`. The component list is copied as
// handles first: a callback may add, remove, disable or destroy components and objects.
void PhysicsWorld::Deliver(Collider& self, Collider& other, uint32_t selfSerial, uint32_t otherSerial, bool enter) {
    // The snapshot is used as a stack: entries from `base` upward belong to this call and are cut
    // off at the end, so a delivery nested inside another leaves the outer one's handles alone.
    const size_t base = snapshot_.size();
    for (Component* c : self.gameObject().components()) snapshot_.push_back(c->handle());
    Ref<Collider> selfRef(self), otherRef(other);
    for (size_t k = base; k < snapshot_.size(); ++k) {
        auto* c = AsComponent(HandleTable::Get().Resolve(snapshot_[k]));
        if (!c || !c->isActiveAndEnabled()) continue;
        Collider* s = selfRef.Get();
        Collider* o = otherRef.Get();
        // Checked before each component, since the previous one may have disabled or destroyed
        // either collider; the rest then get no call about an overlap that has ended.
        if (!StillIn(s, selfSerial) || !StillIn(o, otherSerial)) break;
        if (enter) ComponentHooks::TriggerEnter(*c, *o);
        else ComponentHooks::TriggerExit(*c, *o);
    }
    snapshot_.resize(base);
}

// ---------------------------------------------------------------------------------------------
// Mover hits

void PhysicsWorld::QueueHit(const ControllerColliderHit& hit) {
    hits_.push_back({hit.controller, hit.collider, hit.point, hit.normal, hit.moveDirection, hit.moveLength});
}

void PhysicsWorld::DeliverHits() {
    // After the swap, a Move made inside a callback queues into hits_ and waits for the next
    // phase. The loop therefore ends, and the reference `h` stays valid because nothing is added
    // to hitsRunning_.
    hitsRunning_.swap(hits_);
    for (size_t i = 0; i < hitsRunning_.size(); ++i) {
        const PendingHit& h = hitsRunning_[i];
        CharacterMover* mover = h.mover.Get();
        if (!mover || !h.collider) continue;
        const size_t base = snapshot_.size();
        for (Component* c : mover->gameObject().components()) snapshot_.push_back(c->handle());
        for (size_t k = base; k < snapshot_.size(); ++k) {
            auto* c = AsComponent(HandleTable::Get().Resolve(snapshot_[k]));
            // Resolved again for each component, as the callback before may have destroyed the
            // mover or the touched collider; either loss ends this hit.
            mover = h.mover.Get();
            Collider* collider = h.collider.Get();
            if (!mover || !collider) break;
            if (!c || !c->isActiveAndEnabled()) continue;
            ControllerColliderHit hit{mover, collider, h.point, h.normal, h.moveDirection, h.moveLength};
            ComponentHooks::ControllerHit(*c, hit);
        }
        snapshot_.resize(base);
    }
    hitsRunning_.clear();
}

// ---------------------------------------------------------------------------------------------
// Queries

namespace {

bool QueryWants(const ColliderProxy* p, uint32_t layerMask, bool hitTriggers) {
    if (!p || (p->trigger && !hitTriggers)) return false;
    // For layer 3, a mask of 8 gives 8 >> 3 = 1 and the collider is wanted; a mask of 4 gives 0
    // and it is not.
    return (layerMask >> p->object->layer()) & 1u;
}

struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, uint32_t mask, bool triggers)
        : ClosestRayResultCallback(from, to), layerMask(mask), hitTriggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryWants(ProxyOf(proxy), layerMask, hitTriggers);
    }
    uint32_t layerMask;
    bool hitTriggers;
};

struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    OverlapCallback(std::vector<Collider*>& o, uint32_t mask, bool triggers) : out(o), layerMask(mask), hitTriggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryWants(ProxyOf(proxy), layerMask, hitTriggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet also reports points slightly before contact, with a positive distance; only
        // touching or penetrating ones count.
        if (cp.getDistance() > 0.0f) return 0;
        const ColliderProxy* p = ProxyOf(w0->getCollisionObject());
        // Bullet may put the probe on either side. The probe has no proxy, so whichever side has
        // one is the collider found.
        if (!p || p->collider == nullptr) p = ProxyOf(w1->getCollisionObject());
        else if (w0->getCollisionObject() == probe) p = ProxyOf(w1->getCollisionObject());
        // A collider can yield several contact points but is listed once.
        if (p && std::find(out.begin(), out.end(), p->collider) == out.end()) out.push_back(p->collider);
        return 0;
    }
    std::vector<Collider*>& out;
    const btCollisionObject* probe = nullptr;
    uint32_t layerMask;
    bool hitTriggers;
};

struct SweepCallback final : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, const PhysicsWorld& w, const ColliderProxy& self,
                  const Transform& root, const btVector3& d)
        : ClosestConvexResultCallback(from, to), world(w), me(self), tree(root), dir(d) {}
    // Leaves out the mover's own capsule, triggers, ignored layers and colliders under the mover
    // in the hierarchy, which it would otherwise bump into while carrying them.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ColliderProxy* p = ProxyOf(proxy);
        if (!p || p == &me || p->trigger) return false;
        if (!world.LayersCollide(me.object->layer(), p->object->layer())) return false;
        return !p->object->transform().IsChildOf(tree);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Moving along x over a floor with normal (0, 1, 0) gives a dot product of 0, so the floor
        // is passed over and a capsule touching it can still travel. A wall with normal (-1, 0, 0)
        // gives -1 and stops the sweep.
        if (n.dot(dir) >= -1e-3f) return 1;  // moving away from or along the surface
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const PhysicsWorld& world;
    const ColliderProxy& me;
    const Transform& tree;
    btVector3 dir;
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                uint32_t layerMask, QueryTriggers triggers) {
    float length = glm::length(direction);
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance) || !(length > 0.0f) || !std::isfinite(length)) {
        Log::Error("physics: ray cast with a non-finite origin or a zero or non-finite direction; no hit");
        return std::nullopt;
    }
    // A ray without length is a quiet miss, unlike the malformed input above.
    if (maxDistance <= 0.0f) return std::nullopt;
    SyncMoved();
    glm::vec3 dir = direction / length;
    // An unbounded ray stops just past the farthest corner of everything in the world.
    btVector3 lo, hi;
    bt_->broadphase.getBroadphaseAabb(lo, hi);
    // For each axis, the farther side of the world's bounds. Offsets of (20, 10, 20) have length
    // 30, so an infinite ray is cut to 31. The end point must be finite, because hit positions and
    // fractions are computed from it.
    glm::vec3 far = glm::max(glm::abs(ToGlm(lo) - origin), glm::abs(ToGlm(hi) - origin));
    float reach = std::min(maxDistance, glm::length(far) + 1.0f);
    bool hitTriggers = triggers == QueryTriggers::Collide || (triggers == QueryTriggers::UseGlobal && queriesHitTriggers);
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
    RayCallback cb(from, to, layerMask, hitTriggers);
    WalkRay(origin, dir, reach, cb);
    if (!cb.hasHit()) return std::nullopt;
    const ColliderProxy* p = ProxyOf(cb.m_collisionObject);
    if (!p) return std::nullopt;
    RaycastHit hit;
    hit.point = ToGlm(cb.m_hitPointWorld);
    hit.normal = glm::normalize(ToGlm(cb.m_hitNormalWorld));
    // Fractions refer to the shortened ray, so they are scaled by `reach`, not by maxDistance.
    hit.distance = cb.m_closestHitFraction * reach;
    hit.collider = p->collider;
    hit.body = p->attached;
    return hit;
}

// Bullet's own ray walk visits every leaf whose box the whole ray crosses and tests each one
// exactly, so a long ray over a large world pays for everything along it. This walk visits the
// same two broadphase trees nearest box first and drops every subtree that starts beyond the
// closest hit found so far; the exact tests are still Bullet's.
template <class Callback>
void PhysicsWorld::WalkRay(const glm::vec3& origin, const glm::vec3& direction, float reach, Callback& cb) {
    const btVector3 from = ToBt(origin), dir = ToBt(direction);
    btVector3 inv;
    unsigned int sign[3];
    for (int k = 0; k < 3; ++k) {
        // An axis the ray does not move along would divide by zero; a huge value stands for the
        // infinite inverse.
        inv[k] = dir[k] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[k];
        sign[k] = inv[k] < 0.0f;
    }
    const btTransform fromT(btQuaternion::getIdentity(), from);
    const btTransform toT(btQuaternion::getIdentity(), from + dir * reach);
    // Distances are in metres along the unit direction, so a box's entry distance can be compared
    // directly with the closest hit.
    float best = reach;
    auto enter = [&](const btDbvtNode* n, float& t) {
        btVector3 bounds[2] = {n->volume.Mins(), n->volume.Maxs()};
        btScalar tmin = 0;
        if (!btRayAabb2(from, inv, sign, bounds, tmin, 0.0f, best)) return false;
        t = tmin;
        return true;
    };
    std::vector<RayEntry>& stack = rayStack_;
    stack.clear();
    for (const btDbvt& set : bt_->broadphase.m_sets) {
        float t;
        if (set.m_root && enter(set.m_root, t)) stack.push_back({set.m_root, t});
    }
    while (!stack.empty()) {
        // An entry may have been pushed before a closer hit was found; the tests against `best`
        // below then drop it without visiting its children.
        RayEntry e = stack.back();
        stack.pop_back();
        // Down the nearer child at once; the farther one waits on the stack.
        while (e.t <= best && e.node->isinternal()) {
            RayEntry a{e.node->childs[0], 0}, b{e.node->childs[1], 0};
            bool hitA = enter(a.node, a.t), hitB = enter(b.node, b.t);
            if (hitA && hitB) {
                if (b.t < a.t) std::swap(a, b);
                stack.push_back(b);
                e = a;
            } else if (hitA || hitB) {
                e = hitA ? a : b;
            } else {
                e.t = best + 1.0f;  // nothing below is reached
            }
        }
        if (e.t > best) continue;
        auto* proxy = static_cast<btBroadphaseProxy*>(e.node->data);
        if (!cb.needsCollision(proxy)) continue;
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        const btCollisionShape* shape = obj->getCollisionShape();
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            // Boxes: Bullet's exact ray-box test in the box's own frame.
            const btTransform& tr = obj->getWorldTransform();
            btVector3 a = tr.invXform(fromT.getOrigin()), b = tr.invXform(toT.getOrigin());
            btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            if (btOutcode(a, half) == 0) continue;  // starts inside: no hit, as for other shapes
            // Starting from the closest fraction so far lets btRayAabb reject boxes that begin
            // beyond it.
            btScalar param = cb.m_closestHitFraction;
            btVector3 n;
            if (!btRayAabb(a, b, -half, half, param, n) || param >= cb.m_closestHitFraction) continue;
            // btRayAabb's normal points into the box, so it is negated, then turned from the box's
            // frame to the world's.
            btCollisionWorld::LocalRayResult r(obj, nullptr, tr.getBasis() * -n, param);
            cb.addSingleResult(r, true);
        } else {
            btCollisionWorld::rayTestSingle(fromT, toT, obj, shape, obj->getWorldTransform(), cb);
        }
        // Each hit shortens the ray for the rest of the walk: a fraction of 0.2 on a reach of 50
        // leaves only boxes entered within 10 metres.
        best = std::min(best, cb.m_closestHitFraction * reach);
    }
}

int PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out, uint32_t layerMask,
                                QueryTriggers triggers) {
    out.clear();
    if (!Finite(center) || !std::isfinite(radius)) {
        Log::Error("physics: sphere overlap with a non-finite center or radius; nothing found");
        return 0;
    }
    if (radius <= 0.0f) return 0;
    SyncMoved();
    btSphereShape sphere(radius);
    // The probe is never added to the world; it exists only for this test, and having no user
    // pointer it cannot be taken for a collider.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    bool hitTriggers = triggers == QueryTriggers::Collide || (triggers == QueryTriggers::UseGlobal && queriesHitTriggers);
    OverlapCallback cb(out, layerMask, hitTriggers);
    cb.probe = &probe;
    bt_->world.contactTest(&probe, cb);
    return int(out.size());
}

// Finds the first solid that the mover's capsule meets on its way from `from`, which is the
// capsule's center, along unit `dir`. No rotation is given, as the capsule stays upright. Null
// means that the way is free, but also that the mover is not in physics or the distance is not
// positive.
std::optional<PhysicsWorld::SweepResult> PhysicsWorld::SweepMover(const CharacterMover& mover, const glm::vec3& from,
                                                                  const glm::vec3& dir, float distance) {
    // Must come before the shape is read, because syncing can rebuild the mover's object and
    // replace its shape.
    SyncMoved();
    const ColliderProxy* me = mover.proxy_.get();
    if (!me || !me->shape || distance <= 0.0f) return std::nullopt;
    btTransform a(btQuaternion::getIdentity(), ToBt(from));
    btTransform b(btQuaternion::getIdentity(), ToBt(from + dir * distance));
    SweepCallback cb(a.getOrigin(), b.getOrigin(), *this, *me, mover.transform(), ToBt(dir));
    bt_->world.convexSweepTest(static_cast<const btConvexShape*>(me->shape.get()), a, b, cb);
    if (!cb.hasHit()) return std::nullopt;
    const ColliderProxy* p = ProxyOf(cb.m_hitCollisionObject);
    if (!p) return std::nullopt;
    SweepResult r;
    // The fraction along the sweep in metres: 0.25 of a 2 metre sweep is 0.5, the distance the
    // capsule travels before contact, with no skin taken off.
    r.distance = cb.m_closestHitFraction * distance;
    r.point = ToGlm(cb.m_hitPointWorld);
    r.normal = glm::normalize(ToGlm(cb.m_hitNormalWorld));
    r.collider = p->collider;
    return r;
}

}  // namespace engine
