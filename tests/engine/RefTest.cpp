// Weak handles and template instantiation.

#include "Probe.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Checks that Ref handles read empty once their target is destroyed, that Instantiate makes copies
// whose handles point into the copy, and that hierarchy lookups respect activity and order. Linker
// carries handles of several types, a list of them and a plain value, so a copy can be compared
// field by field. The tests declare the Engine ahead of the objects they create, because
// GameObject::Create is given no engine.
class Linker : public Component {
public:
    Ref<GameObject> other;
    Ref<Transform> otherTransform;
    Ref<Probe> probe;
    std::vector<Ref<GameObject>> list;
    int value = 0;
};

}  // namespace

TEST(Ref, ReadsEmptyAfterDestroyAndNeverDangles) {
    Engine e;
    GameObject& o = GameObject::Create("o");
    Linker& l = o.AddComponent<Linker>();
    Ref<GameObject> ro = o;
    Ref<Linker> rl = l;
    Ref<Transform> rt = o.transform();
    EXPECT_EQ(ro.Get(), &o);
    EXPECT_EQ(rl->value, 0);
    // Takes the object, its Linker and its transform together, which is why handles of three
    // different types are checked below.
    DestroyImmediate(o);
    // Reading through the handles after the memory is gone must not touch it (ASan checks).
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rl);
    EXPECT_FALSE(rt);
    EXPECT_EQ(rl.Get(), nullptr);
    // A new object may reuse the slot; the old handle still reads empty.
    GameObject& n = GameObject::Create("n");
    EXPECT_FALSE(ro);
    EXPECT_EQ(Ref<GameObject>(n).Get(), &n);
    EXPECT_TRUE(Ref<GameObject>() == ro) << "a destroyed object compares like an empty handle";
    EXPECT_FALSE(Ref<GameObject>(n) == ro);
}

TEST(Instantiate, RemapsReferencesInsideTheTreeAndKeepsOutsideOnes) {
    // Declared before the engine so that it is destroyed after it: the probe keeps a raw pointer
    // to this log, and a hook run during the engine's teardown would still write there.
    ProbeLog log;
    Engine e;
    GameObject& outside = GameObject::Create("outside");
    TemplateObject tpl = GameObject::CreateTemplate("root");
    GameObject& child = GameObject::Create("child", &tpl->transform());
    Probe& probe = AddProbe(child, log, "p");
    Linker& l = tpl->AddComponent<Linker>();
    l.other = child;
    l.otherTransform = child.transform();
    l.probe = probe;
    // Mixes a handle to the tree's own root with one to an object outside it, so remapping is also
    // tested inside a container.
    l.list = {Ref<GameObject>(*tpl), Ref<GameObject>(outside)};
    l.value = 7;
    child.transform().SetLocalPosition({1, 2, 3});

    GameObject& copy = Instantiate(*tpl);
    const Linker& cl = *copy.GetComponent<Linker>();
    GameObject& copyChild = copy.transform().GetChild(0).gameObject();
    EXPECT_EQ(cl.value, 7);
    EXPECT_EQ(cl.other.Get(), &copyChild);
    EXPECT_EQ(cl.otherTransform.Get(), &copyChild.transform());
    EXPECT_EQ(cl.probe.Get(), copyChild.GetComponent<Probe>());
    ASSERT_EQ(cl.list.size(), 2u);
    EXPECT_EQ(cl.list[0].Get(), &copy);
    EXPECT_EQ(cl.list[1].Get(), &outside) << "references leaving the tree stay as they were";
    EXPECT_EQ(copyChild.transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(copyChild.name, "child");
    // The template is untouched and still refers to its own objects.
    EXPECT_EQ(l.other.Get(), &child);
    EXPECT_TRUE(tpl->isTemplate());
    EXPECT_FALSE(copy.isTemplate());
}

TEST(Instantiate, UnderAParentKeepsLocalPoseAndWorldVariantPlacesIt) {
    Engine e;
    GameObject& parent = GameObject::Create("parent");
    parent.transform().SetPosition({10, 0, 0});
    TemplateObject tpl = GameObject::CreateTemplate("t");
    tpl->transform().SetLocalPosition({1, 0, 0});
    GameObject& a = Instantiate(*tpl, &parent.transform());
    EXPECT_EQ(a.transform().position(), glm::vec3(11, 0, 0));
    // The overload with a pose takes world coordinates: under a parent at x = 10, world (0, 5, 0)
    // means a local position of (-10, 5, 0). glm::quat takes w first, so this rotation is the
    // identity.
    GameObject& b = Instantiate(*tpl, glm::vec3(0, 5, 0), glm::quat(1, 0, 0, 0), &parent.transform());
    EXPECT_EQ(b.transform().position(), glm::vec3(0, 5, 0));
    EXPECT_EQ(parent.transform().childCount(), 2u);
}

TEST(Instantiate, CopyOfALiveObjectIsIndependent) {
    Engine e;
    GameObject& o = GameObject::Create("o");
    o.AddComponent<Linker>().other = o;
    GameObject& copy = Instantiate(o);
    EXPECT_EQ(copy.GetComponent<Linker>()->other.Get(), &copy);
    // With the original gone, a copy that still pointed at it would read empty here.
    DestroyImmediate(o);
    EXPECT_EQ(copy.GetComponent<Linker>()->other.Get(), &copy);
}

TEST(Hierarchy, LookupsFollowActivityAndOrder) {
    Engine e;
    GameObject& root = GameObject::Create("root");
    GameObject& a = GameObject::Create("a", &root.transform());
    GameObject& b = GameObject::Create("b", &root.transform());
    GameObject& a1 = GameObject::Create("a1", &a.transform());
    Linker& la1 = a1.AddComponent<Linker>();
    Linker& lb = b.AddComponent<Linker>();
    EXPECT_EQ(root.GetComponentInChildren<Linker>(), &la1) << "depth first: a's subtree before b";
    // a1 stays switched on itself but is inactive through its parent, so its Linker drops out of
    // the default lookup.
    a.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Linker>(), &lb) << "inactive objects skipped";
    EXPECT_EQ(root.GetComponentInChildren<Linker>(true), &la1);
    std::vector<Linker*> all;
    root.GetComponentsInChildren(all, true);
    EXPECT_EQ(all, (std::vector<Linker*>{&la1, &lb}));
    // Added after la1 and lb, so the last check shows that the search goes by place in the
    // hierarchy and not by age: lb is older and active too.
    root.AddComponent<Linker>();
    EXPECT_EQ(a1.GetComponentInParent<Linker>(true), &la1);
    EXPECT_EQ(&root.transform().GetChild(1), &b.transform());
    EXPECT_EQ(root.transform().Find("b"), &b.transform());
    EXPECT_EQ(FindObjectOfType<Linker>(), root.GetComponent<Linker>());
}
