// The bubble board: grid layout, nearest-cell search, the fill's order, timing and walls, loops
// that close on the run or on an old trail, concave loops, and a level reset during a fill.

#include "BoardFixture.h"

#include "engine/physics/SphereCollider.h"

#include <cmath>

namespace {

constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};

}  // namespace

TEST_F(BoardFixture, GridSizesCompareCountsAsFloats) {
    struct Case { float columns, rows; size_t wantColumns, wantRows; };
    const Case cases[] = {
        {20.0f, 20.0f, 20, 20},  // the default board: 400 bubbles
        {20.5f, 3.0f, 21, 3},    // a fraction is taken upward
        {3.0f, 0.0f, 3, 0},      // no rows: empty columns
        {0.0f, 5.0f, 0, 0},      // no columns
        {-2.0f, 4.0f, 0, 0},
    };
    for (const Case& c : cases) {
        BubblesManager& board = Board(c.columns, c.rows);
        ASSERT_EQ(board.allBubbles.size(), c.wantColumns) << c.columns << "x" << c.rows;
        for (auto& column : board.allBubbles) EXPECT_EQ(column.size(), c.wantRows) << c.columns << "x" << c.rows;
    }
}

TEST_F(BoardFixture, CellsRunAlongWorldXAndZAroundTheOrigin) {
    BubblesManager& board = Board(20, 20);
    // Pitch 1 (half the visual's 2): column 3 sits at 3 - 10, row 7 at 7 - 10.
    Bubble& b = Cell(board, 3, 7);
    EXPECT_EQ(b.transform().position(), glm::vec3(-7.0f, 0.0f, -3.0f));
    EXPECT_EQ(b.column(), 3);
    EXPECT_EQ(b.row(), 7);
    EXPECT_EQ(b.transform().parent(), &container->transform());
    EXPECT_EQ(Cell(board, 0, 0).transform().position(), glm::vec3(-10.0f, 0.0f, -10.0f));
    EXPECT_EQ(Cell(board, 19, 19).transform().position(), glm::vec3(9.0f, 0.0f, 9.0f));
}

TEST_F(BoardFixture, NearestCellTiesGoToTheLaterColumnAndRow) {
    BubblesManager& board = Board(6, 6);  // cells at -3 .. 2 on both axes
    struct Case { glm::vec3 pos; int column, row; };
    const Case cases[] = {
        {{-3.0f, 0.0f, -3.0f}, 0, 0},
        {{-0.5f, 5.0f, -0.5f}, 3, 3},  // halfway between cells 2 and 3: the later; y is ignored
        {{-0.51f, 0.0f, 1.2f}, 2, 4},
        {{100.0f, 0.0f, -100.0f}, 5, 0},  // far outside: the border cell
    };
    for (const Case& c : cases) {
        const auto [column, row] = board.NearestCell(c.pos);
        EXPECT_EQ(column, c.column) << c.pos.x << "," << c.pos.z;
        EXPECT_EQ(row, c.row) << c.pos.x << "," << c.pos.z;
    }
}

TEST_F(BoardFixture, FillSpreadsOneWaveEveryThreeFramesInNeighbourOrder) {
    BubblesManager& board = Board(3, 3);
    board.FillFrom(Cell(board, 1, 1), kRed);
    std::vector<std::string> got;
    for (int frame = 0; frame <= 6; ++frame) {
        for (const nlohmann::json& l : Lines("fill"))
            got.push_back(std::to_string(frame) + ": " + std::to_string(l["col"].get<int>()) + "," +
                          std::to_string(l["row"].get<int>()) + " w" + std::to_string(l["wave"].get<int>()));
        lines.clear();
        Frames(1);
    }
    const std::vector<std::string> want = {
        "0: 1,1 w0",
        // row below, row above, column left, column right
        "3: 1,0 w1", "3: 1,2 w1", "3: 0,1 w1", "3: 2,1 w1",
        // the corners, reached first from the cells below and above
        "6: 0,0 w2", "6: 2,0 w2", "6: 0,2 w2", "6: 2,2 w2",
    };
    EXPECT_EQ(got, want);
    EXPECT_EQ(Picture(board), "###\n###\n###\n");
}

TEST_F(BoardFixture, PoppedBubblesAreTheFillsOnlyWalls) {
    struct Case { const char* name; const char* wall; const char* want; };
    // Popped cells on a 5x5 board (top row first), then a fill from the bottom-right corner.
    const Case cases[] = {
        {"a side-by-side staircase holds the fill",
         "..#..\n..#..\n.##..\n##...\n.....\n", "..###\n..###\n.####\n#####\n#####\n"},
        {"a one-cell gap leaks", "..#..\n..#..\n.....\n..#..\n..#..\n", "#####\n#####\n#####\n#####\n#####\n"},
        {"a trail touching only at corners holds a fill that steps to side neighbours",
         "....#\n...#.\n..#..\n.#...\n#....\n", "....#\n...##\n..###\n.####\n#####\n"},
    };
    for (const Case& c : cases) {
        NewLevel();
        BubblesManager& board = Board(5, 5);
        const std::string wall = c.wall;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x)
                if (wall[size_t((4 - y) * 6 + x)] == '#') Cell(board, x, y).Pop(kRed, true);
        EXPECT_TRUE(board.FillFrom(Cell(board, 4, 0), kRed)) << c.name;
        Frames(60);
        EXPECT_EQ(Picture(board), c.want) << c.name;
    }
}

TEST_F(BoardFixture, AFillStepOnAPoppedOrForeignBubbleSpreadsNothing) {
    BubblesManager& board = Board(3, 3);
    Bubble& popped = Cell(board, 1, 1);
    popped.Pop(kRed, true);
    EXPECT_FALSE(board.FillFrom(popped, kRed)) << "the centre falls on the trail: nothing fills";
    engine::GameObject& stray = engine::Instantiate(*bubbleTemplate, &container->transform());
    EXPECT_FALSE(board.FillFrom(*stray.GetComponent<Bubble>(), kRed)) << "not on this board";
    EXPECT_TRUE(stray.GetComponent<Bubble>()->popped) << "it still pops";
    Frames(30);
    EXPECT_EQ(Picture(board), "...\n.#.\n...\n");
}
