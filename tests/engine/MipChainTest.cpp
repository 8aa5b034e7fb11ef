// The levels a sprite's mipmaps are made of: sizes down to 1 x 1, odd sides, and the average's
// rounding (pairs first, as the software rasteriser filters), which keeps pictures bit-equal to
// those with mipmaps made by the driver.

#include "engine/ui/MipChain.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

/// A `w` x `h` image whose texel (x, y) has every channel `value(x, y)`.
template <class F>
std::vector<uint8_t> Image(int w, int h, F value) {
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 4; ++k) rgba[(size_t(y) * size_t(w) + size_t(x)) * 4 + size_t(k)] = value(x, y);
    return rgba;
}

}  // namespace

TEST(MipChain, LevelsHalveEachSideDownToOneTexel) {
    struct Case {
        int w, h;
        std::vector<std::pair<int, int>> sizes;
    };
    const Case cases[] = {
        {1, 1, {}},
        {2, 2, {{1, 1}}},
        {128, 128, {{64, 64}, {32, 32}, {16, 16}, {8, 8}, {4, 4}, {2, 2}, {1, 1}}},
        {5, 3, {{2, 1}, {1, 1}}},
        {1, 4, {{1, 2}, {1, 1}}},
        {6, 1, {{3, 1}, {1, 1}}},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> image = Image(c.w, c.h, [](int, int) { return uint8_t(7); });
        const MipChain mips(image.data(), c.w, c.h);
        ASSERT_EQ(mips.levels(), int(c.sizes.size())) << c.w << "x" << c.h;
        for (int i = 1; i <= mips.levels(); ++i) {
            const MipChain::Level l = mips.level(i);
            EXPECT_EQ(l.width, c.sizes[size_t(i - 1)].first) << c.w << "x" << c.h << " level " << i;
            EXPECT_EQ(l.height, c.sizes[size_t(i - 1)].second) << c.w << "x" << c.h << " level " << i;
            for (int t = 0; t < l.width * l.height * 4; ++t) ASSERT_EQ(l.pixels[t], 7) << "a flat image stays flat";
        }
    }
}

TEST(MipChain, EachTexelAveragesItsTwoByTwoRoundingThePairsFirst) {
    // Rows 0 and 1 of a 4 x 2 image; the third column pair is odd one out in rounding.
    const int row0[4] = {0, 1, 200, 101};
    const int row1[4] = {0, 0, 10, 255};
    const std::vector<uint8_t> image = Image(4, 2, [&](int x, int y) { return uint8_t(y ? row1[x] : row0[x]); });
    const MipChain mips(image.data(), 4, 2);
    ASSERT_EQ(mips.levels(), 2);
    const MipChain::Level half = mips.level(1);
    // (0+1+1)/2 = 1 and (0+0+1)/2 = 0, then (1+0+1)/2 = 1; a plain (0+1+0+0+2)/4 would give 0.
    EXPECT_EQ(half.pixels[0], 1);
    // (200+101+1)/2 = 151 and (10+255+1)/2 = 133, then (151+133+1)/2 = 142.
    EXPECT_EQ(half.pixels[4], 142);
    // The last level averages the first across the odd height: (1+142+1)/2 = 72, the lone row
    // standing for both.
    EXPECT_EQ(mips.level(2).pixels[0], 72);
}

TEST(MipChain, AnOddLastColumnIsLeftOut) {
    // 3 x 2: the half is 1 x 1 from the first two columns; the third (all 255) does not count.
    const std::vector<uint8_t> image = Image(3, 2, [](int x, int) { return uint8_t(x == 2 ? 255 : 40); });
    const MipChain mips(image.data(), 3, 2);
    ASSERT_EQ(mips.levels(), 1);
    EXPECT_EQ(mips.level(1).pixels[0], 40);
}
