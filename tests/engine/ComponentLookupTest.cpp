// Lookups by type: a component class matches itself and every class it derives from, never a
// sibling or an unrelated class, whatever order the questions come in; interfaces that are not
// components are found too.

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct Noisy {  // an interface outside the component tree
    virtual ~Noisy() = default;
    virtual int Volume() const = 0;
};
struct Base : Component {};
struct Mid : Base {};
struct Leaf : Mid, Noisy {
    int Volume() const override { return 11; }
};
struct Sibling : Base {};
struct Unrelated : Component {};

}  // namespace

TEST(ComponentLookup, EachClassMatchesItselfAndItsBasesOnlyInAnyOrderOfAsking) {
    Engine e;
    GameObject& mid = GameObject::Create("mid");
    Mid& m = mid.AddComponent<Mid>();
    GameObject& leaf = GameObject::Create("leaf");
    Sibling& s = leaf.AddComponent<Sibling>();
    Leaf& l = leaf.AddComponent<Leaf>();

    // Asked first about a class the component is not, then about ones it is, and back again.
    EXPECT_EQ(mid.GetComponent<Leaf>(), nullptr);
    EXPECT_EQ(leaf.GetComponent<Leaf>(), &l);
    EXPECT_EQ(mid.GetComponent<Mid>(), &m);
    EXPECT_EQ(mid.GetComponent<Leaf>(), nullptr) << "what Leaf learnt does not leak to Mid";
    EXPECT_EQ(mid.GetComponent<Base>(), &m);
    EXPECT_EQ(leaf.GetComponent<Mid>(), &l) << "the sibling in front is no Mid";
    EXPECT_EQ(leaf.GetComponent<Base>(), &s) << "first match in component order";
    EXPECT_EQ(leaf.GetComponent<Sibling>(), &s);
    EXPECT_EQ(mid.GetComponent<Sibling>(), nullptr);
    EXPECT_EQ(leaf.GetComponent<Unrelated>(), nullptr);
    EXPECT_EQ(leaf.GetComponent<Transform>(), &leaf.transform());
    ASSERT_NE(leaf.GetComponent<Noisy>(), nullptr);
    EXPECT_EQ(leaf.GetComponent<Noisy>()->Volume(), 11);
    EXPECT_EQ(mid.GetComponent<Noisy>(), nullptr);

    std::vector<Base*> bases;
    leaf.GetComponents(bases);
    EXPECT_EQ(bases, (std::vector<Base*>{&s, &l}));

    // Copies share their class's record and answer the same.
    GameObject& copy = Instantiate(leaf);
    EXPECT_EQ(copy.GetComponent<Mid>(), copy.GetComponent<Leaf>());
    EXPECT_NE(copy.GetComponent<Leaf>(), &l);
    EXPECT_EQ(static_cast<Component*>(copy.GetComponent<Base>()), copy.components()[1]);
    EXPECT_TRUE(l.Is<Base>() && l.Is<Mid>() && !l.Is<Sibling>() && !s.Is<Mid>());
}
