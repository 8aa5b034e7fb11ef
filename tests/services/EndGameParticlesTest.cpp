// End-of-game particles: which outcomes play the emitter, and a reset emptying it at once.

#include "ServicesFixture.h"

#include "services/EndGameParticles.h"

using namespace Vorrel;

namespace {

// Pairs a particle system with the component under test, so each test drives the emitter purely
// through the game manager's end and reset.
struct ParticlesTest : ServicesFixture {
    EndGameParticles& Spawn(bool onVictory, bool onLose) {
        engine::GameObject& o = engine::GameObject::Create("Confetti");
        auto& ps = o.AddComponent<engine::ParticleSystem>();
        ps.playOnAwake = true;  // the component keeps it silent until a game ends
        // Both bounds are five seconds, far longer than the frames stepped here, so a count that
        // falls to zero comes from a removal and not from particles running out.
        ps.startLifetime = {5.0f, 5.0f};
        auto& p = o.AddComponent<EndGameParticles>();
        p.startOnVictory = onVictory;
        p.startOnLose = onLose;
        return p;
    }
};

}  // namespace

TEST_F(ParticlesTest, TheConfiguredOutcomesPlayTheEmitter) {
    struct Case {
        bool onVictory, onLose, victory, plays;
    } cases[] = {
        {true, false, true, true},    // the defaults: a victory plays
        {true, false, false, false},  // a defeat stays silent
        {true, true, false, true},
        {false, false, true, false},
        {false, true, true, false},
    };
    GameManager& hub = Hub();
    // Taken after the hub exists and before an emitter is spawned, so the final comparison sees
    // just what the emitters added and left behind.
    const size_t subscribers = GameManager::OnGameEnd.count();
    for (const Case& c : cases) {
        EndGameParticles& p = Spawn(c.onVictory, c.onLose);
        Frames(2);
        EXPECT_EQ(p.particles->particleCount(), 0u) << "silent until the game ends";
        hub.EndGame(c.victory);
        Frames(2);
        EXPECT_EQ(p.particles->particleCount() > 0, c.plays) << c.onVictory << c.onLose << c.victory;
        // Without this, the emitter of an earlier case would still be alive when the next case
        // ends the game.
        engine::DestroyImmediate(p.gameObject());
    }
    EXPECT_EQ(GameManager::OnGameEnd.count(), subscribers) << "destroyed emitters unsubscribed";
}

TEST_F(ParticlesTest, AResetRemovesFlyingParticlesInTheSameFrame) {
    EXPECT_TRUE(EndGameParticles().startOnVictory);
    EXPECT_FALSE(EndGameParticles().startOnLose);
    EndGameParticles& p = Spawn(true, false);
    GameManager& hub = Hub();
    hub.EndGame(true);
    Frames(5);
    ASSERT_GT(p.particles->particleCount(), 0u);
    hub.ResetGame(true);
    EXPECT_EQ(p.particles->particleCount(), 0u);
    EXPECT_FALSE(p.particles->isEmitting());
    // Half a second more shows that emission does not start again after the reset.
    Frames(30);
    EXPECT_EQ(p.particles->particleCount(), 0u);
}
