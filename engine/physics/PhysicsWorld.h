#pragma once
// PhysicsWorld: the engine module that drives Bullet. Made on first use through
// `Engine::Module<PhysicsWorld>()` (Physics and the components do this), it runs in the physics
// phase of every frame:
//   1. mover hits queued since the last phase are delivered (OnControllerColliderHit);
//   2. game time is added to the step clock; while a whole fixed step is due (at most
//      maxStepsPerFrame, the rest carried), one step runs:
//      a. colliders and bodies whose Transforms moved are brought up to date;
//      b. Bullet steps (gravity, forces, contacts, sleeping);
//      c. dynamic bodies write their poses to their Transforms;
//      d. trigger overlaps (found while Bullet steps) are compared with the last step's:
//         entries, then exits, are called. A kinematic body that its Transform moved since the
//         last step also sweeps its shape along the way it went (Bullet's convex sweep): every
//         trigger it passed gets its entry, in order along the path, and one it passed through
//         entirely its exit after the entries (in the same order); so a long frame skips no trigger.
//
// Cost model: static colliders sit in Bullet's static tree and cost nothing while nothing moves
// near them. Only bodies, movers and colliders whose Transforms moved are updated each step, and
// pairs are formed only where one side moves (static-static pairs never exist).
// Internal users (colliders, bodies, movers) call the registration functions below.

#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"

#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <vector>

class btBroadphaseProxy;
class btCollisionDispatcher;
class btCollisionObject;
struct btBroadphasePair;
struct btDispatcherInfo;

namespace engine {

class Body;
class CharacterMover;
class Collider;
class GameObject;
struct BodyProxy;
struct ColliderProxy;
struct ControllerColliderHit;

class PhysicsWorld final : public EngineModule, public FrameSystem {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    /// The running engine's physics world, made on first use (asserts that an engine runs).
    static PhysicsWorld& Get();
    /// The running engine's physics world if one was made, else null.
    static PhysicsWorld* Find();

    /// Game seconds per fixed step.
    static constexpr float kFixedDeltaTime = 0.02f;
    /// Bound on steps per frame; game time beyond it is carried to later frames (up to the bound).
    int maxStepsPerFrame = 16;

    glm::vec3 gravity() const { return gravity_; }
    void SetGravity(const glm::vec3& g);
    bool queriesHitTriggers = true;

    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool LayersCollide(int a, int b) const { return (layerMasks_[a & 31] >> (b & 31)) & 1u; }
    /// The layers that `layer` meets, as a mask.
    uint32_t CollisionMask(int layer) const { return layerMasks_[layer & 31]; }

    /// Queries first bring moved Transforms up to date, so they see this frame's moves.
    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                      uint32_t layerMask, QueryTriggers triggers);
    int OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out, uint32_t layerMask,
                      QueryTriggers triggers);

    /// Runs one fixed step of `seconds` now (tests and benchmarks; frames call it themselves).
    void Simulate(float seconds);
    void RunPhase(FramePhase phase) override;

    /// Steps run since the world was made.
    long stepCount() const { return steps_; }
    /// Trigger overlaps alive after the last step.
    size_t triggerOverlapCount() const;

    // Registration, called by the physics components.
    void Add(Collider& c);
    /// The collider leaves physics (disable/destroy); its overlaps end silently.
    void Remove(Collider& c);
    void Add(Body& b);
    void Remove(Body& b);
    /// Remakes the physics state of one object's colliders and body after a setting changed.
    void Rebuild(GameObject& o);
    /// Brings one collider's pose up to date with its Transform now.
    void SyncCollider(Collider& c);
    /// Queues a mover hit for delivery in the next physics phase.
    void QueueHit(const ControllerColliderHit& hit);

    struct SweepResult {
        float distance = 0.0f;
        glm::vec3 point{0.0f};
        glm::vec3 normal{0.0f};
        Collider* collider = nullptr;
    };
    /// Sweeps the mover's capsule from `from` (capsule centre) along unit `dir` for `distance`;
    /// the closest solid collider it meets head-on, if any (triggers, the mover's own tree and
    /// layers it ignores are skipped).
    std::optional<SweepResult> SweepMover(const CharacterMover& mover, const glm::vec3& from, const glm::vec3& dir,
                                          float distance);

private:
    struct Bullet;
    struct Overlap;
    struct TriggerEvent;
    struct PendingHit;
    friend struct PhysicsFilter;

    void Step(float seconds);
    void SyncMoved();
    void SyncProxy(ColliderProxy& p);
    void SyncBody(BodyProxy& b);
    void WriteBackBodies();
    void RebalanceStaticTree();
    void CollectOverlaps();
    void SweepKinematicBodies();
    void AddSweptEvents();
    /// Nearest-first ray walk of the broadphase trees; `Callback` is a Bullet ray result callback.
    template <class Callback>
    void WalkRay(const glm::vec3& from, const glm::vec3& dir, float reach, Callback& cb);
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
    void DeliverTriggerEvents();
    void DeliverHits();
    void Deliver(Collider& self, Collider& other, uint32_t selfSerial, uint32_t otherSerial, bool enter);
    void TearDown(GameObject& o);
    void BuildUp(GameObject& o);
    void RebuildTree(GameObject& o);
    void AddOwnObject(ColliderProxy& p);
    void RemoveOwnObject(ColliderProxy& p);
    void AddBodyObject(BodyProxy& b);
    void RemoveBodyObject(BodyProxy& b);
    void AddMoving(ColliderProxy& p);
    void RemoveMoving(ColliderProxy& p);
    void RefreshMoving();
    void ForgetOverlaps(uint32_t serial);
    bool StillIn(const Collider* c, uint32_t serial) const;

    Engine& engine_;
    std::unique_ptr<Bullet> bt_;
    double clock_ = 0.0;  // game time not yet stepped
    long steps_ = 0;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    uint32_t layerMasks_[32];
    uint32_t nextSerial_ = 1;
    int balancedLeaves_ = 0;  // static tree size at its last rebuild
    bool refreshMoving_ = false;
    bool delivering_ = false;

    std::vector<ColliderProxy*> moving_;  // bodies' colliders, movers and their followers
    std::vector<BodyProxy*> bodies_;      // every body in physics
    std::vector<Overlap> overlaps_;       // sorted by key
    std::vector<Overlap> newOverlaps_;
    std::vector<TriggerEvent> events_;
    struct SweptHit;
    std::vector<SweptHit> swept_;  // triggers kinematic bodies passed this step
    std::vector<std::pair<const ColliderProxy*, float>> sweepHits_;  // one body's sweep
    std::vector<PendingHit> hits_;
    std::vector<PendingHit> hitsRunning_;
    std::vector<Handle> snapshot_;
    std::vector<Transform*> written_;  // body Transforms written after the last step, in order
    struct RayEntry;
    std::vector<RayEntry> rayStack_;
};

}  // namespace engine
