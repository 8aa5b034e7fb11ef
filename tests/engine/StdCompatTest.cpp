// The charconv stand-in of engine/base/StdCompat.h is the browser build's only way to write and
// read floating-point numbers (JSON, the save, the trace). Where the standard library has its
// own (the desktop), ours is held against it text for text, on the edges of the formats and on
// random bit patterns; everywhere, every text must read back to the bits it was written from.

#include "engine/base/StdCompat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

namespace own = engine::stdx::own;

#if defined(__cpp_lib_to_chars)
constexpr bool kStdHasFloatCharconv = true;
template <class F>
std::string StdText(F v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
template <class F>
std::from_chars_result StdRead(const char* b, const char* e, F& v) {
    return std::from_chars(b, e, v);
}
#else
constexpr bool kStdHasFloatCharconv = false;
template <class F>
std::string StdText(F) {
    return {};
}
template <class F>
std::from_chars_result StdRead(const char* b, const char*, F&) {
    return {b, std::errc::not_supported};
}
#endif

template <class F>
std::string OwnText(F v) {
    char buf[64];
    auto r = own::to_chars(buf, buf + sizeof buf, v);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buf, r.ptr);
}

template <class F>
bool SameBits(F a, F b) {
    if (std::isnan(a) && std::isnan(b)) return std::signbit(a) == std::signbit(b);
    return std::memcmp(&a, &b, sizeof a) == 0;
}

/// Writes `v` both ways, and reads our text back with our reader.
template <class F>
void ExpectSameText(F v) {
    const std::string text = OwnText(v);
    if (kStdHasFloatCharconv) {
        ASSERT_EQ(text, StdText(v));
    }
    F back = F(12345);
    auto r = own::from_chars(text.data(), text.data() + text.size(), back);
    EXPECT_EQ(r.ec, std::errc()) << text;
    EXPECT_EQ(r.ptr, text.data() + text.size()) << text;
    EXPECT_TRUE(SameBits(back, v)) << text << " did not read back";
}

template <class F>
F FromBits(uint64_t bits) {
    if constexpr (sizeof(F) == 4) {
        uint32_t b = uint32_t(bits);
        F f;
        std::memcpy(&f, &b, 4);
        return f;
    } else {
        F f;
        std::memcpy(&f, &bits, 8);
        return f;
    }
}

template <class F>
void WritesAsTheStandardDoes() {
    using L = std::numeric_limits<F>;
    const F edges[] = {
        F(0), -F(0), F(1), F(-1), F(0.1), F(0.3), F(2) / F(3), F(100), F(123.456), F(1e-7), F(1e-5), F(1e-4),
        F(1e15), F(1e16), F(1e17), F(1e20), F(1e21), F(1e22), F(1e23), F(9.5), F(0.5), F(1234567), F(12345678),
        F(0.000123), F(5e-5),
        L::max(), L::lowest(), L::min(), L::denorm_min(), L::epsilon(),
        std::ldexp(F(1), L::max_exponent - 1),  // powers of two: the gap below is half the gap above
        std::ldexp(F(1), L::min_exponent - 1), std::ldexp(F(1), 60), std::ldexp(F(1), -60),
        L::infinity(), -L::infinity(), L::quiet_NaN(), -L::quiet_NaN(),
    };
    for (F v : edges) ExpectSameText(v);
    std::mt19937_64 rng(20270101);
    for (int i = 0; i < 20000; ++i) ExpectSameText(FromBits<F>(rng()));
    // Short decimals (the values content is written with) and every power of two.
    for (int i = -2000; i <= 2000; ++i) ExpectSameText(F(i) / F(1000));
    for (int e = L::min_exponent - L::digits; e < L::max_exponent; ++e) ExpectSameText(std::ldexp(F(1), e));
}

TEST(StdCompatTest, DoublesWriteAsTheStandardLibraryWritesThem) { WritesAsTheStandardDoes<double>(); }
TEST(StdCompatTest, FloatsWriteAsTheStandardLibraryWritesThem) { WritesAsTheStandardDoes<float>(); }

// The same texts in a build whose library has nothing to compare with.
TEST(StdCompatTest, WritesTheShortestTextFixedOrScientific) {
    const struct {
        double value;
        const char* text;
    } doubles[] = {
        {0.1, "0.1"}, {1e20, "1e+20"}, {123456.789, "123456.789"}, {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"}, {0.000123, "0.000123"}, {1e-5, "1e-05"},
        {1099511627776.0, "1099511627776"},  // a whole number: its own digits, not 10995116e5's
        {-0.0, "-0"}, {2.0 / 3, "0.6666666666666666"}, {9007199254740993.0, "9007199254740992"}, {1e23, "1e+23"},
    };
    for (const auto& c : doubles) EXPECT_EQ(OwnText(c.value), c.text);
    const struct {
        float value;
        const char* text;
    } floats[] = {
        {0.1f, "0.1"}, {16777216.0f, "16777216"}, {3.4028235e38f, "3.4028235e+38"}, {1e-45f, "1e-45"},
        {1.1f, "1.1"}, {2.0f / 3, "0.6666667"},
    };
    for (const auto& c : floats) EXPECT_EQ(OwnText(c.value), c.text);
}

TEST(StdCompatTest, ATooSmallBufferIsValueTooLarge) {
    char buf[4];
    auto r = own::to_chars(buf, buf + sizeof buf, 0.125);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
    EXPECT_EQ(r.ptr, buf + sizeof buf);
    r = own::to_chars(buf, buf + sizeof buf, 0.25f);
    EXPECT_EQ(r.ec, std::errc());
    EXPECT_EQ(std::string(buf, r.ptr), "0.25");
}

template <class F>
void ReadsAsTheStandardDoes(const std::string& text) {
    F mine = F(7), theirs = F(7);
    const char* b = text.data();
    const char* e = b + text.size();
    auto m = own::from_chars(b, e, mine);
    auto s = StdRead(b, e, theirs);
    EXPECT_EQ(int(m.ec), int(s.ec)) << '"' << text << '"';
    EXPECT_EQ(m.ptr - b, s.ptr - b) << '"' << text << '"';
    EXPECT_TRUE(SameBits(mine, theirs)) << '"' << text << '"' << " read " << mine << ", not " << theirs;
}

TEST(StdCompatTest, ReadsAsTheStandardLibraryReads) {
    if (!kStdHasFloatCharconv) GTEST_SKIP() << "this standard library reads no floating-point text";
    const std::string cases[] = {
        "", "-", "+1", " 1", ".", "-.", "e5", "1", "-1", "0", "-0", "1.5", "1.5E3x", ".5", "5.", "-.5e-3",
        "1e", "1e+", "1e-x", "1e+09", "0x1p3",                       // hexadecimal is not the general format
        "inf", "INF", "-Infinity", "infinit", "infx", "nan", "-NaN", "nan(abc_1)", "nan(", "nan()x",
        "1e400", "-1e400", "1e-400", "4.9e-324", "2e-324", "3.4028235e38", "3.5e38", "1e-46",  // range edges
        "0.1000000000000000055511151231257827021181583404541015625",                            // exact tie digits
        "1" + std::string(400, '0'), "0." + std::string(80, '0') + "1",                       // long texts
        "00012.50", "1..2", "1.2.3", "12e3e4",
    };
    for (const std::string& c : cases) {
        ReadsAsTheStandardDoes<double>(c);
        ReadsAsTheStandardDoes<float>(c);
    }
}

// The same rules in a build whose library has nothing to compare with.
TEST(StdCompatTest, ReadsTheGeneralFormatOnly) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* text;
        int consumed;
        std::errc ec;
        double value;  // 7 = left as it was
    } cases[] = {
        {"+1", 0, std::errc::invalid_argument, 7}, {" 1", 0, std::errc::invalid_argument, 7},
        {".", 0, std::errc::invalid_argument, 7},  {"0x1p3", 1, std::errc(), 0},
        {"1e", 1, std::errc(), 1},                 {"1e+x", 1, std::errc(), 1},
        {".5", 2, std::errc(), 0.5},               {"-2.5E-1;", 7, std::errc(), -0.25},
        {"-infinity", 9, std::errc(), -inf},       {"Infinit", 3, std::errc(), inf},
        {"1e400", 5, std::errc::result_out_of_range, 7}, {"1e-400", 6, std::errc::result_out_of_range, 7},
    };
    for (const auto& c : cases) {
        double v = 7;
        auto r = own::from_chars(c.text, c.text + std::strlen(c.text), v);
        EXPECT_EQ(r.ptr - c.text, c.consumed) << c.text;
        EXPECT_EQ(int(r.ec), int(c.ec)) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    double nan = 0;
    const char text[] = "nan(abc)x";
    auto r = own::from_chars(text, text + 9, nan);
    EXPECT_EQ(r.ptr, text + 8);
    EXPECT_TRUE(std::isnan(nan));
}

TEST(StdCompatTest, BitCastKeepsTheBits) {
    EXPECT_EQ(engine::stdx::bit_cast<uint32_t>(1.0f), 0x3f800000u);
    EXPECT_EQ(engine::stdx::bit_cast<double>(uint64_t(0x8000000000000000)), -0.0);
    EXPECT_TRUE(std::signbit(engine::stdx::bit_cast<double>(uint64_t(0x8000000000000000))));
}

}  // namespace
