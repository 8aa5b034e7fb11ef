#pragma once
// Object: the base of everything a scene holds (game objects and components). Every object owns
// one slot in the process-wide handle table; `Ref<T>` handles name that slot plus its generation,
// so a handle to a destroyed object reads as empty instead of dangling.
//
// The handle table is the one process-wide structure of the scene runtime besides
// `Engine::Instance`: handles must stay checkable after the world that made them is gone
// (a test fixture torn down, a template freed), so the table outlives every world.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// A slot index plus generation. Index 0 is never used, so a zero handle is "none".
struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
};

class Object;

/// Slots for live objects; freed slots bump their generation and are reused last-in first-out.
class HandleTable {
public:
    static HandleTable& Get();

    Handle Allocate(Object* object);
    void Release(Handle handle);
    /// The object behind `handle`, or null when it was released (or never existed).
    Object* Resolve(Handle handle) const {
        if (handle.index == 0 || handle.index >= slots_.size()) return nullptr;
        const Slot& slot = slots_[handle.index];
        return slot.generation == handle.generation ? slot.object : nullptr;
    }
    /// Points a reserved slot at its object (Instantiate reserves handles before copying).
    void Bind(Handle handle, Object* object);

private:
    HandleTable();
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    Handle handle() const { return handle_; }

    /// What an object behind a handle is, so that lookups by handle (on every frame's path)
    /// need no cast through the class tree. Set by the GameObject and Component constructors.
    enum class Kind : uint8_t { Other, GameObject, Component };
    Kind kind() const { return kind_; }

protected:
    Object();
    struct CopyTag {};
    /// The copy of `original`: adopts the handle a template copy reserved for it (see
    /// HandleRemap), or a fresh one when no copy of a tree is under way.
    Object(const Object& original, CopyTag);

    Kind kind_ = Kind::Other;

private:
    Handle handle_;
};

}  // namespace engine
