// Event<Args...>: order, duplicates, removal, raise-time snapshot, exceptions, dead targets.

#include "engine/event/Event.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

using namespace engine;

namespace {

// Every handler appends its mark to one shared record, so order and counts are visible at once.
std::string gRecord;

class Listener : public Component {
public:
    char mark = '?';
    void OnHit(int value) { gRecord += mark + std::to_string(value); }
    void OnOther(int) { gRecord += '#'; }
};

struct Plain {
    char mark;
    void OnHit(int value) { gRecord += mark + std::to_string(value); }
};

// A handler declared in a base class and overridden, added through the derived pointer.
class Mover : public Component {
public:
    virtual void OnStart() { gRecord += "base"; }
};
class Runner : public Mover {
public:
    void OnStart() override { gRecord += "runner"; }
};

void FreeHit(int value) { gRecord += "f" + std::to_string(value); }

// A class-wide event, as game hubs declare them.
struct Hub {
    static Event<int> OnHit;
};
Event<int> Hub::OnHit;

class EventTest : public ::testing::Test {
protected:
    void SetUp() override { gRecord.clear(); }
    Listener& Make(char mark) {
        auto& l = GameObject::Create(std::string(1, mark)).AddComponent<Listener>();
        l.mark = mark;
        return l;
    }
    Engine e;
};

}  // namespace

// One table: a list of operations applied to a fresh event, then one raise with 1.
struct EventCase {
    const char* name;
    const char* ops;       // a/b/c: add listener; A/B/C: remove it; f/F: add/remove free fn; o: add b's OnOther
    const char* expected;  // record after Raise(1)
};

TEST_F(EventTest, AddRemoveTable) {
    const EventCase cases[] = {
        {"empty list does nothing", "", ""},
        {"subscription order", "abc", "a1b1c1"},
        {"duplicate is called twice", "aba", "a1b1a1"},
        {"remove takes the most recent of duplicates", "abaA", "a1b1"},
        {"remove of an absent handler is a no-op", "aB", "a1"},
        {"remove matches the handler, not only the target", "aoB", "a1#"},
        {"free functions mix with members in order", "afbf", "a1f1b1f1"},
        {"remove free function takes the last one", "afbfF", "a1f1b1"},
        {"remove everything", "abAB", ""},
    };
    Listener* ls[3] = {&Make('a'), &Make('b'), &Make('c')};
    for (const EventCase& c : cases) {
        Event<int> ev;
        for (const char* p = c.ops; *p; ++p) {
            switch (*p) {
                case 'a': case 'b': case 'c': ev.Add(ls[*p - 'a'], &Listener::OnHit); break;
                case 'A': case 'B': case 'C': ev.Remove(ls[*p - 'A'], &Listener::OnHit); break;
                case 'o': ev.Add(ls[1], &Listener::OnOther); break;
                case 'f': ev.Add(&FreeHit); break;
                case 'F': ev.Remove(&FreeHit); break;
            }
        }
        gRecord.clear();
        ev.Raise(1);
        EXPECT_EQ(gRecord, c.expected) << c.name;
    }
}

TEST_F(EventTest, InheritedVirtualHandlerAndNoArguments) {
    Event<> ev;
    Runner& r = GameObject::Create("runner").AddComponent<Runner>();
    ev.Add(&r, &Mover::OnStart);
    ev.Add(&r, &Runner::OnStart);
    ev.Raise();
    EXPECT_EQ(gRecord, "runnerrunner");
    ev.Remove(static_cast<Mover*>(&r), &Mover::OnStart);  // the same registration, named via the base
    gRecord.clear();
    ev.Raise();
    EXPECT_EQ(gRecord, "runner");
    EXPECT_EQ(ev.count(), 1u);
}

TEST_F(EventTest, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
    Event<int> ev;
    Listener& a = Make('a');
    Listener& b = Make('b');
    EventToken adder;
    // The first handler removes b and adds another a; this raise still calls b, not the new a.
    adder = ev.Add([&](int) {
        gRecord += '+';
        ev.Remove(&b, &Listener::OnHit);
        ev.Add(&a, &Listener::OnHit);
        ev.Remove(adder);
    });
    ev.Add(&b, &Listener::OnHit);
    ev.Raise(1);
    EXPECT_EQ(gRecord, "+b1");
    gRecord.clear();
    ev.Raise(2);
    EXPECT_EQ(gRecord, "a2");
}

TEST_F(EventTest, ExceptionEndsTheRaiseAndReachesTheCaller) {
    Event<int> ev;
    Listener& a = Make('a');
    Listener& b = Make('b');
    ev.Add(&a, &Listener::OnHit);
    ev.Add([](int v) {
        if (v == 1) throw std::runtime_error("boom");
    });
    ev.Add(&b, &Listener::OnHit);
    EXPECT_THROW(ev.Raise(1), std::runtime_error);
    EXPECT_EQ(gRecord, "a1");
    // The list is intact and not left pinned: a later change edits it and the raise runs through.
    ev.Remove(&a, &Listener::OnHit);
    gRecord.clear();
    ev.Raise(2);
    EXPECT_EQ(gRecord, "b2");
}

TEST_F(EventTest, LambdaTokensAndPlainTargets) {
    Event<int> ev;
    Plain p{'p'};
    ev.Add(&p, &Plain::OnHit);
    EventToken t1 = ev.Add([](int v) { gRecord += "x" + std::to_string(v); });
    ev.Add([](int v) { gRecord += "y" + std::to_string(v); });
    ev.Remove(t1);
    ev.Remove(t1);  // a second removal of the same token does nothing
    ev.Raise(3);
    EXPECT_EQ(gRecord, "p3y3");
    ev.Remove(&p, &Plain::OnHit);
    gRecord.clear();
    ev.Raise(4);
    EXPECT_EQ(gRecord, "y4");
}

// Regression: subscribers that never unsubscribe were called into freed memory once destroyed.
TEST_F(EventTest, DestroyedTargetsAreSkippedAndPruned) {
    Event<int> ev;
    Listener& a = Make('a');
    Listener& b = Make('b');
    ev.Add(&a, &Listener::OnHit);
    ev.Add(&b, &Listener::OnHit);
    ev.Add([](int) { gRecord += 'L'; }, &b);  // a lambda tied to b dies with it too
    DestroyImmediate(b.gameObject());
    ev.Raise(1);
    EXPECT_EQ(gRecord, "a1");
    // A new component may reuse b's address and slot: it must not match the dead entries.
    Listener& c = Make('c');
    ev.Remove(&c, &Listener::OnHit);
    ev.Add(&c, &Listener::OnHit);  // the change prunes the dead entries
    EXPECT_EQ(ev.count(), 2u);
    gRecord.clear();
    ev.Raise(2);
    EXPECT_EQ(gRecord, "a2c2");
}

TEST_F(EventTest, HandlerDestroyingALaterTargetSkipsIt) {
    Event<int> ev;
    Listener& a = Make('a');
    Listener& b = Make('b');
    ev.Add([&](int) { DestroyImmediate(b.gameObject()); });
    ev.Add(&b, &Listener::OnHit);
    ev.Add(&a, &Listener::OnHit);
    ev.Raise(1);
    EXPECT_EQ(gRecord, "a1");
}

TEST_F(EventTest, EventDestroyedByItsOwnHandlerFinishesTheRaise) {
    auto ev = std::make_unique<Event<int>>();
    Listener& a = Make('a');
    ev->Add([&](int) { ev.reset(); });
    ev->Add(&a, &Listener::OnHit);
    ev->Raise(1);
    EXPECT_EQ(gRecord, "a1");
}

TEST_F(EventTest, CopiedEventStartsEmpty) {
    Event<int> ev;
    ev.Add(&FreeHit);
    Event<int> copy = ev;
    copy.Raise(1);
    EXPECT_EQ(gRecord, "");
    ev.Raise(1);
    EXPECT_EQ(gRecord, "f1");
}

// Class-wide events outlive engines: subscribers from one engine are dead in the next one.
TEST(EventStatic, ClassWideEventAcrossEngines) {
    gRecord.clear();
    for (int round = 0; round < 3; ++round) {
        Engine e;
        auto& l = GameObject::Create("hub user").AddComponent<Listener>();
        l.mark = char('0' + round);
        Hub::OnHit.Add(&l, &Listener::OnHit);  // never removed
        Hub::OnHit.Raise(7);
    }
    EXPECT_EQ(gRecord, "071727");
    EXPECT_EQ(Hub::OnHit.count(), 1u);  // dead ones were pruned as new ones came
    gRecord.clear();
    Hub::OnHit.Raise(1);  // no engine: every target is gone
    EXPECT_EQ(gRecord, "");
    Hub::OnHit.Clear();
}
