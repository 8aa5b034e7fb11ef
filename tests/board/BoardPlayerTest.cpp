// The board player walking the real touch path: the controller turns a scripted finger into
// drags, the humanoid walks, its mover enters the bubbles' triggers, and a walked square closes a
// loop whose inside floods. A disabled player (the maze avatar's marker) reports nothing.

#include "BoardFixture.h"

#include "board/BliskPlayer.h"
#include "board/BubblesManager.h"
#include "core/Controller.h"
#include "core/LevelManager.h"
#include "demo/DemoFixture.h"
#include "engine/physics/SphereCollider.h"
#include "services/HapticManager.h"

namespace {

struct BoardPlayerFixture : DemoFixture {
    engine::TemplateObject bubbleTemplate = MakeTemplate();
    BubblesManager* board = nullptr;

    /// The board tests' bubble (pitch 1) with a trigger the player's mover can enter.
    static engine::TemplateObject MakeTemplate() {
        engine::TemplateObject root = BoardFixture::MakeBubbleTemplate();
        auto& trigger = root->AddComponent<engine::SphereCollider>();
        trigger.SetIsTrigger(true);
        trigger.SetRadius(0.3f);
        return root;
    }

    BoardPlayerFixture() {
        Vorrel::Haptic::HapticManager::lastTimeUsed = 0.0f;
        Floor();
        // As the game scene has it: the origin follows the finger within reach.
        engine::GameObject::Create("Controller").AddComponent<Vorrel::Controller>().maxDistanceStartToDrag = 0.08f;
        auto& lm = engine::GameObject::Create("LevelManager").AddComponent<Vorrel::LevelManager>();
        lm.gameContainer = &engine::GameObject::Create("Game Container").transform();
        board = &engine::GameObject::Create("Board").AddComponent<BubblesManager>();
        board->bubbleNumber = {20, 20};  // cells at -10 .. 9
        board->bubbleTemplate = *bubbleTemplate;
    }

    Vorrel::BliskPlayer& Player(const glm::vec3& feet) {
        engine::GameObject& o = engine::GameObject::Create("Player");
        o.transform().SetPosition(feet + glm::vec3(0, kFeet, 0));
        Mover(o);
        auto& p = o.AddComponent<Vorrel::BliskPlayer>();
        p.rotationSpeed = 0.0f;  // turns at once: the walked path is the finger's
        p.maxSpeed = 3.0f;
        return p;
    }
    Bubble& Cell(int x, int y) { return *board->allBubbles.at(x).at(y).Get(); }
    int Popped() const {
        int n = 0;
        for (auto& column : board->allBubbles)
            for (auto& b : column) n += b.Get()->popped;
        return n;
    }
};

}  // namespace

TEST_F(BoardPlayerFixture, WalkingPopsInThePlayersColourAndASquareFloodsItsInside) {
    Vorrel::BliskPlayer& player = Player({-3.0f, 0.0f, -3.0f});
    // Screen 1000 x 2000: the finger goes down at the centre, then sits 100 px right of it, above
    // it, left of it and below it, 80 frames each (4 units at 3 units a second): a ring of 16
    // cells around (8..10, 8..10), the 16th next to the first.
    Script("2 down 0 500 1000\n"
           "3 move 0 600 1000\n"
           "83 move 0 500 1100\n"
           "163 move 0 400 1000\n"
           "243 move 0 500 900\n"
           "323 up 0 500 900\n");
    Frames(1);
    Hub().StartGame();
    Frames(400);
    EXPECT_TRUE(Cell(7, 7).popped) << "the start cell";
    EXPECT_FALSE(Cell(15, 15).popped) << "far from the walk";
    const PoppedBubbleState* state = board->StateOf(player.bubbleColor);
    ASSERT_NE(state, nullptr) << "pops in the player's yellow";
    int loops = 0;
    for (const auto& l : trace) loops += l["kind"] == "board" && l["name"] == "loop";
    EXPECT_EQ(loops, 1) << "the square closes once";
    EXPECT_TRUE(Cell(8, 8).popped) << "inside the square";
    EXPECT_LT(Popped(), 40) << "the fill stays inside";
    // Pops ask for a Selection haptic through the burst throttle: at most one a tenth of a second.
    std::vector<double> selections;
    for (const auto& l : trace)
        if (l["kind"] == "haptic" && l["name"] == "Selection") selections.push_back(l["time"].get<double>());
    EXPECT_GE(selections.size(), 3u);
    EXPECT_LT(int(selections.size()), Popped());
    for (size_t i = 1; i < selections.size(); ++i)
        EXPECT_GT(selections[i] - selections[i - 1], Vorrel::Haptic::HapticManager::kBurstRepeatDelay - 1e-4);
}

TEST_F(BoardPlayerFixture, ADisabledPlayerIsOnlyAMarker) {
    // As content makes it: the component is disabled before its object wakes.
    engine::GameObject& avatar = engine::GameObject::Create("Avatar");
    avatar.SetActive(false);
    avatar.AddComponent<Vorrel::BliskPlayer>().SetEnabled(false);
    avatar.SetActive(true);
    Frames(2);
    Hub().StartGame();
    Frames(2);
    EXPECT_EQ(LogsMentioning("BliskPlayer"), 0);
    EXPECT_EQ(LogsMentioning("CharacterMover"), 0) << "no mover is looked for";
}
