// Particle emitters: bursts and rate, lifetime, stop/clear, play-on-awake, gravity, and what
// they hand to the draw list.

#include "engine/render/DrawList.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderView.h"
#include "support/Headless.h"

#include <algorithm>
#include <cmath>
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Runs particle emitters in an engine of their own, either frame by frame through Frames or
// directly with Emit and Simulate, and reads back their particles. Each test makes its own world,
// so none inherits state from another. Spawn gives a fixed one-second lifetime and leaves
// automatic play off unless asked; a test then sets the fields it needs before it calls Play or
// Emit and steps time. The last test also collects an emitter into a draw list.
struct ParticleWorld {
    Engine e;
    ParticleSystem& Spawn(bool playOnAwake = false) {
        GameObject& o = GameObject::Create("Emitter");
        auto& ps = o.AddComponent<ParticleSystem>();
        ps.playOnAwake = playOnAwake;
        ps.startLifetime = {1.0f, 1.0f};
        return ps;
    }
    void Frames(int n) { StepFrames(e, n); }  // 1/60 s each
};

}  // namespace

TEST(ParticleSystem, BurstsAndRateEmitWhatTheCycleAsks) {
    struct Case {
        const char* name;
        std::vector<ParticleBurst> bursts;
        float rate;
        float duration;
        bool looping;
        int frames;
        int expected;
    } cases[] = {
        {"one burst at the start", {{0.0f, 12}}, 0, 1.0f, false, 1, 12},
        {"a later burst waits for its time", {{0.0f, 5}, {0.5f, 7}}, 0, 1.0f, false, 20, 5},
        {"both bursts by then", {{0.0f, 5}, {0.5f, 7}}, 0, 1.0f, false, 31, 12},
        {"rate over half a second", {}, 20, 1.0f, false, 30, 10},
        {"rate stops with a non-looping cycle", {}, 20, 0.25f, false, 50, 5},
        {"a looping burst repeats every cycle", {{0.0f, 4}}, 0, 0.25f, true, 50, 16},  // 0.83 s: 4 cycles
    };
    for (const Case& c : cases) {
        ParticleWorld w;
        ParticleSystem& ps = w.Spawn();
        ps.bursts = c.bursts;
        ps.rateOverTime = c.rate;
        ps.duration = c.duration;
        ps.looping = c.looping;
        // Longer than any case runs (50 frames, 0.83 s), so no particle dies and the live count
        // equals the number emitted.
        ps.startLifetime = {5.0f, 5.0f};
        ps.Play();
        w.Frames(c.frames);
        // Bursts must match exactly. A rate of 20 comes to a third of a particle per frame, so
        // rounding may put the total one off.
        EXPECT_NEAR(int(ps.particleCount()), c.expected, c.rate > 0 ? 1 : 0) << c.name;
        // Emitting lasts for the whole duration, not until the last burst: after 31 frames (0.52
        // s) of a 1 s cycle it is still true with no burst left.
        EXPECT_EQ(ps.isEmitting(), c.looping || float(c.frames) / 60.0f < c.duration) << c.name;
    }
}

TEST(ParticleSystem, LifetimeStopClearAndCapacity) {
    ParticleWorld w;
    ParticleSystem& ps = w.Spawn();
    ps.bursts = {{0.0f, 50}};
    ps.maxParticles = 30;
    ps.Play();
    w.Frames(1);
    EXPECT_EQ(ps.particleCount(), 30u) << "capped by maxParticles";
    // 59 frames are 0.98 s, just short of the lifetime; the 3 after them make 62 frames, 1.03 s,
    // just past it.
    w.Frames(58);
    EXPECT_EQ(ps.particleCount(), 30u) << "alive before their 1 s lifetime";
    w.Frames(3);
    EXPECT_EQ(ps.particleCount(), 0u) << "dead after it";
    EXPECT_FALSE(ps.isPlaying());

    ps.looping = true;
    ps.Play();
    w.Frames(2);
    ps.Stop();
    const size_t flying = ps.particleCount();
    ASSERT_GT(flying, 0u);
    // By the end the oldest particle has lived 32 frames, 0.53 s, so none has died and an
    // unchanged count means that none was added.
    w.Frames(30);
    EXPECT_EQ(ps.particleCount(), flying) << "stop lets live particles finish and emits no more";
    ps.Clear();
    EXPECT_EQ(ps.particleCount(), 0u) << "clear removes them at once";
    EXPECT_FALSE(ps.isPlaying());
}

TEST(ParticleSystem, PlayOnAwakeUnlessStoppedWhileTheSceneIsMade) {
    ParticleWorld w;
    ParticleSystem& autoPlay = w.Spawn(true);
    ParticleSystem& silenced = w.Spawn(true);
    silenced.Stop();  // what an end-of-game effect does on creation
    w.Frames(1);
    EXPECT_TRUE(autoPlay.isEmitting());
    EXPECT_GT(autoPlay.particleCount(), 0u);
    EXPECT_FALSE(silenced.isPlaying());
    EXPECT_EQ(silenced.particleCount(), 0u);
}

TEST(ParticleSystem, AnEmittersStreamFollowsTheOrderEmittersWakeInNotWhatWasMadeBeforeThem) {
    // The same run must draw the same effects whether or not other objects (a loaded template, a
    // level read from another path) were made first; two emitters still differ.
    auto firstParticles = [](int madeBefore) {
        // A new world for each run, so only the number of objects made before the emitters differs
        // between the two.
        ParticleWorld w;
        for (int i = 0; i < madeBefore; ++i) GameObject::Create("Other");
        ParticleSystem& first = w.Spawn();
        ParticleSystem& second = w.Spawn();
        first.Emit(4);
        second.Emit(4);
        std::vector<glm::vec3> out;
        for (const ParticleSystem* ps : {&first, &second})
            for (const auto& p : ps->particles()) out.push_back(p.velocity);
        return out;
    };
    const std::vector<glm::vec3> plain = firstParticles(0), later = firstParticles(37);
    ASSERT_EQ(plain.size(), 8u);
    EXPECT_EQ(plain, later);
    EXPECT_NE(std::vector<glm::vec3>(plain.begin(), plain.begin() + 4), std::vector<glm::vec3>(plain.begin() + 4, plain.end()))
        << "each emitter has a stream of its own";
}

TEST(ParticleSystem, GravityAndDragFollowTheirClosedForms) {
    ParticleWorld w;
    ParticleSystem& ps = w.Spawn();
    ps.startSpeed = {0.0f, 0.0f};
    ps.gravity = 10.0f;
    ps.startLifetime = {5.0f, 5.0f};
    ps.transform().SetPosition({1, 2, 3});
    ps.Emit(1);
    for (int i = 0; i < 100; ++i) ps.Simulate(0.01f);  // 1 s in small steps
    const auto& p = ps.particles().at(0);
    // Stepping at 0.01 s misses the exact fall of 5 by about g t dt / 2 = 0.05, which is why 0.06
    // is allowed.
    EXPECT_NEAR(p.position.y, 2.0f - 0.5f * 10.0f * 1.0f, 0.06f) << "fall of g t^2 / 2";
    EXPECT_NEAR(p.position.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.velocity.y, -10.0f, 1e-3f);

    ParticleSystem& slowed = w.Spawn();
    slowed.startSpeed = {4.0f, 4.0f};
    slowed.spread = 0.0f;  // straight along the emitter's up
    slowed.drag = 0.5f;
    slowed.Emit(1);
    for (int i = 0; i < 100; ++i) slowed.Simulate(0.01f);
    // Each step keeps 1 - 0.5 * 0.01 = 0.995 of the speed, so 100 steps leave about 2.423. The
    // continuous 4 e^-0.5 is about 2.426, outside the tolerance, so the test holds the drag to its
    // per-step form.
    EXPECT_NEAR(slowed.particles().at(0).velocity.y, 4.0f * std::pow(1.0f - 0.005f, 100.0f), 1e-3f);
}

TEST(ParticleSystem, DrawsOneBlendedInstancePerParticleWithColourAndSizeOverLife) {
    ParticleWorld w;
    ParticleSystem& ps = w.Spawn();
    ps.startColor = {1.0f, 0.5f, 0.0f, 1.0f};
    ps.colorOverLifetime.AddAlphaKey(0.0f, 1.0f);
    ps.colorOverLifetime.AddAlphaKey(1.0f, 0.0f);
    ps.sizeOverLifetime = Curve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    ps.startSize = {2.0f, 2.0f};
    ps.Emit(40);
    ps.Simulate(0.5f);  // half of the 1 s life
    DrawList list;
    list.Begin({0, 0, -10}, {0, 0, 1});
    ps.Collect(list, RenderView{});
    list.Finish();
    ASSERT_EQ(list.drawCalls(), 1u) << "all particles of a system in one batch";
    const DrawBatch& b = *list.batches()[0];
    EXPECT_TRUE(b.transparent);
    ASSERT_EQ(b.instances.size(), 40u);
    EXPECT_NEAR(b.instances[0].color.a, 0.5f, 1e-4f) << "alpha halfway down the ramp";
    EXPECT_NEAR(b.instances[0].color.g, 0.5f, 1e-4f);
    // The matrix's first column is the particle's scaled x axis, so its length is the drawn size.
    EXPECT_NEAR(glm::length(glm::vec3(b.instances[0].model[0])), 1.0f, 1e-4f) << "size 2 x ramp 0.5";

    ParticleSystem& confetti = w.Spawn();
    confetti.palette = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    confetti.bursts = {{0.0f, 60}};
    confetti.Play();
    w.Frames(1);
    ASSERT_EQ(confetti.particleCount(), 60u);
    std::vector<size_t> taken(confetti.palette.size(), 0);
    for (const auto& p : confetti.particles()) {
        // An exact match works because a particle keeps a palette entry as it stands, with no
        // blending between entries.
        auto at = std::find(confetti.palette.begin(), confetti.palette.end(), p.color);
        ASSERT_NE(at, confetti.palette.end()) << "confetti take palette colours";
        ++taken[size_t(at - confetti.palette.begin())];
    }
    // An even share would be 20 of the 60; asking for more than 5 leaves room for chance and still
    // catches a colour that is hardly picked.
    for (size_t n : taken) EXPECT_GT(n, 5u) << "every colour of the palette is drawn";
}
