// MazeGenerator and MazeShapeIndex: generated levels meet what was asked by the solver's own
// count, the same seed gives the same level, known shapes (mirrored or turned) are refused, and a
// request that cannot be met ends in bounded time saying which constraint failed.

#include "engine/content/ContentErrors.h"
#include "maze/MazeCompiler.h"
#include "maze/MazeGenerator.h"
#include "maze/MazeLevelCheck.h"
#include "maze/MazeShapeIndex.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Levels are made from small requests by MazeGenerator::Make, which takes a level number and an
// index of shapes to avoid. Compile turns the resulting text back into a model, so the size, par
// and trap checks rest on what was written and not on the generator's own model. MazeSolver then
// plays that model, and its path length and trap count are held against the request. The shape
// tests skip the text and edit a model's rows directly before asking MazeShapeIndex. A compile
// error is only an expectation here, so the model is returned and the test runs on.
MazeModel Compile(const std::string& text) {
    MazeModel m;
    engine::ContentErrors errors;
    EXPECT_TRUE(MazeCompiler::Compile(text, "generated.maze", "generated", m, errors)) << errors.Text() << text;
    return m;
}

// Fields not passed here, such as budget, keep the request's defaults until a test sets them.
MazeGenerateRequest Request(int w, int h, int sections, MazeRange par, MazeRange traps, uint64_t seed = 1) {
    MazeGenerateRequest q;
    q.width = w;
    q.height = h;
    q.sections = sections;
    q.par = par;
    q.traps = traps;
    q.seed = seed;
    return q;
}

}  // namespace

TEST(MazeGenerator, EachLevelIsWonAtAParAndTrapCountInsideTheAskedRanges) {
    const MazeGenerateRequest cases[] = {
        Request(9, 9, 1, {3, 6}, {0, 0}),         // one section, forgiving
        Request(12, 12, 3, {15, 20}, {0, 9999}),  // the size the figures are taken at
        Request(10, 14, 2, {8, 12}, {1, 30}),     // asks for dead ends
        Request(16, 9, 2, {6, 9}, {0, 0}, 42),    // wide and low
    };
    for (const MazeGenerateRequest& q : cases) {
        SCOPED_TRACE(std::to_string(q.width) + "x" + std::to_string(q.height) + " par " + q.par.Text());
        const MazeGenerated level = MazeGenerator(q).Make(1, MazeShapeIndex());
        ASSERT_TRUE(level.ok) << level.failure;
        const MazeModel m = Compile(level.text);
        EXPECT_EQ(m.width, q.width);
        EXPECT_EQ(m.height, q.height);
        EXPECT_EQ(int(m.sections.size()), q.sections + 1);  // the start section too
        const MazeSolution s = MazeSolver::Solve(m);
        // An assertion, because the path and trap checks below mean nothing without a win.
        ASSERT_EQ(s.verdict, MazeSolution::Verdict::Solvable);
        EXPECT_TRUE(q.par.Holds(int(s.path.size()))) << s.path.size();
        EXPECT_TRUE(q.traps.Holds(int(s.traps))) << s.traps;
        // The par written in the level's header has to equal the solver's shortest win, not merely
        // lie in the range.
        EXPECT_EQ(m.par, int(s.path.size()));
        engine::ContentErrors errors;
        EXPECT_TRUE(MazeLevelCheck::CheckLevel(level.text, "generated.maze", errors)) << errors.Text();
    }
}

TEST(MazeGenerator, TheSameSeedGivesTheSameLevelAndAnotherSeedAnother) {
    const MazeGenerateRequest q = Request(12, 12, 2, {8, 14}, {0, 5}, 7);
    const MazeGenerated a = MazeGenerator(q).Make(1, MazeShapeIndex());
    const MazeGenerated b = MazeGenerator(q).Make(1, MazeShapeIndex());
    // Both must succeed first, or two failed results could compare equal below.
    ASSERT_TRUE(a.ok && b.ok);
    EXPECT_EQ(a.text, b.text);
    // The seed stays 7 here; only the level number changes, from 1 to 2.
    EXPECT_NE(MazeGenerator(q).Make(2, MazeShapeIndex()).text, a.text);
    MazeGenerateRequest other = q;
    other.seed = 8;
    EXPECT_NE(MazeGenerator(other).Make(1, MazeShapeIndex()).text, a.text);
}

TEST(MazeShapeIndex, MirrorImagesAndTurnsOfALevelAreTheSameShape) {
    const std::string text = ReadFile(std::string(TUNNIX_SOURCE_DIR) + "/content/levels/07.maze");
    MazeModel shipped = Compile(text);
    MazeShapeIndex index;
    ASSERT_TRUE(index.Add(shipped));

    MazeModel mirrored = shipped;
    for (std::string& row : mirrored.rows) std::reverse(row.begin(), row.end());
    MazeModel upsideDown = shipped;
    std::reverse(upsideDown.rows.begin(), upsideDown.rows.end());
    MazeModel turned = shipped;  // a quarter turn: column c becomes row c
    turned.rows.assign(size_t(shipped.width), std::string(size_t(shipped.height), ' '));
    // Cell (c, r) lands in row c, column height - 1 - r, so the top row becomes the last column: a
    // clockwise turn. At takes the column first, while rows is indexed by row first.
    for (int r = 0; r < shipped.height; ++r)
        for (int c = 0; c < shipped.width; ++c) turned.rows[size_t(c)][size_t(shipped.height - 1 - r)] = shipped.At(c, r);
    EXPECT_TRUE(index.Contains(mirrored));
    EXPECT_TRUE(index.Contains(upsideDown));
    EXPECT_TRUE(index.Contains(turned));
    EXPECT_FALSE(index.Add(mirrored));

    MazeModel changed = shipped;  // one bubble taken out
    const size_t bubble = changed.rows[3].find('o');
    // Without a bubble in row 3, the write below would index the row at npos.
    ASSERT_NE(bubble, std::string::npos);
    changed.rows[3][bubble] = '.';
    EXPECT_FALSE(index.Contains(changed));
}

TEST(MazeGenerator, AKnownShapeIsRefusedEvenMirrored) {
    const MazeGenerateRequest q = Request(9, 9, 1, {3, 8}, {0, 5}, 3);
    const MazeGenerated first = MazeGenerator(q).Make(1, MazeShapeIndex());
    ASSERT_TRUE(first.ok);
    MazeModel mirrored = first.model;
    for (std::string& row : mirrored.rows) std::reverse(row.begin(), row.end());
    // Only the mirror image is put in the index, so an exact comparison of rows would not be
    // enough to refuse the first level.
    MazeShapeIndex known;
    known.Add(mirrored);
    // With the same seed and level number, an empty index would give the first level again; the
    // known shape is what forces another.
    const MazeGenerated again = MazeGenerator(q).Make(1, known);
    ASSERT_TRUE(again.ok) << again.failure;
    EXPECT_FALSE(known.Contains(again.model));
    EXPECT_NE(MazeShapeIndex::Canonical(again.model), MazeShapeIndex::Canonical(first.model));
}

TEST(MazeGenerator, ImpossibleRangesEndWithinTheBudgetNamingWhatFailedAndHowClose) {
    // The trap range is left wide open so that par is the constraint that fails.
    MazeGenerateRequest q = Request(9, 9, 1, {50, 60}, {0, 9999});
    q.budget = 1500;
    const MazeGenerated par = MazeGenerator(q).Make(1, MazeShapeIndex());
    EXPECT_FALSE(par.ok);
    // Equality shows that the whole budget of 1500 tries was spent before giving up.
    EXPECT_EQ(par.tries, q.budget);
    EXPECT_NE(par.failure.find("par 50-60 cannot be met: the closest level had par "), std::string::npos) << par.failure;

    // Now par is the loose one and traps the tight one; the budget set above still applies.
    q.par = {1, 999};
    q.traps = {500, 600};
    const MazeGenerated traps = MazeGenerator(q).Make(1, MazeShapeIndex());
    EXPECT_FALSE(traps.ok);
    EXPECT_NE(traps.failure.find("traps 500-600 cannot be met"), std::string::npos) << traps.failure;

    // The two requests differ only in width, 5 against 7, so the change in answer comes from the
    // width alone.
    EXPECT_NE(Request(5, 5, 2, {1, 9}, {0, 9}).CheckSize(), "");
    EXPECT_EQ(Request(7, 5, 2, {1, 9}, {0, 9}).CheckSize(), "");
}
