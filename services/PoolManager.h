#pragma once
// PoolManager: ready-made, inactive copies of template objects, so gameplay takes one instead of
// instantiating and gives it back instead of destroying it.
//
// Start (InitPools): every entry of `poolSettings` is copied into a working pool, in settings
// order, with its own top-level parent object, and filled with `startPoolQuantity` objects.
// Parents and objects live outside the game container, so they outlive level rebuilds.
//
// GetFromPool(type): the first pool whose template's PoolObject is exactly `type` (a base type
// matches nothing) hands out the object that has waited longest, still inactive; an empty pool
// grows by exactly one object first. SendBackToPool(object): every pool holding it as in use
// takes it back (Clear, then to the end of the waiting line); an object not in use is ignored.
// Pools never shrink. Entries are checked handles: an object destroyed by someone else (a level
// rebuild that took it along) is dropped from its pool, never handed out again.
//
// Cost: a request or a return scans the pools, a return also their in-use lists; steady state
// (objects going out and coming back) allocates nothing.

#include "engine/content/FieldTable.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Ref.h"
#include "services/PoolObject.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vorrel {

class PoolManagerSettings;

class PoolManager : public engine::Component {
public:
    /// One pool: a settings entry, and (copied) a working pool.
    struct Pool {
        /// The template the pool copies; it must carry a PoolObject (or derived) component.
        engine::Ref<engine::GameObject> poolTemplate;
        int32_t startPoolQuantity = 0;
        /// The concrete type of the template's PoolObject: the key requests look for.
        const engine::ComponentType* templateType = nullptr;
        /// Waiting to be handed out, oldest first.
        std::vector<engine::Ref<PoolObject>> poolAvailable;
        /// Handed out and not yet returned, in hand-out order.
        std::vector<engine::Ref<PoolObject>> poolUnAvailable;
        engine::Ref<engine::Transform> poolParent;

        /// A member-wise copy with `templateType` filled in from the template when empty.
        Pool ShallowCopy() const;
        /// Adds one new object at the end of `poolAvailable` and runs its Init().
        void InstantiateInPool();

        static const engine::FieldTable& Fields();
    };

    /// The pool manager; set on creation.
    static engine::Ref<PoolManager> Instance;

    const PoolManagerSettings* poolSettings = nullptr;
    std::vector<Pool> pools;
    /// An empty object named "poolsParent", made at start.
    engine::Ref<engine::Transform> poolsParent;

    /// Builds the working pools (before the first frame). An entry without a template, or whose
    /// template carries no PoolObject, is a content error naming the asset and the entry's index;
    /// that pool stays empty and matches no request.
    void InitPools();
    /// The longest-waiting object of the pool of exactly `_poolType`, or null when no pool has it.
    PoolObject* GetFromPool(const engine::ComponentType& _poolType);
    template <class T>
    T* GetFromPool() {
        return static_cast<T*>(GetFromPool(engine::ComponentType::Of<T>()));
    }
    /// Takes `_poolObject` back into every pool that has it in use; otherwise does nothing.
    void SendBackToPool(PoolObject& _poolObject);

    static const engine::FieldTable& Fields();

protected:
    void Awake() override;
    void Start() override;

private:
    bool CheckEntry(const Pool& entry, size_t index) const;
};

}  // namespace Vorrel
