#pragma once
// World: the live objects' lifecycle. It runs the hooks of components as objects are created,
// activated, deactivated and destroyed, keeps the per-frame lists (pending starts, updates,
// late updates) and carries out deferred destroys at the end of the frame.
//
// Lists are walked by index over the length they had when the walk began; removals during a
// walk leave a hole that is compacted after the walk, so a component disabled or destroyed by an
// earlier one in the same frame is not called, and one enabled during the walk waits a frame.
//
// Updates run in the order components joined the list (their Start, or a later re-enable),
// whatever their classes. The list is kept as runs of neighbours of one class: each run is one
// loop that calls that class's Update directly (see ComponentLeaf), so components made together
// (the copies of one template) cost no virtual call each.

#include "engine/scene/Object.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Transform;

/// Who asked to hear of a transform's moves: each keeps its own queue (see Transform::SetTracked).
enum class MoveChannel : unsigned char { Physics, Render, Count };

/// Told when a component stops running with its object, for engine modules that keep state per
/// component (sequences). Not told about SetEnabled changes.
class ComponentObserver {
public:
    virtual ~ComponentObserver() = default;
    /// Called for every component of a subtree that left the active hierarchy (after the subtree's
    /// OnDisable pass), and for a destroyed component just before it is freed (after OnDestroy).
    virtual void ComponentStopped(Component& component) = 0;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world of the running engine (null when none runs: template objects only).
    static World* Current();

    // Frame phases, called by Engine::Step in this order.
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    /// Carries out Destroy() requests made this frame, in request order.
    void FlushDestroys();

    // Object life. Called by GameObject, Transform and SceneManager.
    /// Brings a subtree that just became active in a live scene to life: first Awake for every
    /// component not created yet (whole subtree), then OnEnable for every enabled one.
    void Activate(GameObject& root);
    /// The same for several roots at once (a loaded scene): all Awakes, then all OnEnables.
    void Activate(std::span<GameObject* const> roots);
    /// OnDisable for every live component of a subtree that stopped being active.
    void Deactivate(GameObject& root);
    void ComponentAdded(Component& c);
    void ComponentEnabledChanged(Component& c);
    void DestroyLater(GameObject& o);
    void DestroyLater(Component& c);
    void DestroyNow(GameObject& o);
    void DestroyNow(Component& c);
    /// Called by the default Update/LateUpdate to take a component off the per-frame lists.
    void DropUpdate(Component& c);
    void DropLateUpdate(Component& c);

    /// Transforms tracked on `channel` moved since its last ClearMoved (see Transform::SetTracked),
    /// each once, in the order of their first move.
    const std::vector<Transform*>& moved(MoveChannel channel = MoveChannel::Physics) const {
        return moved_[size_t(channel)];
    }
    /// Empties a moved list; its transforms may queue again from their next move.
    void ClearMoved(MoveChannel channel = MoveChannel::Physics);
    void QueueMoved(Transform& t, MoveChannel channel);
    /// Forgets the transform's queued moves on every channel (the transform is going away).
    void ForgetMoved(Transform& t);

    size_t updateCount() const { return updates_.size(); }

    /// Counts the re-parentings of live objects so far: modules that keep something derived from
    /// the hierarchy (the UI layout) see that it changed without walking it.
    uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    void HierarchyChanged() { ++hierarchyVersion_; }

    /// Observers are called in the order they were added; remove one before it goes.
    void AddObserver(ComponentObserver& observer);
    void RemoveObserver(ComponentObserver& observer);

private:
    void Awake(Component& c);
    void Enable(Component& c);
    void Disable(Component& c);
    void AddToLists(Component& c);
    void RemoveFromLists(Component& c);
    void CollectTree(GameObject& o, std::vector<Handle>& out, bool activeOnly);
    void MarkDying(GameObject& o);
    void CallOnDestroy(GameObject& o);
    void FreeTree(GameObject& o);
    static void Compact(std::vector<Component*>& list, bool lateList);
    /// Puts the component at the end of the update list, in the last run or a new one.
    void AppendUpdate(Component& c);
    /// Compacts the update list and makes its runs again.
    void CompactUpdates();
    /// Adds `c`, the list's entry just before `end`, to the last run when it is of the same
    /// class's loop, or starts a run with it.
    void ExtendUpdateRuns(const Component& c, size_t end);
    static void ClearSlot(std::vector<Component*>& list, uint32_t& slot, bool& holes);
    void NotifyStopped(Component& c);

    /// A handle list for one tree walk, reused from walk to walk so that showing and hiding
    /// objects allocates nothing once the lists have grown. Walks nest (an OnEnable may activate
    /// another object), so each depth has its own list; they are kept by pointer so that a new
    /// depth never moves a list in use.
    class TreeScratch {
    public:
        explicit TreeScratch(World& world);
        ~TreeScratch();
        TreeScratch(const TreeScratch&) = delete;
        TreeScratch& operator=(const TreeScratch&) = delete;
        std::vector<Handle>& handles() { return *list_; }

    private:
        World& world_;
        std::vector<Handle>* list_;
    };

    // Queues hold handles: their entries may be destroyed before they are reached.
    std::vector<Handle> starts_;
    std::vector<Handle> startsRunning_;
    std::vector<Component*> updates_;      // live, started components with an Update
    using RunUpdatesFn = void (*)(std::vector<Component*>& list, size_t begin, size_t end);
    struct UpdateRun {
        RunUpdatesFn run;
        size_t end;  // one past its last slot of updates_; it begins where the one before ends
    };
    std::vector<UpdateRun> updateRuns_;    // cover updates_ from its start, holes included
    std::vector<Component*> lateUpdates_;  // live, started components with a LateUpdate
    std::vector<Handle> destroys_;         // objects and components, in request order
    std::vector<Handle> destroysRunning_;
    std::vector<Transform*> moved_[size_t(MoveChannel::Count)];
    std::vector<ComponentObserver*> observers_;
    std::vector<std::unique_ptr<std::vector<Handle>>> treeScratch_;
    size_t treeScratchDepth_ = 0;
    uint64_t hierarchyVersion_ = 0;
    bool updateHoles_ = false;
    bool lateUpdateHoles_ = false;
};

}  // namespace engine
