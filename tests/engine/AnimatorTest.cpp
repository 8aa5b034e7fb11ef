// Animators: the parameter store and the procedural clips it drives on a character's parts.

#include "engine/render/Animator.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

#include <functional>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Members are built in declaration order, and the order matters: the engine must exist before the
// first object is created, root before the parts that hang on it, and body before armL, which is
// its child rather than root's. The animator is added last, when the named parts are already in
// place. The log listener captures this, so a Character has to stay where it was built.
struct Character {
    Engine e;
    GameObject& root = GameObject::Create("Man");
    Transform& body = Part("Body", root.transform(), {0, 0.7f, 0});
    Transform& legL = Part("LegL", root.transform(), {-0.1f, 0.7f, 0});
    Transform& legR = Part("LegR", root.transform(), {0.1f, 0.7f, 0});
    Transform& armL = Part("ArmL", body, {-0.3f, 0.5f, 0});
    Animator& anim = root.AddComponent<Animator>();
    std::vector<std::string> warnings;
    Character() {
        e.log().echoProblems = false;
        e.log().AddListener([this](LogLevel l, std::string_view t) {
            // The text arrives as a view, so a string of its own is stored for the checks made
            // later.
            if (l == LogLevel::Warning) warnings.emplace_back(t);
        });
    }
    // The position is relative to the parent: armL sits 0.5 above body, which is 0.7 above root,
    // so 1.2 above root.
    static Transform& Part(const char* name, Transform& parent, glm::vec3 pos) {
        Transform& t = GameObject::Create(name, &parent).transform();
        t.SetLocalPosition(pos);
        return t;
    }
    void Run(float seconds) {
        // Advances only the animator in fixed 60 Hz steps, without stepping the engine. Run(1.0f /
        // 60.0f) makes exactly one step, because t then equals the limit and the loop ends.
        for (float t = 0; t < seconds; t += 1.0f / 60.0f) anim.Advance(1.0f / 60.0f);
    }
};

}  // namespace

TEST(Animator, StoresBoolFloatAndTriggerParameters) {
    Character c;
    Animator& a = c.anim;
    EXPECT_FALSE(a.GetBool("isWalking")) << "never written reads false";
    EXPECT_EQ(a.GetFloat("walkingSpeed"), 0.0f);
    a.SetBool("isWalking", true);
    a.SetFloat("walkingSpeed", 0.4f);
    a.SetTrigger("wave");
    EXPECT_TRUE(a.GetBool("isWalking"));
    EXPECT_FLOAT_EQ(a.GetFloat("walkingSpeed"), 0.4f);
    EXPECT_TRUE(a.IsTriggerSet("wave"));
    c.Run(0.5f);
    EXPECT_TRUE(a.IsTriggerSet("wave")) << "a trigger no rule uses stays set";
    a.ResetTrigger("wave");
    EXPECT_FALSE(a.IsTriggerSet("wave"));

    a.SetFloat("isWalking", 3.0f);
    EXPECT_TRUE(a.GetBool("isWalking")) << "a write of another type is refused";
    // An assertion that ends the test, since the next line reads warnings[0]. The count of one
    // also shows that the earlier reads of unset parameters gave no warning.
    ASSERT_EQ(c.warnings.size(), 1u);
    EXPECT_NE(c.warnings[0].find("\"isWalking\" is a bool, not a float"), std::string::npos) << c.warnings[0];
}

TEST(Animator, ParametersPickTheClip) {
    Character c;
    Animator& a = c.anim;
    struct Step {
        const char* what;
        std::function<void()> act;
        float seconds;
        AnimationClip expected;
    } steps[] = {
        {"nothing set", [] {}, 0.1f, AnimationClip::Idle},
        {"walking", [&] { a.SetBool("isWalking", true); }, 0.1f, AnimationClip::Walk},
        {"fast", [&] { a.SetFloat("walkingSpeed", 1.0f); }, 0.1f, AnimationClip::Run},
        {"slow again", [&] { a.SetFloat("walkingSpeed", 0.5f); }, 0.1f, AnimationClip::Walk},
        {"pop plays over the walk", [&] { a.SetTrigger("pop"); }, 0.1f, AnimationClip::Pop},
        {"and returns to it", [] {}, 0.5f, AnimationClip::Walk},
        {"stopped", [&] { a.SetBool("isWalking", false); }, 0.1f, AnimationClip::Idle},
        {"dance", [&] { a.SetTrigger("dance"); }, 0.1f, AnimationClip::Dance},
        {"dance lasts", [] {}, 3.0f, AnimationClip::Dance},
        {"until walking", [&] { a.SetBool("isWalking", true); }, 0.1f, AnimationClip::Walk},
    };
    // The steps share one animator, and each starts from the state the one before left, so they
    // cannot be reordered freely. Pop, for example, is still playing after 0.1 s but over 0.5 s
    // later, and isWalking, still true, brings Walk back.
    for (const Step& s : steps) {
        s.act();
        c.Run(s.seconds);
        EXPECT_EQ(a.currentClip(), s.expected) << s.what;
    }
    EXPECT_FALSE(a.IsTriggerSet("dance")) << "consumed by the clip change";
    EXPECT_FALSE(a.IsTriggerSet("pop"));
}

TEST(Animator, WalkSwingsTheLegsOppositeAndIdleReturnsToRest) {
    Character c;
    c.anim.blendTime = 0.0f;
    c.anim.SetBool("isWalking", true);
    float maxL = 0, opposite = 0;
    for (int i = 0; i < 60; ++i) {
        c.Run(1.0f / 60.0f);
        float l = c.legL.localEulerAngles().x, r = c.legR.localEulerAngles().x;
        // Euler angles may read from 0 to 360, so a swing of -20 comes back as 340; this turns it
        // into -20 again for the size and sign checks.
        l = l > 180 ? l - 360 : l;
        r = r > 180 ? r - 360 : r;
        maxL = std::max(maxL, std::abs(l));
        // Counts frames, not degrees. Frames with the left leg within 5 degrees of rest are left
        // out, as the signs mean little near the crossing; over 20 of the 60 frames must show
        // opposite signs.
        if (std::abs(l) > 5) opposite += (l > 0) != (r > 0) ? 1.0f : 0.0f;
    }
    EXPECT_GT(maxL, 20.0f) << "the legs swing";
    EXPECT_GT(opposite, 20.0f) << "in opposite directions";
    EXPECT_NEAR(c.legL.localPosition().x, -0.1f, 1e-5f) << "parts turn about their pivots, they do not drift";
    c.anim.SetBool("isWalking", false);
    c.Run(0.2f);
    float l = c.legL.localEulerAngles().x;
    EXPECT_NEAR(l > 180 ? l - 360 : l, 0.0f, 1e-3f) << "idle leaves the legs at rest";
    EXPECT_NEAR(c.body.localPosition().y, 0.7f, 0.03f) << "idle only breathes";
}
