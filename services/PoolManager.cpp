/*
 * Builds working pools from the settings entries and moves checked handles between each pool's
 * waiting and in-use lists. InitPools copies an entry, keys it by its template's type and creates
 * the starting objects; GetFromPool matches that key and moves the front handle to the in-use
 * list; SendBackToPool finds it there and queues it again. InitPools has to run first: with no
 * pools, a request gets null and a return does nothing.
 */
#include "services/PoolManager.h"

#include "engine/content/AssetCache.h"
#include "engine/platform/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeName.h"
#include "services/PoolManagerSettings.h"

#include <algorithm>

namespace Vorrel {

engine::Ref<PoolManager> PoolManager::Instance;

namespace {

// The first live entry of `list` equal to `object`, dropping dead entries met on the way.
std::vector<engine::Ref<PoolObject>>::iterator FindLive(std::vector<engine::Ref<PoolObject>>& list,
                                                         const PoolObject& object) {
    auto it = list.begin();
    while (it != list.end()) {
        PoolObject* p = it->Get();
        if (!p) {
            // erase gives the iterator of the following entry, so the loop must not advance here
            // or it would skip one.
            it = list.erase(it);
            continue;
        }
        if (p == &object) return it;
        ++it;
    }
    // Not found. This is the end after the erasures, so callers must compare it with an end()
    // taken after the call.
    return it;
}

// Gives the quoted asset path when the cache knows the template, else its quoted object name, for
// use in error messages.
std::string TemplateName(const engine::GameObject& root) {
    if (engine::Engine::Instance)
        if (auto* cache = engine::Engine::Instance->FindModule<engine::AssetCache>()) {
            std::string path = cache->PathOf(root);
            if (!path.empty()) return "\"" + path + "\"";
        }
    return "\"" + root.name + "\"";
}

}  // namespace

const engine::FieldTable& PoolManager::Pool::Fields() {
    using F = engine::FieldsOf<Pool>;
    // Only the authored fields are listed; the type, the lists and the parent are run-time state
    // filled in by InitPools.
    static const engine::FieldTable table = F::Table({
        F::Member<&Pool::poolTemplate>("poolTemplate"),
        F::Member<&Pool::startPoolQuantity>("startPoolQuantity"),
    });
    return table;
}

const engine::FieldTable& PoolManager::Fields() {
    using F = engine::FieldsOf<PoolManager>;
    static const engine::FieldTable table = F::Table({F::Member<&PoolManager::poolSettings>("poolSettings")});
    return table;
}

PoolManager::Pool PoolManager::Pool::ShallowCopy() const {
    Pool copy = *this;
    // A type that is already set is kept. Otherwise type() supplies the component's concrete type,
    // so a template with a derived component is keyed by the derived type, not by PoolObject.
    if (!copy.templateType && poolTemplate)
        if (const auto* pooled = poolTemplate->GetComponent<PoolObject>()) copy.templateType = &pooled->type();
    return copy;
}

void PoolManager::Pool::InstantiateInPool() {
    if (!poolTemplate || !templateType) return;  // reported once, when the pools were built
    engine::GameObject& made = engine::Instantiate(*poolTemplate, poolParent.Get());
    // A templateType is set only if the template carried a PoolObject, which is why the copy's
    // component is used without a null check.
    PoolObject* pooled = made.GetComponent<PoolObject>();
    poolAvailable.push_back(pooled);
    pooled->Init();
}

void PoolManager::Awake() { Instance = this; }

void PoolManager::Start() { InitPools(); }

bool PoolManager::CheckEntry(const Pool& entry, size_t index) const {
    // The index counts from 0, so the second entry is reported as pools[1].
    const std::string where = (poolSettings->assetPath().empty() ? std::string("pool settings") : poolSettings->assetPath()) +
                              ": pools[" + std::to_string(index) + "]";
    if (!entry.poolTemplate) {
        engine::Log::Error(where + " has no poolTemplate; the pool stays empty");
        return false;
    }
    if (!entry.poolTemplate->GetComponent<PoolObject>()) {
        engine::Log::Error(where + ": template " + TemplateName(*entry.poolTemplate) +
                           " carries no PoolObject component; add one (or a type derived from it) to pool it");
        return false;
    }
    return true;
}

void PoolManager::InitPools() {
    pools.clear();
    poolsParent = &engine::GameObject::Create("poolsParent").transform();
    if (!poolSettings) return;
    static const std::string parentName(engine::TypeName<Pool>());
    pools.reserve(poolSettings->pools.size());
    for (size_t i = 0; i < poolSettings->pools.size(); ++i) {
        const Pool& entry = poolSettings->pools[i];
        const bool usable = CheckEntry(entry, i);
        // A rejected entry still gets its pool, so indexes in `pools` match those in the settings.
        Pool& pool = pools.emplace_back(entry.ShallowCopy());
        // ShallowCopy may have carried a type over; with null here no request can match, because
        // GetFromPool compares with the address of a real type.
        if (!usable) pool.templateType = nullptr;
        pool.poolAvailable.clear();
        pool.poolUnAvailable.clear();
        pool.poolParent = &engine::GameObject::Create(parentName).transform();
        // A quantity of zero or less creates nothing up front; a usable pool then grows on its
        // first request.
        for (int32_t n = 0; usable && n < pool.startPoolQuantity; ++n) pool.InstantiateInPool();
    }
}

PoolObject* PoolManager::GetFromPool(const engine::ComponentType& _poolType) {
    for (Pool& pool : pools) {
        // Types are compared by address. If two pools share a type, the first one answers even
        // when it has nothing to give.
        if (pool.templateType != &_poolType) continue;
        auto& waiting = pool.poolAvailable;
        // Objects destroyed behind the pool's back are dropped, never handed out.
        auto firstLive = std::find_if(waiting.begin(), waiting.end(), [](const auto& r) { return bool(r); });
        // Only the dead handles at the front go: from dead, dead, live, dead the first two are
        // erased and the last stays until it reaches the front.
        waiting.erase(waiting.begin(), firstLive);
        if (waiting.empty()) pool.InstantiateInPool();
        // Still empty when the pool could not grow, for instance because its template no longer
        // exists.
        if (waiting.empty()) return nullptr;
        PoolObject* object = waiting.front().Get();
        pool.poolUnAvailable.push_back(object);
        // Erasing the front keeps the rest in order: with A, B, C waiting, A goes out and B is
        // next.
        waiting.erase(waiting.begin());
        return object;
    }
    return nullptr;
}

void PoolManager::SendBackToPool(PoolObject& _poolObject) {
    for (Pool& pool : pools) {
        auto it = FindLive(pool.poolUnAvailable, _poolObject);
        // A second return of the same object ends here, so it is neither cleared again nor queued
        // twice.
        if (it == pool.poolUnAvailable.end()) continue;
        _poolObject.Clear();
        // Copy the handle before the erase below, which invalidates `it`.
        pool.poolAvailable.push_back(*it);
        pool.poolUnAvailable.erase(it);
    }
}

}  // namespace Vorrel
