/*
 * Gives each renderer a slot in `entries_` and keeps the slot's index in the renderer's `cullId_`,
 * so finding its entry needs no search. Moves, mesh edits and BoundsChanged only queue ids; Update
 * drains that queue, asks for new boxes, sums the scene box and finally decides whether to rebuild
 * the tree. Call TakeMoves before Update, or a move shows up a frame late. Query then joins the
 * tree's hits with a scan of the loose list.
 */
#include "engine/render/RendererCulling.h"

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace engine {

namespace {
// Compares raw bytes, so 0.0 and -0.0 count as different; that costs a needless update at worst.
bool Same(const Bounds& a, const Bounds& b) { return std::memcmp(&a, &b, sizeof(Bounds)) == 0; }
}  // namespace

// Adding a registered renderer again does nothing. Slots given up by Remove are reused first, so
// `entries_` grows only to the highest number registered at one time.
void RendererCulling::Add(Renderer& r) {
    if (r.cullId_ != UINT32_MAX) return;
    uint32_t id;
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
    } else {
        id = uint32_t(entries_.size());
        entries_.emplace_back();
    }
    r.cullId_ = id;
    Entry& e = entries_[id];
    e = Entry{};
    e.renderer = &r;
    // Asked once here; a renderer that changes its answer later must be removed and added again.
    e.follows = r.boundsFollowTransform();
    e.bounded = r.WorldBounds(e.bounds);
    // Present from the first frame (a loaded level): settles with the first Update.
    e.lastMoved = frame_ - kSettleFrames;
    if (!e.bounded) ++unbounded_;
    ++count_;
    AddLoose(id);
    r.transform().SetTracked(true, MoveChannel::Render);
}

void RendererCulling::Remove(Renderer& r) {
    const uint32_t id = r.cullId_;
    if (id == UINT32_MAX) return;
    Entry& e = entries_[id];
    assert(e.renderer == &r);
    if (e.place == Place::Tree) tree_.Remove(id);
    else RemoveLoose(id);
    if (!e.bounded) --unbounded_;
    // Clearing the entry also clears `dirty`, so an id still waiting in `dirty_` is skipped by
    // Update, even if the slot has a new owner by then.
    e = Entry{};
    free_.push_back(id);
    --count_;
    r.cullId_ = UINT32_MAX;
}

void RendererCulling::AddLoose(uint32_t id) {
    Entry& e = entries_[id];
    e.place = Place::Loose;
    e.looseIndex = uint32_t(loose_.size());
    loose_.push_back(id);
}

// Fills the gap with the last id, so removal takes constant time but changes the order of
// `loose_`. When `id` is itself the last, the steps still work because its own index is reset only
// at the end.
void RendererCulling::RemoveLoose(uint32_t id) {
    Entry& e = entries_[id];
    const uint32_t at = e.looseIndex;
    loose_[at] = loose_.back();
    entries_[loose_[at]].looseIndex = at;
    loose_.pop_back();
    e.looseIndex = UINT32_MAX;
}

void RendererCulling::MarkDirty(uint32_t id) {
    Entry& e = entries_[id];
    if (e.dirty || !e.follows) return;  // the others are re-bounded every frame anyway
    e.dirty = true;
    dirty_.push_back(id);
}

void RendererCulling::BoundsChanged(Renderer& r) {
    if (r.cullId_ != UINT32_MAX) MarkDirty(r.cullId_);
}

// Marks every registered renderer on a moved object, as one object may carry several. The queue is
// cleared only after the walk.
void RendererCulling::TakeMoves(World& world) {
    for (Transform* t : world.moved(MoveChannel::Render))
        for (Component* c : t->gameObject().components())
            if (auto* r = c->As<Renderer>(); r && r->cullId_ != UINT32_MAX) MarkDirty(r->cullId_);
    world.ClearMoved(MoveChannel::Render);
}

void RendererCulling::Rebound(uint32_t id) {
    Entry& e = entries_[id];
    Bounds b;
    const bool bounded = e.renderer->WorldBounds(b);
    // An unchanged box keeps its place and its settle time, so a mesh edit that re-asks everyone
    // does not empty the tree.
    if (bounded == e.bounded && (!bounded || Same(b, e.bounds))) return;
    if (bounded != e.bounded) unbounded_ += bounded ? size_t(-1) : 1;
    e.bounds = b;
    e.bounded = bounded;
    e.lastMoved = frame_;
    if (e.place == Place::Tree) {
        tree_.Remove(id);
        AddLoose(id);
    }
}

void RendererCulling::Update() {
    ++frame_;
    if (meshEdits_ != Mesh::editCount()) {
        // Some mesh changed shape: whoever draws it has new bounds (rare: loads and edits).
        meshEdits_ = Mesh::editCount();
        for (uint32_t id = 0; id < entries_.size(); ++id)
            if (entries_[id].renderer) MarkDirty(id);
    }
    for (uint32_t id : dirty_) {
        Entry& e = entries_[id];
        if (!e.dirty) continue;  // removed (or taken care of) since it was queued
        e.dirty = false;
        Rebound(id);
    }
    dirty_.clear();
    // Taken after the queue is drained: renderers that just left the tree are in the loose list by
    // now and are added below with their new boxes.
    sceneBounds_ = tree_.bounds();
    for (uint32_t id : loose_) {
        Entry& e = entries_[id];
        if (!e.follows) {
            e.bounded = e.renderer->WorldBounds(e.bounds);
            e.lastMoved = frame_;
        }
        if (e.bounded) sceneBounds_.Encapsulate(e.bounds);
    }
    MaybeRebuild();
}

void RendererCulling::MaybeRebuild() {
    size_t settled = 0;
    for (uint32_t id : loose_) {
        const Entry& e = entries_[id];
        settled += e.follows && e.bounded && frame_ - e.lastMoved >= kSettleFrames;
    }
    // A tree of 800 needs 100 settled renderers (800 / 8), while one of 100 needs 32, since 12 is
    // under the minimum.
    const bool worth = settled >= std::max(kRebuildAtLeast, tree_.size() / 8);
    const bool holey = tree_.removed() > std::max(kRebuildAtLeast, tree_.size());
    if (!worth && !holey) return;
    buildScratch_.clear();
    // Walks the entries rather than `loose_`, because RemoveLoose reorders that list during the
    // loop.
    for (uint32_t id = 0; id < entries_.size(); ++id) {
        Entry& e = entries_[id];
        if (!e.renderer) continue;
        const bool joins = e.place == Place::Tree || (e.follows && e.bounded && frame_ - e.lastMoved >= kSettleFrames);
        if (!joins) continue;
        if (e.place == Place::Loose) RemoveLoose(id);
        e.place = Place::Tree;
        buildScratch_.push_back({e.bounds, id});
    }
    tree_.Build(buildScratch_);
}

// Appends to `out` without clearing it. Although const, it writes the shared `queryScratch_`, so
// two queries on one object must not overlap.
size_t RendererCulling::Query(const Frustum& frustum, std::vector<Renderer*>& out) const {
    queryScratch_.clear();
    tree_.Query(frustum, queryScratch_);
    for (uint32_t id : queryScratch_) out.push_back(entries_[id].renderer);
    for (uint32_t id : loose_) {
        const Entry& e = entries_[id];
        if (!e.bounded || frustum.Intersects(e.bounds)) out.push_back(e.renderer);
    }
    return queryScratch_.size();
}

}  // namespace engine

namespace engine {

void RendererCulling::All(std::vector<Renderer*>& out) const {
    for (const Entry& e : entries_)
        if (e.renderer) out.push_back(e.renderer);
}

}  // namespace engine
