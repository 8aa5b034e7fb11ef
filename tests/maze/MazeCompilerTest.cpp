// The .maze compiler: the model it makes of a good level, and every rule it enforces, each with
// the line and column it names.

#include "MazeFixture.h"
#include "maze/MazeCompiler.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The result of MazeCompiler::Compile is dropped because the tests judge a run by what it leaves
// in `errors`. The path passed here is the prefix of every message the tests expect, and "t" is
// the name a level gets when its header gives none. Tests that feed bad text ignore the returned
// model.
MazeModel Compile(const std::string& text, engine::ContentErrors& errors) {
    MazeModel m;
    (void)MazeCompiler::Compile(text, "content/levels/t.maze", "t", m, errors);
    return m;
}

const char* kHeader = "speed: 10\ngradientStep: 4\n\n";

// A ring of bubbles round three pillars, behind a start row and ahead of a finish corridor.
const char* kRing =
    "; one section\n"
    "name: First Steps\n"
    "avatar: Man\n"
    "speed: 14\n"
    "gradient: #FF5E8A #FFC93C #3CD3FF\n"
    "gradientStep: 6\n"
    "\n"
    "#######\n"
    "#.....A\n"
    "#G#####\n"
    "#ooooo#\n"
    "#o#o#o#\n"
    "#ooooo#\n"
    "###:###\n"
    "#..S..#\n"
    "#######\n";

// Cells are written as column and row, both from 0 and with row 0 at the top. The ':' in the
// seventh row of kRing is therefore {3, 6}, the exit of the start section, and the gated section's
// entry is the floor cell just above it, {3, 5}. The arrival region is kept apart from the
// sections, which is why two sections are expected and not three.
TEST(MazeCompiler, ALevelHasItsStartSectionItsGatedSectionAndTheArrival) {
    engine::ContentErrors errors;
    MazeModel m = Compile(kRing, errors);
    ASSERT_TRUE(errors.empty()) << errors.Text();
    EXPECT_EQ(m.name, "First Steps");
    EXPECT_EQ(m.avatar, eAvatarType::Man);
    EXPECT_FLOAT_EQ(m.speed, 14.0f);
    EXPECT_EQ(m.gradientStep, 6);
    // The size checks are ASSERTs because the lines after them index into these vectors; with an
    // EXPECT, a short vector would be read past its end.
    ASSERT_EQ(m.gradient.size(), 3u);
    EXPECT_NEAR(m.gradient[1].g, 0xC9 / 255.0f, 1e-6f);
    ASSERT_EQ(m.sections.size(), 2u);
    EXPECT_TRUE(m.sections[0].isStart);
    // The start cell counts as floor: two cells on each side of S and S itself make five.
    EXPECT_EQ(m.sections[0].cells.size(), 5u);
    EXPECT_EQ(m.sections[0].exit, (MazeCell{3, 6}));
    // Two full rows of five bubbles and a middle row of three between the pillars: 5 + 3 + 5 = 13.
    EXPECT_EQ(m.sections[1].bubbles.size(), 13u);
    EXPECT_EQ(m.sections[1].entry, (MazeCell{3, 5}));
    EXPECT_EQ(m.sections[1].exit, (MazeCell{1, 2}));
    EXPECT_EQ(m.arrivalRegion.size(), 5u);
    EXPECT_EQ(m.arrivalFloor, (MazeCell{5, 1}));
    // S is the origin; a column right is +1.5 X, a row up +1.5 Z.
    EXPECT_EQ(m.WorldPosition(m.start), glm::vec3(0.0f));
    // The arrival wall is at {6, 1} and S at {3, 7}: three columns right gives 3 * 1.5 = 4.5 in X,
    // six rows up gives 6 * 1.5 = 9 in Z.
    EXPECT_EQ(m.WorldPosition(m.arrivalWall), glm::vec3(4.5f, 0.0f, 9.0f));
    // CellAt has to undo WorldPosition, so the same point must lead back to the same cell.
    EXPECT_EQ(m.CellAt({4.5f, 0.0f, 9.0f}), m.arrivalWall);
}

// The text has no name and no gradient, so the name falls back to the "t" given by the helper and
// the gradient stays empty. Comments stand on their own line, after a value and after a grid row,
// and none of them may become part of what they follow.
TEST(MazeCompiler, CommentsBridgesAndDefaultsAreRead) {
    engine::ContentErrors errors;
    MazeModel m = Compile("; a level\nspeed: 9.5 ; fast\navatar: Ball\ngradientStep: 3\npar: 12\n\n"
                          "#####\n#=.A#\n##G##\n#=bo#\n##:##\n##S##\n#####   ; tail\n\n\n",
                          errors);
    ASSERT_TRUE(errors.empty()) << errors.Text();
    EXPECT_EQ(m.name, "t");
    EXPECT_EQ(m.avatar, eAvatarType::Ball);
    EXPECT_TRUE(m.gradient.empty());
    EXPECT_EQ(m.par, 12);
    EXPECT_EQ(m.parLine, 5u);
    EXPECT_EQ(m.parColumn, 6u);
    // Seven rows: the empty lines after the last one don't count towards the height.
    EXPECT_EQ(m.height, 7);
    ASSERT_EQ(m.sections.size(), 2u);
    // A '=' is floor like a '.', so the arrival region has two cells here.
    EXPECT_EQ(m.arrivalRegion.size(), 2u);
    // A 'b' is a bubble and a bridge in one: it counts here beside the 'o', and again among the
    // bridges below beside the '='.
    EXPECT_EQ(m.bubbleCount(), 2);
    EXPECT_EQ(m.sections[1].bridges, (std::vector<MazeCell>{{1, 3}, {2, 3}}));
}

// One broken level and the message it must bring. `what` also becomes the test's name, so it has
// to stay unique once its punctuation and spaces have turned into underscores.
struct BadCase {
    const char* what;
    std::string text;
    const char* expected;  // a whole line, or its start
};

class MazeCompilerErrors : public ::testing::TestWithParam<BadCase> {};

// One mistake may break several rules at once, so the expected message only has to be among the
// reported lines, at any place. Extra messages don't fail the test; the exact count is checked in
// ReportsEveryProblemOfAFileInOneRun.
TEST_P(MazeCompilerErrors, NamesTheLineAndColumn) {
    engine::ContentErrors errors;
    Compile(GetParam().text, errors);
    ASSERT_FALSE(errors.empty());
    bool found = false;
    for (const std::string& l : errors.lines()) found = found || l.starts_with(GetParam().expected);
    EXPECT_TRUE(found) << "expected a line starting with\n  " << GetParam().expected << "\ngot\n" << errors.Text();
}

// A valid grid of seven rows without a header. Each case puts its own header and an empty line in
// front, so that the header is the only thing wrong. It is a std::string so that a literal can be
// joined to it with +.
const std::string kGood = "#####\n#..A#\n##G##\n#ooo#\n##:##\n##S##\n#####\n";

// Lines and columns count from 1. A bad value is reported where the value starts: "speed: " is
// seven characters, hence column 8. An unknown key is reported at column 1, a missing key at 1:1
// and a missing cell at the grid's first row, 4:1. The loop case names only the line, leaving open
// which gate is blamed. The NUL is added as a std::string because a plain literal would end there,
// and "sp\x07" "eed" is split because the escape would otherwise take in the e's as hex digits.
INSTANTIATE_TEST_SUITE_P(
    Rules, MazeCompilerErrors,
    ::testing::Values(
        BadCase{"unknown key", "speed: 1\ngradientStep: 1\nsped: 3\n\n" + kGood,
                "content/levels/t.maze:3:1: unknown header key \"sped\""},
        BadCase{"no speed", "gradientStep: 1\n\n" + kGood, "content/levels/t.maze:1:1: the header has no \"speed\""},
        BadCase{"speed too high", "speed: 46\ngradientStep: 1\n\n" + kGood,
                "content/levels/t.maze:1:8: speed \"46\" is not a number from 1 to 45"},
        BadCase{"speed zero", "speed: 0\ngradientStep: 1\n\n" + kGood, "content/levels/t.maze:1:8: speed \"0\""},
        BadCase{"step below one", "speed: 5\ngradientStep: 0\n\n" + kGood,
                "content/levels/t.maze:2:15: gradientStep \"0\" is not a whole number of at least 1"},
        BadCase{"bad colour", "speed: 5\ngradientStep: 2\ngradient: #FF0000 red\n\n" + kGood,
                "content/levels/t.maze:3:19: gradient colour \"red\" is not #RRGGBB"},
        BadCase{"nine colours", "speed: 5\ngradientStep: 2\ngradient: #000000 #000000 #000000 #000000 #000000 "
                                "#000000 #000000 #000000 #000000\n\n" + kGood,
                "content/levels/t.maze:3:11: gradient has 9 colours; give 1 to 8"},
        BadCase{"par zero", "speed: 5\ngradientStep: 2\npar: 0\n\n" + kGood,
                "content/levels/t.maze:3:6: par \"0\" is not a whole number of swipes of at least 1"},
        BadCase{"par not whole", "speed: 5\ngradientStep: 2\npar: 7.5\n\n" + kGood,
                "content/levels/t.maze:3:6: par \"7.5\" is not a whole number of swipes of at least 1"},
        BadCase{"bad avatar", "speed: 5\ngradientStep: 2\navatar: Cat\n\n" + kGood,
                "content/levels/t.maze:3:9: avatar \"Cat\" is not one of Man, Ball, Finger"},
        BadCase{"unknown cell", std::string(kHeader) + "#####\n#..A#\n##G##\n#oxo#\n##:##\n##S##\n#####\n",
                "content/levels/t.maze:7:3: unknown cell 'x'"},
        BadCase{"two starts", std::string(kHeader) + "#####\n#..A#\n##G##\n#ooo#\n##:##\n#SS##\n#####\n",
                "content/levels/t.maze:9:3: a second 'S'"},
        BadCase{"no arrival", std::string(kHeader) + "#####\n#...#\n##G##\n#ooo#\n##:##\n##S##\n#####\n",
                "content/levels/t.maze:4:1: the grid has no 'A'"},
        BadCase{"no exit", std::string(kHeader) + "#####\n#..A#\n##G##\n#ooo#\n#####\n##S##\n#####\n",
                "content/levels/t.maze:4:1: the grid has no ':'"},
        BadCase{"floor by void", std::string(kHeader) + "#####\n#..A#\n##G##\n#ooo \n##:##\n##S##\n#####\n",
                "content/levels/t.maze:7:4: floor next to void"},
        BadCase{"crooked gate", std::string(kHeader) + "#####\n#..A#\n#.G##\n#ooo#\n##:##\n##S##\n#####\n",
                "content/levels/t.maze:6:3: 'G' is not a one-cell straight passage"},
        BadCase{"gate into itself", std::string(kHeader) + "#####\n#.oA#\n#.G.#\n#ooo#\n##:##\n##S##\n#####\n",
                "content/levels/t.maze:6:3: 'G' is not a one-cell straight passage"},
        BadCase{"region not reached", std::string(kHeader) + "#######\n#..A#.#\n##G####\n#ooo#\n##:##\n##S##\n#####\n",
                "content/levels/t.maze:5:6: this floor region is not reached"},
        BadCase{"two exits", std::string(kHeader) + "#######\n#..A..#\n##G#G##\n#ooooo#\n###:###\n###S###\n#######\n",
                "content/levels/t.maze:6:5: a second way out of a section"},
        BadCase{"loop", std::string(kHeader) + "#######\n#o#.A.#\n#G#G###\n#ooooo#\n###:###\n###S###\n#######\n",
                "content/levels/t.maze:6:"},
        BadCase{"bubble at start", std::string(kHeader) + "#####\n#..A#\n##G##\n#ooo#\n##:##\n#oS##\n#####\n",
                "content/levels/t.maze:9:2: a bubble in the start region"},
        BadCase{"bubble at arrival", std::string(kHeader) + "#####\n#.oA#\n##G##\n#ooo#\n##:##\n##S##\n#####\n",
                "content/levels/t.maze:5:3: a bubble in the arrival region"},
        BadCase{"gated section without bubble", std::string(kHeader) + "#####\n#..A#\n##G##\n#...#\n##:##\n##S##\n#####\n",
                "content/levels/t.maze:7:2: this gated section has no bubble"},
        BadCase{"arrival by two floors", std::string(kHeader) + "#####\n#.A.#\n#G###\n#ooo#\n##:##\n##S##\n#####\n",
                "content/levels/t.maze:5:3: 'A' touches 2 floor cells"},
        BadCase{"arrival by the wrong region", std::string(kHeader) + "#####\n#...#\n##G##\n#ooA#\n##:##\n##S##\n#####\n",
                "content/levels/t.maze:7:4: the floor in front of 'A' is not in the arrival region"},
        BadCase{"too wide", std::string(kHeader) + std::string(129, '#') + "\n" + kGood,
                "content/levels/t.maze:4:129: the grid is over 128 columns wide"},
        // One number syntax for every header key: digits, and for the speed one point between
        // digits. The speed is at least 1 unit a second, or a slide might never end.
        BadCase{"speed in hex", "speed: 0x10\ngradientStep: 1\n\n" + kGood,
                "content/levels/t.maze:1:8: speed \"0x10\" is not a number from 1 to 45"},
        BadCase{"speed as hex float", "speed: 0x1p4\ngradientStep: 1\n\n" + kGood, "content/levels/t.maze:1:8: speed \"0x1p4\""},
        BadCase{"speed with a plus", "speed: +14\ngradientStep: 1\n\n" + kGood, "content/levels/t.maze:1:8: speed \"+14\""},
        BadCase{"speed without a leading digit", "speed: .5\ngradientStep: 1\n\n" + kGood, "content/levels/t.maze:1:8: speed \".5\""},
        BadCase{"speed with an exponent", "speed: 1e1\ngradientStep: 1\n\n" + kGood, "content/levels/t.maze:1:8: speed \"1e1\""},
        BadCase{"speed too low to end a slide", "speed: 1e-45\ngradientStep: 1\n\n" + kGood,
                "content/levels/t.maze:1:8: speed \"1e-45\""},
        BadCase{"speed below one", "speed: 0.01\ngradientStep: 1\n\n" + kGood, "content/levels/t.maze:1:8: speed \"0.01\""},
        BadCase{"step with a plus", "speed: 5\ngradientStep: +3\n\n" + kGood,
                "content/levels/t.maze:2:15: gradientStep \"+3\" is not a whole number"},
        BadCase{"par in hex", "speed: 5\ngradientStep: 2\npar: 0x3\n\n" + kGood, "content/levels/t.maze:3:6: par \"0x3\""},
        BadCase{"par past int", "speed: 5\ngradientStep: 2\npar: 99999999999\n\n" + kGood,
                "content/levels/t.maze:3:6: par \"99999999999\""},
        // Bytes quoted from the file reach the message escaped: a NUL no longer cuts it short.
        BadCase{"NUL cell", std::string(kHeader) + "#####\n#..A#\n##G##\n#o" + std::string(1, '\0') + "o#\n##:##\n##S##\n#####\n",
                "content/levels/t.maze:7:3: unknown cell '\\x00' (cells:"},
        BadCase{"escape cell", std::string(kHeader) + "#####\n#..A#\n##G##\n#o\x1bo#\n##:##\n##S##\n#####\n",
                "content/levels/t.maze:7:3: unknown cell '\\x1B' (cells:"},
        BadCase{"malformed byte", std::string(kHeader) + "#####\n#..A#\n##G##\n#o\xFFo#\n##:##\n##S##\n#####\n",
                "content/levels/t.maze:7:3: unknown cell '\xEF\xBF\xBD' (cells:"},
        BadCase{"a character of two bytes is one cell", std::string(kHeader) + "#####\n#..A#\n##G##\n#o\xC3\xA9o#\n##:##\n##S##\n#####\n",
                "content/levels/t.maze:7:3: unknown cell '\xC3\xA9' (cells:"},
        BadCase{"a key with a control byte", "speed: 5\ngradientStep: 2\nsp\x07" "eed: 3\n\n" + kGood,
                "content/levels/t.maze:3:1: unknown header key \"sp\\x07eed\""}),
    [](const ::testing::TestParamInfo<BadCase>& i) {
        std::string n = i.param.what;
        // GoogleTest accepts only letters, digits and underscores here, so "no speed" becomes
        // no_speed. The cast is needed because isalnum is undefined for a negative char.
        for (char& c : n) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return n;
    });

// The count is exact, so it works both ways: a bad header must not stop the grid from being read,
// and the '?' must not bring further messages about the cells around it.
TEST(MazeCompiler, ReportsEveryProblemOfAFileInOneRun) {
    engine::ContentErrors errors;
    Compile("speed: -1\ncolour: red\n\n#####\n#..A#\n##G##\n#o?o#\n##:##\n##S##\n#####\n", errors);
    EXPECT_EQ(errors.size(), 4u) << errors.Text();  // speed, unknown key, no gradientStep, the '?'
}

TEST(MazeCompiler, AGridOver128RowsIsRefused) {
    std::string text = kHeader;
    for (int i = 0; i < 130; ++i) text += "#\n";
    engine::ContentErrors errors;
    Compile(text, errors);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.lines().front(), "content/levels/t.maze:132:1: the grid is over 128 rows high");
}

// If the three bytes of the mark stayed in the text, they would stick to the first key, which
// would then no longer read as speed.
TEST(MazeCompiler, ABytesOrderMarkIsNoPartOfTheFirstKey) {
    engine::ContentErrors errors;
    MazeModel m = Compile("\xEF\xBB\xBFspeed: 14.5\ngradientStep: 2\n\n" + kGood, errors);
    EXPECT_TRUE(errors.empty()) << errors.Text();
    EXPECT_FLOAT_EQ(m.speed, 14.5f);
}

// The euro sign is three bytes in UTF-8. Read byte by byte it would give three messages and push
// the cells after it two columns to the right. Only "unknown cell" lines are counted, so other
// messages don't matter.
TEST(MazeCompiler, EachCharacterOfSeveralBytesIsReportedOnce) {
    engine::ContentErrors errors;
    Compile(std::string(kHeader) + "#####\n#..A#\n##G##\n#\xE2\x82\xACoo#\n##:##\n##S##\n#####\n", errors);
    size_t unknown = 0;
    for (const std::string& l : errors.lines()) unknown += l.find("unknown cell") != std::string::npos;
    EXPECT_EQ(unknown, 1u) << errors.Text();
}

#if GTEST_HAS_DEATH_TEST  // (the wasm build of this suite, under node, starts no child process)
// Inputs that once took time or memory out of all proportion to any valid level. Each runs in a
// child process under a CPU limit (and, outside the sanitizers, a memory limit), so a regression
// fails in seconds instead of holding up the suite.
void CompileLimited(const std::string& text, int cpuSeconds) {
    // Call this only inside a death test: the limits hold for the whole process, and the function
    // ends it. The limit counts CPU time, not time on the clock, so a busy machine doesn't use it
    // up.
    rlimit cpu{rlim_t(cpuSeconds), rlim_t(cpuSeconds)};
    setrlimit(RLIMIT_CPU, &cpu);
#if !defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer reserves far more address space than this for its shadow memory, so under
    // it the limit would fail every run.
    rlimit as{rlim_t(1) << 30, rlim_t(1) << 30};  // 1 GiB of address space: the text itself plus little
    setrlimit(RLIMIT_AS, &as);
#endif
    engine::ContentErrors errors;
    Compile(text, errors);
    // EXPECT_EXIT looks for the word "errors" in this output, which shows that the compile came to
    // its end.
    std::fprintf(stderr, "%zu errors\n", errors.size());
    // The child has to exit by itself, since a plain return would count as a failure. _Exit also
    // skips the static destructors.
    std::_Exit(0);
}

// In the threadsafe style the child starts the test binary afresh and runs this test again up to
// the EXPECT_EXIT, so the texts are built a second time there, and that time counts against the
// CPU limit too. At 40 bytes a line, the 31,457,280 empty lines would need about 1.26 GB, more
// than the 1 GiB allowed.
TEST(MazeCompilerDeathTest, HugeFilesCostTimeAndMemoryInProportionToWhatCanBeValid) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        // Each key was compared with every earlier one: 200,000 lines took 46 s.
        {"200,000 header lines", [] {
             std::string t;
             for (int i = 0; i < 200000; ++i) t += "k" + std::to_string(i) + ": 1\n";
             return t + "speed: 5\ngradientStep: 1\n\n" + kGood;
         }()},
        // 40 bytes a line were kept for every empty line though no grid has over 128 rows.
        {"30 MB of empty lines", std::string(kHeader) + kGood + std::string(30u << 20, '\n')},
        {"30 MB of empty lines, then a row", std::string(kHeader) + kGood + std::string(30u << 20, '\n') + "#\n"},
    };
    // Only finishing is checked, not which errors come out. A child that goes over its CPU limit
    // is killed by a signal, which is not an exit with code 0.
    for (const Case& c : cases) EXPECT_EXIT(CompileLimited(c.text, 10), ::testing::ExitedWithCode(0), "errors") << c.what;
}
#endif

// The same ErrorList serves both compiles, so the first has to leave it empty for front() to be
// the second one's message.
TEST(MazeCompiler, EmptyLinesAfterTheGridAreTrimmedButARowFarBelowIsStillTooHigh) {
    engine::ContentErrors errors;
    Compile(std::string(kHeader) + kGood + std::string(1000, '\n'), errors);
    EXPECT_TRUE(errors.empty()) << errors.Text();
    Compile(std::string(kHeader) + kGood + std::string(1000, '\n') + "#\n", errors);
    ASSERT_FALSE(errors.empty());
    // Line 4 is the grid's first row; its 129th row is line 132, whatever follows.
    EXPECT_EQ(errors.lines().front(), "content/levels/t.maze:132:1: the grid is over 128 rows high");
}

}  // namespace
