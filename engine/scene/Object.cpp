#include "engine/scene/Object.h"

#include "engine/scene/HandleRemap.h"

#include <cassert>

namespace engine {

HandleTable& HandleTable::Get() {
    // Never destroyed: an engine held in static storage (a fuzz target's, a tool's) is torn down
    // at exit after statics made later, and its objects still release their handles then.
    static HandleTable* table = new HandleTable;
    return *table;
}

HandleTable::HandleTable() {
    slots_.reserve(1024);
    slots_.emplace_back();  // index 0 stays unused: a zero handle is "none"
}

Handle HandleTable::Allocate(Object* object) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    slots_[index].object = object;
    return {index, slots_[index].generation};
}

void HandleTable::Bind(Handle handle, Object* object) {
    assert(handle.index != 0 && handle.index < slots_.size());
    assert(slots_[handle.index].generation == handle.generation);
    slots_[handle.index].object = object;
}

void HandleTable::Release(Handle handle) {
    if (handle.index == 0 || handle.index >= slots_.size()) return;
    Slot& slot = slots_[handle.index];
    if (slot.generation != handle.generation) return;
    slot.object = nullptr;
    ++slot.generation;
    if (slot.generation == 0) slot.generation = 1;  // wrap: generation 0 would never match anyway
    free_.push_back(handle.index);
}

Object::Object() : handle_(HandleTable::Get().Allocate(this)) {}

Object::Object(const Object& original, CopyTag) {
    Handle mapped = HandleRemap::Apply(original.handle_);
    if (mapped == original.handle_) {
        handle_ = HandleTable::Get().Allocate(this);
    } else {
        handle_ = mapped;
        HandleTable::Get().Bind(mapped, this);
    }
}

Object::~Object() { HandleTable::Get().Release(handle_); }

}  // namespace engine
