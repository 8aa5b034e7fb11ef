// Loop tracking: when a colour's trail closes a loop, on its own run or on an old trail, and how
// the board reacts (the centre fill, the run moved to the old list, concave loops, colours apart).

#include "BoardFixture.h"

#include "engine/physics/SphereCollider.h"

namespace {

constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};

}  // namespace

struct LoopFixture : BoardFixture {
    std::vector<Bubble*> pool;
    /// A bubble alone at (x, 0, z), on no board.
    Bubble& At(float x, float z) {
        engine::GameObject& go = engine::Instantiate(*bubbleTemplate, &container->transform());
        go.transform().SetPosition({x, 0.0f, z});
        return *go.GetComponent<Bubble>();
    }
};

TEST_F(LoopFixture, RunClosesFromThe13thPopOnABubbleTenOrMoreBack) {
    struct Case {
        const char* name;
        int pops;            // bubbles in the run, the last one placed at `last`
        glm::vec2 last;
        int wantFirst;       // index of the run bubble the loop starts at; -1 = no loop
    };
    // The other bubbles lie 1.5 apart on a line: bubble k at (1.5k, 0).
    const Case cases[] = {
        {"12 pops never close", 12, {0.5f, 0.0f}, -1},
        {"the 13th closes on run[0] (run[1] is as near)", 13, {0.5f, 0.0f}, 0},
        {"near run[1] and run[2]: the oldest wins", 13, {2.25f, 0.3f}, 1},
        {"run[3] is only nine back", 13, {4.5f, 0.5f}, -1},
        {"the 20th may close on run[9]", 20, {13.5f, 0.9f}, 9},
        {"out of reach", 13, {2.5f, 1.0f}, -1},
    };
    for (const Case& c : cases) {
        PoppedBubbleState state;
        state.distanceToCloseLoop = 1.0f;
        std::span<const engine::Ref<Bubble>> loop;
        PoppedBubbleState::Closed closed = PoppedBubbleState::Closed::None;
        for (int k = 0; k < c.pops; ++k) {
            Bubble& b = k + 1 < c.pops ? At(1.5f * float(k), 0.0f) : At(c.last.x, c.last.y);
            loop = state.AddPopBubble(b, &closed);
            if (k + 1 < c.pops) {
                ASSERT_TRUE(loop.empty()) << c.name << ": closed early at pop " << k + 1;
            }
        }
        if (c.wantFirst < 0) {
            EXPECT_TRUE(loop.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(loop.size(), size_t(c.pops - c.wantFirst)) << c.name;
        EXPECT_EQ(loop.front().Get(), state.bubbles[size_t(c.wantFirst)].Get()) << c.name;
        EXPECT_EQ(loop.back().Get(), state.bubbles.back().Get()) << c.name << ": the new bubble comes last";
        EXPECT_EQ(closed, PoppedBubbleState::Closed::Run) << c.name;
    }
}

TEST_F(LoopFixture, AnOldTrailClosesTheWholeRunButOnlyFromThe13thPop) {
    PoppedBubbleState state;
    state.distanceToCloseLoop = 1.0f;
    state.oldList.emplace_back(&At(100.0f, 100.0f));
    PoppedBubbleState::Closed closed;
    for (int k = 0; k < 11; ++k) ASSERT_TRUE(state.AddPopBubble(At(5.0f * float(k), 0.0f), &closed).empty());
    EXPECT_TRUE(state.AddPopBubble(At(100.0f, 100.5f), &closed).empty()) << "pop 12 touches the old trail: nothing";
    std::span<const engine::Ref<Bubble>> loop = state.AddPopBubble(At(100.5f, 100.0f), &closed);
    EXPECT_EQ(loop.size(), 13u);
    EXPECT_EQ(loop.data(), state.bubbles.data()) << "the run itself, not a copy";
    EXPECT_EQ(closed, PoppedBubbleState::Closed::Old);

    state.Reset();
    EXPECT_TRUE(state.bubbles.empty());
    EXPECT_EQ(state.oldList.size(), 14u) << "the run joins the old list in order";
    EXPECT_TRUE(state.loopStarted);
}

TEST_F(BoardFixture, AClosedSquareFillsItsInsideFromTheCentre) {
    BubblesManager& board = Board(20, 20);
    // A ring around the cells (6..8, 6..7): 14 pops, the 14th next to the first.
    Walk(board, 5, 5, "RRRRUUULLLLDD");
    const std::vector<nlohmann::json> loops = Lines("loop");
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_EQ(loops[0]["size"], 14);
    EXPECT_EQ(loops[0]["closedOn"], "run");
    ASSERT_FALSE(Lines("fill").empty());
    EXPECT_EQ(Lines("fill")[0]["col"], 7) << "the centre (7, 6.5) ties to the later row";
    EXPECT_EQ(Lines("fill")[0]["row"], 7);
    Frames(30);
    EXPECT_EQ(Lines("fill").size(), 6u) << "the six cells inside, nothing beyond the ring";
    for (int x = 6; x <= 8; ++x)
        for (int y = 6; y <= 7; ++y) EXPECT_TRUE(Cell(board, x, y).popped) << x << "," << y;
    EXPECT_FALSE(Cell(board, 4, 4).popped);

    // The next pop of that colour is not tested: the run moves to the old list, a new one begins.
    PoppedBubbleState* state = board.StateOf(kYellow);
    ASSERT_NE(state, nullptr);
    EXPECT_FALSE(state->loopStarted);
    Walk(board, 12, 12, "");
    EXPECT_TRUE(state->loopStarted);
    EXPECT_EQ(state->oldList.size(), 14u);
    ASSERT_EQ(state->bubbles.size(), 1u);
    EXPECT_EQ(state->bubbles[0].Get(), &Cell(board, 12, 12));
}

TEST_F(BoardFixture, AConcaveLoopFillsOnlyItsInside) {
    // A U open at the top: its trail's mean (5.5, 5.5) falls in the gap between the arms, which
    // is outside the loop. The fill must start inside and leave the gap and the rest alone.
    BubblesManager& board = Board(12, 12);
    Walk(board, 1, 1, "RRRRRRRRRUUUUUUUUULLLDDDDDDLLLUUUUUULLLDDDDDDDD");
    ASSERT_EQ(Lines("loop").size(), 1u);
    EXPECT_EQ(Lines("loop")[0]["size"], 48);
    Frames(120);
    EXPECT_EQ(Picture(board),
              "............\n"
              ".####..####.\n"
              ".####..####.\n"
              ".####..####.\n"
              ".####..####.\n"
              ".####..####.\n"
              ".####..####.\n"
              ".##########.\n"
              ".##########.\n"
              ".##########.\n"
              ".##########.\n"
              "............\n");
}

TEST_F(BoardFixture, ColoursKeepTheirOwnTrailsButBlockEachOthersFill) {
    BubblesManager& board = Board(20, 20);
    Walk(board, 5, 5, "RRRRUUU", kRed);
    const glm::vec4 redish{1.0f, 0.0f, 0.0f, 0.5f};  // differs in alpha only
    Walk(board, 9, 9, "LLLLD", redish);
    Walk(board, 5, 7, "D", kRed);  // 10 red pops: no loop yet
    EXPECT_TRUE(Lines("loop").empty());
    ASSERT_EQ(board.poppedBubbles.size(), 2u);
    EXPECT_EQ(board.StateOf(kRed)->bubbles.size(), 10u);
    EXPECT_EQ(board.StateOf(redish)->bubbles.size(), 6u);
    const glm::vec4 nan{NAN, 0.0f, 0.0f, 1.0f};
    Walk(board, 15, 15, "RR", nan);
    EXPECT_EQ(board.poppedBubbles.size(), 3u) << "a NaN colour finds its own state again";
}

TEST_F(BoardFixture, OnlyALiveBliskPlayerPopsByTouch) {
    BubblesManager& board = Board(3, 3);
    Bubble& bubble = Cell(board, 0, 0);
    engine::GameObject& rock = engine::GameObject::Create("Rock");
    engine::SphereCollider& rockCollider = rock.AddComponent<engine::SphereCollider>();
    engine::GameObject& marker = engine::GameObject::Create("Marker");
    engine::SphereCollider& markerCollider = marker.AddComponent<engine::SphereCollider>();
    marker.AddComponent<Vorrel::BliskPlayer>().SetEnabled(false);
    engine::GameObject& player = engine::GameObject::Create("Player");
    engine::SphereCollider& playerCollider = player.AddComponent<engine::SphereCollider>();
    player.AddComponent<Vorrel::BliskPlayer>().bubbleColor = kRed;

    engine::ComponentHooks::TriggerEnter(bubble, rockCollider);
    engine::ComponentHooks::TriggerEnter(bubble, markerCollider);
    EXPECT_FALSE(bubble.popped) << "no player, or a disabled one, pops nothing";
    engine::ComponentHooks::TriggerEnter(bubble, playerCollider);
    engine::ComponentHooks::TriggerEnter(bubble, playerCollider);
    EXPECT_TRUE(bubble.popped);
    const std::vector<nlohmann::json> pops = Lines("pop");
    ASSERT_EQ(pops.size(), 1u) << "one OnPopped, the second entry does nothing";
    EXPECT_EQ(pops[0]["colour"], nlohmann::json::array({1.0, 0.0, 0.0, 1.0}));
}

TEST_F(BoardFixture, ALevelRebuiltMidFillTakesThePendingStepsAlong) {
    BubblesManager& board = Board(20, 20);
    board.FillFrom(Cell(board, 10, 10), kRed);
    Frames(7);  // two waves in
    const size_t filled = Lines("fill").size();
    EXPECT_EQ(filled, 1u + 4u + 8u);
    NewLevel();
    Frames(60);
    EXPECT_EQ(Lines("fill").size(), filled) << "no step runs on a destroyed board";
}
