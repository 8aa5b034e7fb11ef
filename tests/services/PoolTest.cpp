// The object pool: first in first out, growth by exactly one, returns of objects not in use,
// pools sharing a type, objects destroyed behind the pool's back, and bad settings entries.

#include "ServicesFixture.h"

#include "services/PoolManager.h"
#include "services/PoolManagerSettings.h"

using namespace Vorrel;

namespace {

// A second pooled type beside the counting one, needed to show that lookup goes by type.
struct Shard : PoolObject {};
// Counts the pool's calls and then runs the base version, so the default behaviour, such as
// deactivating on Clear, stays in place.
struct Spark : PoolObject {
    int inits = 0, clears = 0;
    void Init() override {
        ++inits;
        PoolObject::Init();
    }
    void Clear() override {
        ++clears;
        PoolObject::Clear();
    }
};

// Tests add templates and entries first and then call Build, which hands the manager a pointer to
// the fixture's settings. The fixture owns the templates, and the entries merely point at them.
struct PoolTest : ServicesFixture {
    std::vector<engine::TemplateObject> templates;
    PoolManagerSettings settings;

    template <class T>
    engine::GameObject& Template(const char* name) {
        engine::TemplateObject& t = templates.emplace_back(engine::GameObject::CreateTemplate(name));
        t->template AddComponent<T>();
        // Gives out the object and not its handle, because a later emplace_back may move the
        // handles while the pool entries still point here.
        return *t;
    }
    void AddPool(engine::GameObject* templ, int quantity) {
        PoolManager::Pool entry;
        entry.poolTemplate = templ;
        entry.startPoolQuantity = quantity;
        settings.pools.push_back(entry);
    }
    PoolManager& Build() {
        auto& manager = engine::GameObject::Create("PoolManager").AddComponent<PoolManager>();
        // Must be set before the frame below, in which the pools are filled from it.
        manager.poolSettings = &settings;
        Frames(1);  // InitPools runs before the first frame
        return manager;
    }
    /// The scene objects made under the pool parents so far.
    size_t Made(const PoolManager& m) const {
        size_t n = 0;
        // Objects handed out are counted too, since they stay under their pool's parent; the sum
        // therefore shows growth and not what is waiting. A pool without a parent adds nothing.
        for (const auto& p : m.pools) n += p.poolParent ? p.poolParent->children().size() : 0;
        return n;
    }
};

}  // namespace

TEST_F(PoolTest, ReturnedObjectsComeBackFirstInFirstOut) {
    AddPool(&Template<Shard>("Shard"), 3);
    PoolManager& pool = Build();
    EXPECT_EQ(PoolManager::Instance.Get(), &pool);
    Shard* a = pool.GetFromPool<Shard>();
    Shard* b = pool.GetFromPool<Shard>();
    Shard* c = pool.GetFromPool<Shard>();
    ASSERT_TRUE(a && b && c);
    EXPECT_TRUE(a != b && b != c && a != c);
    EXPECT_FALSE(a->gameObject().activeSelf()) << "handed out inactive: the caller activates it";
    // The return order b, a, c differs from the order of handing out, so a pool that went by
    // creation order would fail the checks below.
    for (Shard* s : {b, a, c}) pool.SendBackToPool(*s);
    EXPECT_EQ(pool.GetFromPool<Shard>(), b);
    EXPECT_EQ(pool.GetFromPool<Shard>(), a);
    EXPECT_EQ(pool.GetFromPool<Shard>(), c);
    EXPECT_EQ(Made(pool), 3u) << "no growth while returned objects wait";
}

TEST_F(PoolTest, AnEmptyPoolGrowsByExactlyOneAndReusesBeforeGrowingAgain) {
    // With nothing made up front, the very first request has to grow the pool.
    AddPool(&Template<Spark>("Spark"), 0);
    PoolManager& pool = Build();
    EXPECT_EQ(Made(pool), 0u);
    Spark* first = pool.GetFromPool<Spark>();
    ASSERT_TRUE(first);
    EXPECT_EQ(Made(pool), 1u);
    EXPECT_EQ(first->inits, 1);
    // Activated as a caller would do, so that the deactivation on return can be seen.
    first->gameObject().SetActive(true);
    pool.SendBackToPool(*first);
    EXPECT_EQ(first->clears, 1);
    EXPECT_FALSE(first->gameObject().activeSelf()) << "Clear deactivates by default";
    // The returned object is taken first; that empties the pool again, and the next request makes
    // the second object.
    EXPECT_EQ(pool.GetFromPool<Spark>(), first);
    Spark* second = pool.GetFromPool<Spark>();
    EXPECT_NE(second, first);
    EXPECT_EQ(Made(pool), 2u);
    EXPECT_EQ(pool.pools[0].poolUnAvailable.size(), 2u);
}

TEST_F(PoolTest, ReturningAnObjectNotInUseChangesNothing) {
    AddPool(&Template<Spark>("Spark"), 2);
    PoolManager& pool = Build();
    Spark* s = pool.GetFromPool<Spark>();
    pool.SendBackToPool(*s);
    pool.SendBackToPool(*s);  // already back
    // The right type is not enough to be accepted: this object was made outside the pool and is
    // neither cleared nor queued.
    Spark* never = &engine::GameObject::Create("Stranger").AddComponent<Spark>();
    pool.SendBackToPool(*never);  // never handed out
    EXPECT_EQ(s->clears, 1);
    EXPECT_EQ(never->clears, 0);
    EXPECT_EQ(pool.pools[0].poolAvailable.size(), 2u);
    EXPECT_TRUE(pool.pools[0].poolUnAvailable.empty());
}

TEST_F(PoolTest, TypesMatchExactlyAndTheFirstPoolOfATypeServes) {
    engine::GameObject& shard = Template<Shard>("Shard");
    AddPool(&shard, 1);
    AddPool(&shard, 1);
    AddPool(&Template<Spark>("Spark"), 1);
    PoolManager& pool = Build();
    EXPECT_EQ(Made(pool), 3u);
    // One object is ready in the first pool, so the second and third requests each grow it by one,
    // although the second pool has a matching object waiting.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(pool.GetFromPool<Shard>());
    EXPECT_EQ(pool.pools[0].poolUnAvailable.size(), 3u) << "the first pool grows, the second is never asked";
    EXPECT_EQ(pool.pools[1].poolAvailable.size(), 1u);
    EXPECT_EQ(pool.GetFromPool<PoolObject>(), nullptr) << "the base type matches no derived template";
    EXPECT_EQ(pool.GetFromPool(engine::ComponentType::Of<engine::Transform>()), nullptr);
    EXPECT_TRUE(pool.GetFromPool<Spark>());
    // The parents share a name even though the templates differ, and they do not sit under
    // poolsParent. Find a pool's objects through its poolParent, not by name or hierarchy.
    EXPECT_EQ(pool.pools[0].poolParent->gameObject().name, pool.pools[2].poolParent->gameObject().name);
    EXPECT_EQ(pool.poolsParent->gameObject().name, "poolsParent");
    EXPECT_TRUE(pool.poolsParent->children().empty());
}

TEST_F(PoolTest, ObjectsDestroyedBehindThePoolsBackAreDroppedNotHandedOut) {
    AddPool(&Template<Shard>("Shard"), 2);
    PoolManager& pool = Build();
    PoolObject* waiting = pool.pools[0].poolAvailable[0].Get();
    // The destroyed object is at the front of the queue. The first request has to skip it and take
    // the other one, which leaves nothing for the second request.
    engine::DestroyImmediate(waiting->gameObject());  // a rebuild took it along
    Shard* out = pool.GetFromPool<Shard>();
    ASSERT_TRUE(out);
    Shard* inUse = pool.GetFromPool<Shard>();  // the pool grew instead of handing out the dead one
    ASSERT_TRUE(inUse);
    EXPECT_NE(out, inUse);
    // This one dies while handed out, so its entry sits in the in-use list until the next return
    // scans that list.
    engine::DestroyImmediate(out->gameObject());
    pool.SendBackToPool(*inUse);
    EXPECT_EQ(pool.pools[0].poolUnAvailable.size(), 0u) << "the dead in-use entry is dropped on the scan";
    EXPECT_EQ(pool.pools[0].poolAvailable.size(), 1u);
    EXPECT_EQ(pool.GetFromPool<Shard>(), inUse);
}

// The two bad entries come before the good one, which shows that an error does not stop the loop.
// The messages use the entry's position in the settings list, and the bare template yields no
// objects although three were asked for.
TEST_F(PoolTest, AnEntryWithoutAPoolObjectIsAContentErrorNamingTheEntry) {
    engine::TemplateObject& bare = templates.emplace_back(engine::GameObject::CreateTemplate("Bare"));
    AddPool(bare.get(), 3);
    AddPool(nullptr, 1);
    AddPool(&Template<Shard>("Shard"), 1);
    PoolManager& pool = Build();
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[0], "error: pool settings: pools[0]: template \"Bare\" carries no PoolObject component; add one "
                       "(or a type derived from it) to pool it");
    EXPECT_EQ(logs[1], "error: pool settings: pools[1] has no poolTemplate; the pool stays empty");
    EXPECT_EQ(Made(pool), 1u);
    EXPECT_TRUE(pool.GetFromPool<Shard>()) << "the good entry still works";
}
