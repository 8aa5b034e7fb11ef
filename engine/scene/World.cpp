/*
 * Runs the life cycle of components: Awake, OnEnable, Start, the per-frame updates, OnDisable and
 * OnDestroy. Activation queues a component for RunStarts, which calls Start and then puts it on
 * the update lists that RunUpdates and RunLateUpdates walk. Destruction is either queued for
 * FlushDestroys or done at once by DestroyNow. Hooks may change the world while a list is being
 * walked, so trees are walked by handle and update lists get holes instead of erasures. Flags on
 * each component record how far it has come, and they are set before the matching hook runs.
 */
#include "engine/scene/World.h"

#include "engine/platform/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cassert>

namespace engine {

World* World::Current() { return Engine::Instance ? &Engine::Instance->world() : nullptr; }

World::World() {
    updates_.reserve(1024);
    updateRuns_.reserve(256);
    lateUpdates_.reserve(256);
    // Both vectors of each swapped pair are reserved, since RunStarts and FlushDestroys exchange
    // their buffers.
    starts_.reserve(256);
    startsRunning_.reserve(256);
    destroys_.reserve(64);
    destroysRunning_.reserve(64);
}

World::~World() = default;

static Component* AsComponent(Handle h) { return engine::AsComponent(HandleTable::Get().Resolve(h)); }

// The run of a component whose class is made as itself (final): the virtual call.
static void RunVirtualUpdates(std::vector<Component*>& list, size_t begin, size_t end) {
    // The list is indexed afresh at each step because an Update may append to it and move its
    // storage. Null entries are holes left by removed components.
    for (size_t i = begin; i < end; ++i)
        if (Component* c = list[i]) ComponentHooks::Update(*c);
}

// ---------------------------------------------------------------------------------------------
// Hooks

void World::Awake(Component& c) {
    // Set before the hook, so an Activate started from inside Awake does not awaken the component
    // again.
    c.awakened_ = true;
    c.Awake();
}

void World::Enable(Component& c) {
    c.live_ = true;
    c.OnEnable();
    if (!c.live_ || c.destroyed_) return;  // OnEnable disabled or destroyed it
    if (!c.started_) {
        // A component switched off and on again before RunStarts is already in the queue and must
        // not be entered twice.
        if (!c.startQueued_) {
            c.startQueued_ = true;
            starts_.push_back(c.handle());
        }
    } else {
        AddToLists(c);
    }
}

void World::Disable(Component& c) {
    // Cleared and unlisted before OnDisable, so a nested request from the hook finds the component
    // already off and does not disable it twice.
    c.live_ = false;
    RemoveFromLists(c);
    c.OnDisable();
}

void World::AddToLists(Component& c) {
    // A class without the hook is never listed; nor is a Transform (a final class, so not looked
    // into, and one on every object).
    if (&c == &c.owner_->transform_) c.hasUpdate_ = c.hasLateUpdate_ = false;
    else if (c.type_) {
        // The flag is only ever narrowed here. Once DropUpdate has cleared it, disabling and
        // enabling the component again does not bring the updates back.
        c.hasUpdate_ = c.hasUpdate_ && c.type_->hasUpdate;
        c.hasLateUpdate_ = c.hasLateUpdate_ && c.type_->hasLateUpdate;
    }
    // The slot check keeps a component from being listed, and so updated, twice.
    if (c.hasUpdate_ && c.updateSlot_ == Component::kNoSlot) AppendUpdate(c);
    if (c.hasLateUpdate_ && c.lateUpdateSlot_ == Component::kNoSlot) {
        c.lateUpdateSlot_ = uint32_t(lateUpdates_.size());
        lateUpdates_.push_back(&c);
    }
}

// Leaves a hole that the walk skips; the list is compacted after its next walk.
void World::ClearSlot(std::vector<Component*>& list, uint32_t& slot, bool& holes) {
    if (slot == Component::kNoSlot) return;
    // The slot is the component's index in the list, so removal needs no search and shifts no
    // other slot while a walk is under way.
    list[slot] = nullptr;
    slot = Component::kNoSlot;
    holes = true;
}

void World::RemoveFromLists(Component& c) {
    ClearSlot(updates_, c.updateSlot_, updateHoles_);
    ClearSlot(lateUpdates_, c.lateUpdateSlot_, lateUpdateHoles_);
}

void World::DropUpdate(Component& c) {
    c.hasUpdate_ = false;
    ClearSlot(updates_, c.updateSlot_, updateHoles_);
}

void World::DropLateUpdate(Component& c) {
    c.hasLateUpdate_ = false;
    ClearSlot(lateUpdates_, c.lateUpdateSlot_, lateUpdateHoles_);
}

void World::AppendUpdate(Component& c) {
    c.updateSlot_ = uint32_t(updates_.size());
    updates_.push_back(&c);
    ExtendUpdateRuns(c, updates_.size());
}

void World::CompactUpdates() {
    Compact(updates_, false);
    updateRuns_.clear();
    // Compaction moves positions, so the old run ends no longer fit and the runs are rebuilt in
    // list order.
    for (size_t i = 0; i < updates_.size(); ++i) ExtendUpdateRuns(*updates_[i], i + 1);
}

void World::ExtendUpdateRuns(const Component& c, size_t end) {
    // A class made as a ComponentLeaf has its own loop; any other goes through the virtual call.
    const RunUpdatesFn run = c.type_ && c.type_->runUpdates ? c.type_->runUpdates : &RunVirtualUpdates;
    // A run stores only its end; it begins where the previous one ends. Three components sharing
    // loop X followed by two sharing Y give {X, 3}, {Y, 5}. Adding one to the end is enough
    // because components are fed in one at a time and in order, and holes still count.
    if (!updateRuns_.empty() && updateRuns_.back().run == run) ++updateRuns_.back().end;
    else updateRuns_.push_back({run, end});
}

// Closes the gaps in place and keeps the order: [A, null, B] becomes [A, B], and B's slot drops
// from 2 to 1.
void World::Compact(std::vector<Component*>& list, bool lateList) {
    size_t out = 0;
    for (Component* c : list) {
        if (!c) continue;
        (lateList ? c->lateUpdateSlot_ : c->updateSlot_) = uint32_t(out);
        list[out++] = c;
    }
    list.resize(out);
}

// ---------------------------------------------------------------------------------------------
// Activation

void World::CollectTree(GameObject& o, std::vector<Handle>& out, bool activeOnly) {
    // An inactive object cuts off its whole subtree here. Components come out parent before child,
    // which is also the order in which the hooks run.
    if (activeOnly && !o.activeSelf_) return;
    for (Component* c : o.components_) out.push_back(c->handle());
    for (Transform* child : o.transform_.children_) CollectTree(child->gameObject(), out, activeOnly);
}

World::TreeScratch::TreeScratch(World& world) : world_(world) {
    std::vector<std::unique_ptr<std::vector<Handle>>>& lists = world.treeScratch_;
    // Hooks can start another tree walk inside a running one, so each nesting level gets its own
    // list. The lists sit behind unique_ptr so that growing the outer vector does not move one in
    // use, and they are kept for reuse.
    if (world.treeScratchDepth_ == lists.size()) lists.push_back(std::make_unique<std::vector<Handle>>());
    list_ = lists[world.treeScratchDepth_++].get();
    list_->clear();
}

World::TreeScratch::~TreeScratch() {
    list_->clear();
    // Works as a stack: scratches must end in the reverse order of their creation, as nested
    // locals do.
    --world_.treeScratchDepth_;
}

void World::Activate(GameObject& root) {
    GameObject* const roots[] = {&root};
    Activate(roots);
}

void World::Activate(std::span<GameObject* const> roots) {
    TreeScratch scratch(*this);
    std::vector<Handle>& tree = scratch.handles();
    for (GameObject* root : roots)
        if (!root->isTemplate() && !root->dying_ && root->activeInHierarchy()) CollectTree(*root, tree, true);
    // Every Awake in all the trees runs before the first OnEnable. Each handle is resolved again
    // and its state rechecked, because an earlier hook may have destroyed, disabled or deactivated
    // the component.
    for (Handle h : tree) {
        Component* c = AsComponent(h);
        if (c && !c->awakened_ && !c->destroyed_ && c->owner_->activeInHierarchy()) Awake(*c);
    }
    for (Handle h : tree) {
        Component* c = AsComponent(h);
        if (c && c->awakened_ && c->enabled_ && !c->live_ && !c->destroyed_ && c->owner_->activeInHierarchy())
            Enable(*c);
    }
}

void World::Deactivate(GameObject& root) {
    TreeScratch scratch(*this);
    std::vector<Handle>& tree = scratch.handles();
    // Takes inactive objects too: the root may already be switched off, which would end an
    // active-only walk at once. The live_ test then picks those that need OnDisable.
    CollectTree(root, tree, false);
    for (Handle h : tree) {
        Component* c = AsComponent(h);
        if (c && c->live_) Disable(*c);
    }
    if (observers_.empty()) return;
    // Observers hear of each component still alive, live before or not, and only after the last
    // OnDisable. One that is destroyed later is reported again when it is freed.
    for (Handle h : tree)
        if (Component* c = AsComponent(h)) NotifyStopped(*c);
}

// ---------------------------------------------------------------------------------------------
// Observers

void World::AddObserver(ComponentObserver& observer) { observers_.push_back(&observer); }

void World::RemoveObserver(ComponentObserver& observer) { std::erase(observers_, &observer); }

void World::NotifyStopped(Component& c) {
    // Walks by index and reads the size each time, so an observer may add another from its
    // callback.
    for (size_t i = 0; i < observers_.size(); ++i) observers_[i]->ComponentStopped(c);
}

void World::ComponentAdded(Component& c) {
    if (!c.owner_->activeInHierarchy()) return;  // created when its object is first activated
    Awake(c);
    if (c.enabled_ && !c.live_ && !c.destroyed_ && c.owner_->activeInHierarchy()) Enable(c);
}

void World::ComponentEnabledChanged(Component& c) {
    // Before Awake a change of the flag needs no action, since Activate reads enabled_ itself.
    if (c.destroyed_ || !c.awakened_) return;
    bool shouldBeLive = c.enabled_ && c.owner_->activeInHierarchy();
    if (shouldBeLive && !c.live_) Enable(c);
    else if (!shouldBeLive && c.live_) Disable(c);
}

// ---------------------------------------------------------------------------------------------
// Frame phases

void World::RunStarts() {
    // Starts queued by a Start hook land in the other vector and wait for the next call.
    startsRunning_.swap(starts_);
    for (Handle h : startsRunning_) {
        Component* c = AsComponent(h);
        if (!c) continue;
        // Cleared before the checks below, so a component skipped now can be queued again by
        // Enable.
        c->startQueued_ = false;
        if (!c->live_ || c->started_) continue;  // disabled since: it starts when next enabled
        c->started_ = true;
        c->Start();
        if (c->live_ && !c->destroyed_) AddToLists(*c);
    }
    startsRunning_.clear();
}

void World::RunUpdates() {
    // Components that join during the walk (past n, in the last run or new ones) wait a frame.
    const size_t n = updates_.size();
    const size_t runs = updateRuns_.size();
    size_t begin = 0;
    for (size_t r = 0; r < runs && begin < n; ++r) {
        // Copied because an Update may append a run and move the storage of updateRuns_.
        const UpdateRun run = updateRuns_[r];
        // The last run can grow during the walk: with n = 5 and an end that has become 7, the loop
        // still stops at 5.
        const size_t end = std::min(run.end, n);
        run.run(updates_, begin, end);
        begin = end;
    }
    // Compaction waits until the walk is over, since it changes the slots and positions the walk
    // relies on.
    if (updateHoles_) {
        CompactUpdates();
        updateHoles_ = false;
    }
}

void World::RunLateUpdates() {
    // Components added by a LateUpdate sit past n and get their first call in the next walk.
    const size_t n = lateUpdates_.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = lateUpdates_[i]) c->LateUpdate();
    if (lateUpdateHoles_) {
        Compact(lateUpdates_, true);
        lateUpdateHoles_ = false;
    }
}

// ---------------------------------------------------------------------------------------------
// Destruction

void World::DestroyLater(GameObject& o) {
    if (o.destroyPending_ || o.dying_) return;
    o.destroyPending_ = true;
    destroys_.push_back(o.handle());
}

void World::DestroyLater(Component& c) {
    if (&c == &c.owner_->transform_) {
        Log::Error("cannot destroy the Transform of \"" + c.name() + "\"; destroy the object instead");
        return;
    }
    if (c.destroyed_) return;
    // May be queued more than once; after the first destroy the remaining handles no longer
    // resolve.
    destroys_.push_back(c.handle());
}

void World::FlushDestroys() {
    // Destroys requested by OnDestroy hooks run in the same flush, after the earlier ones.
    while (!destroys_.empty()) {
        destroysRunning_.swap(destroys_);
        for (Handle h : destroysRunning_) {
            // Resolved only now, since an earlier entry in the batch may have freed this object
            // along with its parent.
            Object* o = HandleTable::Get().Resolve(h);
            if (GameObject* go = AsGameObject(o)) DestroyNow(*go);
            else if (Component* c = engine::AsComponent(o)) DestroyNow(*c);
        }
        destroysRunning_.clear();
    }
}

// Marks the entire tree before the first OnDestroy, so that destroy requests made by those hooks
// return early.
void World::MarkDying(GameObject& o) {
    o.dying_ = true;
    for (Component* c : o.components_) c->destroyed_ = true;
    for (Transform* child : o.transform_.children_) MarkDying(child->gameObject());
}

void World::CallOnDestroy(GameObject& o) {
    // Walks by handle: an OnDestroy may destroy other parts of the tree immediately.
    TreeScratch scratch(*this);
    std::vector<Handle>& tree = scratch.handles();
    CollectTree(o, tree, false);
    for (Handle h : tree) {
        Component* c = AsComponent(h);
        // A component that never had Awake gets no OnDestroy, and clearing the flag first limits
        // it to one call.
        if (c && c->awakened_) {
            c->awakened_ = false;
            c->OnDestroy();
        }
    }
}

void World::DestroyNow(GameObject& o) {
    if (o.dying_) return;
    Handle self = o.handle();
    bool wasActive = o.activeInHierarchy();
    // OnDisable runs while the tree is still whole, then OnDestroy; only then is it marked
    // dying, so hooks still see their own components. Destroys of parts of the tree requested
    // from those hooks are harmless no-ops once the tree is marked.
    if (wasActive) Deactivate(o);
    // An OnDisable hook may have destroyed the object. The handle is compared first, so o is not
    // read once it has been freed.
    if (HandleTable::Get().Resolve(self) != &o || o.dying_) return;
    MarkDying(o);
    CallOnDestroy(o);
    // Unlink from the parent or the scene, then free the whole tree.
    Transform& t = o.transform_;
    if (t.parent_) {
        auto& sib = t.parent_->children_;
        sib.erase(std::find(sib.begin(), sib.end(), &t));
        t.parent_ = nullptr;
    } else if (o.scene_) {
        o.scene_->RemoveRoot(&o);
    }
    FreeTree(o);
}

// Frees children before their parent. The moved, update and late-update lists hold raw pointers,
// so each entry has to go before the delete.
void World::FreeTree(GameObject& o) {
    for (Transform* child : o.transform_.children_) FreeTree(child->gameObject());
    o.transform_.children_.clear();
    ForgetMoved(o.transform_);
    for (Component* c : o.components_) {
        NotifyStopped(*c);
        RemoveFromLists(*c);
    }
    delete &o;
}

void World::DestroyNow(Component& c) {
    if (&c == &c.owner_->transform_) {
        Log::Error("cannot destroy the Transform of \"" + c.name() + "\"; destroy the object instead");
        return;
    }
    if (c.destroyed_) return;
    Handle self = c.handle();
    if (c.live_) Disable(c);
    // OnDisable may already have destroyed the component, so the handle is checked before any
    // member is read.
    if (HandleTable::Get().Resolve(self) != &c || c.destroyed_) return;
    c.destroyed_ = true;
    if (c.awakened_) {
        c.awakened_ = false;
        c.OnDestroy();
    }
    NotifyStopped(c);
    RemoveFromLists(c);
    auto& list = c.owner_->components_;
    list.erase(std::find(list.begin(), list.end(), &c));
    delete &c;
}

// ---------------------------------------------------------------------------------------------
// Moved transforms

void World::QueueMoved(Transform& t, MoveChannel channel) {
    // Expects a channel whose bit is not yet set, as Changed ensures; otherwise the transform
    // would be listed twice.
    t.queued_ |= uint8_t(1u << unsigned(channel));
    moved_[size_t(channel)].push_back(&t);
}

void World::ClearMoved(MoveChannel channel) {
    const uint8_t bit = uint8_t(1u << unsigned(channel));
    std::vector<Transform*>& list = moved_[size_t(channel)];
    // Without this reset, later moves would count as already queued and never reach the list
    // again.
    for (Transform* t : list) t->queued_ &= uint8_t(~bit);
    list.clear();
}

void World::ForgetMoved(Transform& t) {
    for (unsigned c = 0; c < unsigned(MoveChannel::Count); ++c) {
        const uint8_t bit = uint8_t(1u << c);
        // The queued bits tell which lists hold the transform, so one that has not moved is
        // forgotten without a search.
        if (!(t.queued_ & bit)) continue;
        std::vector<Transform*>& list = moved_[c];
        list.erase(std::remove(list.begin(), list.end(), &t), list.end());
    }
    t.queued_ = 0;
}

}  // namespace engine
