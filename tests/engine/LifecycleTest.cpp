// Order of the component lifecycle: creation, enabling, start, per-frame calls, destruction.

#include "AllocationCounter.h"
#include "Probe.h"

#include <gtest/gtest.h>

using namespace engine;
using Calls = std::vector<std::string>;

namespace {

// log.Take() hands over the recorded calls and empties the log, so each expectation covers just
// what happened since the Take before it. A bare Take() drops calls a test does not care about.
struct LifecycleTest : ::testing::Test {
    ProbeLog log;  // outlives the engine, whose shutdown still records hooks
    Engine e;

    // A template "A" with child "B" (and B's child "C"), each with a probe.
    TemplateObject MakeTree() {
        // Objects created under a template's transform belong to the template too, which is why
        // the probes on B and C stay silent until the tree is instantiated.
        TemplateObject a = GameObject::CreateTemplate("A");
        AddProbe(*a, log, "A");
        GameObject& b = GameObject::Create("B", &a->transform());
        AddProbe(b, log, "B");
        GameObject& c = GameObject::Create("C", &b.transform());
        AddProbe(c, log, "C");
        return a;
    }
};

}  // namespace

// Each phase finishes for the whole tree before the next begins, parents first. An OnEnable can
// therefore count on the Awake of its children having run. Start waits for the next frame, where
// it comes before the first Update.
TEST_F(LifecycleTest, InstantiateAwakesWholeTreeBeforeAnyEnableAndStartsNextFrame) {
    TemplateObject tpl = MakeTree();
    EXPECT_TRUE(log.Take().empty()) << "template objects run no hooks";
    Instantiate(*tpl);
    EXPECT_EQ(log.Take(), (Calls{"A.Awake", "B.Awake", "C.Awake", "A.OnEnable", "B.OnEnable", "C.OnEnable"}));
    e.StepHeadless();
    EXPECT_EQ(log.Take(), (Calls{"A.Start", "B.Start", "C.Start", "A.Update", "B.Update", "C.Update",
                                 "A.LateUpdate", "B.LateUpdate", "C.LateUpdate"}));
    e.StepHeadless();
    EXPECT_EQ(log.Take(), (Calls{"A.Update", "B.Update", "C.Update", "A.LateUpdate", "B.LateUpdate", "C.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectsAreCreatedWhenFirstActivated) {
    TemplateObject tpl = MakeTree();
    // The flag is set on B alone; C is still active by its own setting but sits under an inactive
    // parent, which keeps it from waking as well.
    tpl->transform().GetChild(0).gameObject().SetActive(false);  // B (and so C) inactive
    GameObject& a = Instantiate(*tpl);
    EXPECT_EQ(log.Take(), (Calls{"A.Awake", "A.OnEnable"}));
    GameObject& b = a.transform().GetChild(0).gameObject();
    EXPECT_FALSE(b.GetComponent<Probe>()->awakened());
    // This frame uses up A's Start, so the last expectation of the test shows Start for B and C
    // alone.
    e.StepHeadless();
    log.Take();
    // The first activation makes up for the missed creation: Awake for both objects, then OnEnable
    // for both.
    b.SetActive(true);
    EXPECT_EQ(log.Take(), (Calls{"B.Awake", "C.Awake", "B.OnEnable", "C.OnEnable"}));
    b.SetActive(false);
    EXPECT_EQ(log.Take(), (Calls{"B.OnDisable", "C.OnDisable"}));
    b.SetActive(true);
    EXPECT_EQ(log.Take(), (Calls{"B.OnEnable", "C.OnEnable"})) << "Awake runs once";
    // Being hidden and shown again before this frame neither loses the pending Start nor doubles
    // it. B and C joined after A, so they update after it.
    e.StepHeadless();
    EXPECT_EQ(log.Take(), (Calls{"B.Start", "C.Start", "A.Update", "B.Update", "C.Update", "A.LateUpdate",
                                 "B.LateUpdate", "C.LateUpdate"}));
}

// Awake asks for an active object, while OnEnable, Start and the per-frame calls also ask for an
// enabled component.
TEST_F(LifecycleTest, DisabledComponentIsAwakeButStartsOnlyWhenEnabled) {
    TemplateObject tpl = GameObject::CreateTemplate("A");
    // The disabled state is set on the template and carried over to the instance, so the copy
    // never passes through an enabled moment.
    AddProbe(*tpl, log, "A").SetEnabled(false);
    Probe& p = *Instantiate(*tpl).GetComponent<Probe>();
    EXPECT_EQ(log.Take(), (Calls{"A.Awake"}));
    e.StepHeadless();
    EXPECT_TRUE(log.Take().empty());
    p.SetEnabled(true);
    EXPECT_EQ(log.Take(), (Calls{"A.OnEnable"}));
    e.StepHeadless();
    EXPECT_EQ(log.Take(), (Calls{"A.Start", "A.Update", "A.LateUpdate"}));
}

// Unlike a component that is disabled from the beginning, this one has already had its OnEnable
// when it is switched off, with its Start still due.
TEST_F(LifecycleTest, DisabledBeforeTheStartPhaseStartsWhenReenabled) {
    TemplateObject tpl = GameObject::CreateTemplate("A");
    AddProbe(*tpl, log, "A");
    Probe& p = *Instantiate(*tpl).GetComponent<Probe>();
    p.SetEnabled(false);
    // The Start phase must pass over the disabled probe without using up its Start, which then
    // runs in the first frame after it is enabled again.
    e.StepHeadless();
    EXPECT_EQ(log.Take(), (Calls{"A.Awake", "A.OnEnable", "A.OnDisable"}));
    p.SetEnabled(true);
    e.StepHeadless();
    EXPECT_EQ(log.Take(), (Calls{"A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyRunsAtEndOfFrameAndOnlyCreatedComponentsGetOnDestroy) {
    TemplateObject tpl = MakeTree();
    // An inactive C gets no Awake, and a component that was never awake gets neither OnDisable nor
    // OnDestroy.
    tpl->transform().GetChild(0).GetChild(0).gameObject().SetActive(false);  // C never created
    GameObject& a = Instantiate(*tpl);
    e.StepHeadless();
    log.Take();
    Destroy(a);
    Destroy(a);  // twice is harmless
    EXPECT_TRUE(log.Take().empty()) << "deferred to the end of the frame";
    Ref<GameObject> ref = a;
    // The doomed objects still get their full frame, Update and LateUpdate, before the tree is
    // taken down. Then OnDisable runs for the whole tree before the first OnDestroy.
    e.StepHeadless();
    EXPECT_EQ(log.Take(), (Calls{"A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate", "A.OnDisable", "B.OnDisable",
                                 "A.OnDestroy", "B.OnDestroy"}));
    // The reference was taken after Destroy was called and turns empty once the object is really
    // gone.
    EXPECT_FALSE(ref);
}

// The victim sits later in the same update walk, so the walk has to cope with an entry that dies
// before its turn.
TEST_F(LifecycleTest, DestroyImmediateInsideUpdateSkipsTheVictimThisFrame) {
    TemplateObject tpl = GameObject::CreateTemplate("pair");
    GameObject& first = GameObject::Create("1", &tpl->transform());
    GameObject& second = GameObject::Create("2", &tpl->transform());
    AddProbe(first, log, "1");
    AddProbe(second, log, "2");
    GameObject& pair = Instantiate(*tpl);
    e.StepHeadless();
    log.Take();
    // The callback goes on the instance's probe, not on the template's. It finds its victim as
    // child 1 of the shared parent, so it needs no captured reference.
    Probe& killer = *pair.transform().GetChild(0).gameObject().GetComponent<Probe>();
    killer.onUpdate = [](Probe& self) {
        DestroyImmediate(self.transform().parent()->GetChild(1).gameObject());
        self.onUpdate = nullptr;
    };
    e.StepHeadless();
    // The hooks of 2 run inside the Update of 1, hence their place before the LateUpdate, and 2
    // itself gets neither per-frame call.
    EXPECT_EQ(log.Take(), (Calls{"1.Update", "2.OnDisable", "2.OnDestroy", "1.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyComponentLeavesTheObject) {
    GameObject& o = GameObject::Create("o");
    // On a live object the component wakes as soon as it is added, before AddProbe can give it the
    // log and the id. On a template the hooks wait for Instantiate, so there they are recorded.
    Probe& p = AddProbe(o, log, "P");
    Ref<Probe> ref = p;
    DestroyImmediate(p);
    EXPECT_FALSE(ref);
    EXPECT_EQ(o.GetComponent<Probe>(), nullptr);
    EXPECT_EQ(o.components().size(), 1u) << "only the transform is left";
    EXPECT_EQ(log.Take(), (Calls{"P.OnDisable", "P.OnDestroy"})) << "Awake/OnEnable ran before ids were set";
}

TEST_F(LifecycleTest, ReparentingTemplateUnderLiveObjectBringsItToLife) {
    GameObject& live = GameObject::Create("live");
    TemplateObject tpl = MakeTree();
    // release() gives up the handle's ownership, so that the tree can belong to its new parent;
    // destroying that parent below takes the tree with it.
    GameObject* raw = tpl.release();
    // Moving under a live parent is itself what wakes the tree, with the same order of calls as
    // Instantiate.
    raw->transform().SetParent(&live.transform());
    EXPECT_FALSE(raw->isTemplate());
    EXPECT_EQ(log.Take(), (Calls{"A.Awake", "B.Awake", "C.Awake", "A.OnEnable", "B.OnEnable", "C.OnEnable"}));
    DestroyImmediate(live);
    EXPECT_EQ(log.Take(), (Calls{"A.OnDisable", "B.OnDisable", "C.OnDisable", "A.OnDestroy", "B.OnDestroy",
                                 "C.OnDestroy"}));
}

TEST_F(LifecycleTest, ComponentsWithoutUpdateLeaveTheUpdateList) {
    for (int i = 0; i < 5; ++i) GameObject::Create("plain");
    e.StepHeadless();
    // The second frame gives anything that was listed for just its first frame the time to drop
    // out before the count is read.
    e.StepHeadless();
    EXPECT_EQ(e.world().updateCount(), 0u) << "transforms and plain components cost nothing per frame";
}

namespace {
struct Plain : Component {};
struct SealedPlain final : Component {};
// Reads the size of the update list from inside an Update. A component that leaves after one call
// would already be gone if the count were read after the frame.
struct ListWatcher : Component {
    size_t seen = 0;
    void Update() override { seen = World::Current()->updateCount(); }
};
}  // namespace

TEST_F(LifecycleTest, ClassesWithoutUpdateAreNeverListedAndFinalOnesLeaveAfterOneCall) {
    GameObject& o = GameObject::Create("o");
    ListWatcher& watcher = o.AddComponent<ListWatcher>();
    e.StepHeadless();
    const size_t listed = watcher.seen;
    EXPECT_EQ(listed, 1u) << "the watcher alone: neither Transforms nor plain components";
    for (int i = 0; i < 5; ++i) o.AddComponent<Plain>();
    e.StepHeadless();
    EXPECT_EQ(watcher.seen, listed) << "the plain components were not listed even for their first frame";
    // A final class cannot be looked into: its default Update runs once and takes it off.
    GameObject::Create("sealed").AddComponent<SealedPlain>();
    e.StepHeadless();
    EXPECT_EQ(watcher.seen, listed + 1) << "the sealed component, for its first frame";
    e.StepHeadless();
    EXPECT_EQ(watcher.seen, listed);
}

// Uses no fixture because the engine has to end inside the test. The log, the template and the
// reference stand outside the inner block so that they outlive it and can be examined afterwards.
TEST(Lifecycle, EngineShutdownDestroysLiveObjectsButNotTemplates) {
    ProbeLog log;
    TemplateObject tpl = GameObject::CreateTemplate("T");
    AddProbe(*tpl, log, "T");
    Ref<GameObject> live;
    {
        Engine e;
        live = Instantiate(*tpl);
        // Being kept across scene loads does not spare an object from the engine's shutdown.
        DontDestroyOnLoad(*live);
        log.Take();
    }
    EXPECT_EQ(log.Take(), (Calls{"T.OnDisable", "T.OnDestroy"}));
    EXPECT_FALSE(live);
    // The template was made before the engine and is owned by its handle, so it still has its
    // probe.
    EXPECT_NE(tpl->GetComponent<Probe>(), nullptr);
}

namespace {
// Shows its partner when enabled: an activation inside an activation.
struct ShowsPartner : Component {
    // Null for the rows and the badge, which just count their own activations; the panel's
    // component alone gets a partner.
    GameObject* partner = nullptr;
    int enables = 0;
    void OnEnable() override {
        ++enables;
        // The partner's OnEnable runs within this call, while the walk over the panel's own tree
        // is still under way, so the two walks must not share one list carelessly emptied.
        if (partner) partner->SetActive(true);
    }
    void OnDisable() override {
        if (partner) partner->SetActive(false);
    }
};
}  // namespace

TEST_F(LifecycleTest, ShowingAndHidingATreeAllocatesNothingOnceWarmEvenWhenActivationsNest) {
    GameObject& panel = GameObject::Create("Panel");
    GameObject& badge = GameObject::Create("Badge");
    for (int i = 0; i < 40; ++i) GameObject::Create("Row", &panel.transform()).AddComponent<ShowsPartner>();
    ShowsPartner& opener = panel.AddComponent<ShowsPartner>();
    opener.partner = &badge;
    ShowsPartner& badgeProbe = badge.AddComponent<ShowsPartner>();
    for (int i = 0; i < 3; ++i) {  // warm-up: the walk lists reach their size
        panel.SetActive(false);
        panel.SetActive(true);
    }
    const int badgeEnables = badgeProbe.enables;
    // Counting starts with the construction of the counter and ends at Stop(), so nothing but the
    // activations may stand between the two.
    AllocationCounter counter;
    for (int i = 0; i < 20; ++i) {
        panel.SetActive(false);
        panel.SetActive(true);
    }
    EXPECT_EQ(counter.Stop(), 0u);
    EXPECT_TRUE(badge.activeSelf()) << "the nested activation ran";
    // The badge is switched through the panel's hooks, once per round, so its count shows that the
    // nested walk ran each time.
    EXPECT_EQ(badgeProbe.enables, badgeEnables + 20);
    // The last of the 40 rows: 1 enable when it was added, 3 in the warm-up and 20 in the counted
    // rounds make 24.
    EXPECT_EQ(panel.transform().GetChild(39).gameObject().GetComponent<ShowsPartner>()->enables, 24);
}

namespace {
// Two more classes with an Update, one of them final (updated through the virtual call).
struct Tick : Component {
    // Must be set before the first frame, since Update uses it unchecked.
    ProbeLog* log = nullptr;
    std::string id;
    std::function<void()> onUpdate;
    // The call is recorded before onUpdate runs, so whatever the callback causes comes later in
    // the log.
    void Update() override {
        log->Add(id, "Update");
        if (onUpdate) onUpdate();
    }
};
struct SealedTick final : Component {
    ProbeLog* log = nullptr;
    std::string id;
    void Update() override { log->Add(id, "Update"); }
};
// T needs a log and an id. Setting them after AddComponent is early enough, because Update is not
// called before the next frame.
template <class T> T& AddTick(ProbeLog& log, const std::string& id) {
    T& t = GameObject::Create(id).AddComponent<T>();
    t.log = &log;
    t.id = id;
    return t;
}
}  // namespace

TEST_F(LifecycleTest, UpdatesRunInTheOrderComponentsJoinedWhateverTheirClasses) {
    // Neighbours of one class share a run; the order across runs is the order of joining.
    Probe& p1 = AddProbe(GameObject::Create("p1"), log, "p1");
    Probe& p2 = AddProbe(GameObject::Create("p2"), log, "p2");
    Tick& t1 = AddTick<Tick>(log, "t1");
    Probe& p3 = AddProbe(GameObject::Create("p3"), log, "p3");
    AddTick<SealedTick>(log, "s1");
    AddTick<Tick>(log, "t2");
    // c1 joins through Instantiate rather than AddComponent on a live object, and must queue up
    // behind the others in the same way.
    TemplateObject tpl = GameObject::CreateTemplate("copy");
    AddProbe(*tpl, log, "c1");
    Instantiate(*tpl);
    // Runs one frame and returns the ids that were updated, in order. Cutting 7 characters removes
    // ".Update", so "p1.Update" becomes "p1"; "p1.LateUpdate" does not match, as no dot stands
    // before its "Update".
    auto updates = [&] {
        e.StepHeadless();
        Calls out;
        for (const std::string& c : log.Take())
            if (c.ends_with(".Update")) out.push_back(c.substr(0, c.size() - 7));
        return out;
    };
    EXPECT_EQ(updates(), (Calls{"p1", "p2", "t1", "p3", "s1", "t2", "c1"}));
    // No frame passes between the two calls, yet p2 loses its old place between p1 and t1.
    p2.SetEnabled(false);
    p2.SetEnabled(true);
    EXPECT_EQ(updates(), (Calls{"p1", "t1", "p3", "s1", "t2", "c1", "p2"})) << "re-enabled: joins at the end";
    // During a walk: one of the next run destroyed (skipped); one of the class of the last run
    // re-enabled (it leaves a hole and extends that run, but waits a frame like any newcomer);
    // a new one made (it starts next frame and joins after).
    p1.onUpdate = [&](Probe& self) {
        DestroyImmediate(t1.gameObject());
        // p3 has not had its turn yet. Its old place is given up and its new one waits a frame, so
        // it is missing from this walk altogether.
        p3.SetEnabled(false);
        p3.SetEnabled(true);
        AddProbe(GameObject::Create("late"), log, "late");
        self.onUpdate = nullptr;
    };
    EXPECT_EQ(updates(), (Calls{"p1", "s1", "t2", "c1", "p2"}));
    // Both newcomers now take part, p3 ahead of "late" because it was enabled again before the
    // other was created.
    EXPECT_EQ(updates(), (Calls{"p1", "s1", "t2", "c1", "p2", "p3", "late"}));
}
