// The content JSON reader: what it accepts, where it says a file is broken, and the writer's
// text reading back to the same document.

#include "engine/base/JsonReader.h"
#include "engine/base/JsonWriter.h"

#include <gtest/gtest.h>

using engine::JsonReader;
using engine::JsonValue;
using engine::JsonWriter;

TEST(JsonReader, ReadsValuesWithTheirPositions) {
    JsonValue v;
    auto r = JsonReader::Parse("{\n  \"a\": [1, -2.5e1, true, null],\n  \"s\": \"\\u00e9\\ud83d\\ude00\\t\"\n}", v);
    ASSERT_TRUE(r.ok) << r.error;
    const JsonValue& a = *v.Find("a");
    EXPECT_EQ(a.pos.line, 2u);
    EXPECT_EQ(a.pos.column, 8u);
    ASSERT_EQ(a.items().size(), 4u);
    EXPECT_TRUE(a.items()[0].isInteger());
    EXPECT_EQ(a.items()[0].integer(), 1);
    // The value is the whole number -25, but it is written with a fraction and an exponent, and
    // the written form decides what counts as an integer.
    EXPECT_FALSE(a.items()[1].isInteger());
    EXPECT_EQ(a.items()[1].number(), -25.0);
    EXPECT_EQ(a.items()[1].pos.column, 12u);
    EXPECT_TRUE(a.items()[2].boolean());
    EXPECT_TRUE(a.items()[3].isNull());
    // The escapes come out as UTF-8: two bytes for U+00E9, then four bytes for the surrogate pair,
    // which joins into the single character U+1F600.
    EXPECT_EQ(v.Find("s")->string(), "\xC3\xA9\xF0\x9F\x98\x80\t");
    // Members keep the order of the text, so index 1 is "s". keyPos points at the opening quote of
    // the name, apart from the position of the value.
    EXPECT_EQ(v.members()[1].keyPos.line, 3u);
    EXPECT_EQ(v.members()[1].keyPos.column, 3u);
}

// The position is where reading could not go on, which may lie past the text: "[1, 2" has five
// characters and fails at column 6. An incomplete surrogate pair is reported where its second half
// should begin, and a repeated member at its second name.
TEST(JsonReader, BrokenTextSaysWhereAndWhy) {
    struct Row {
        const char* text;
        unsigned line, column;
        const char* error;
    } rows[] = {
        {"", 1, 1, "expected a value, found the end of the file"},
        {"[1, 2", 1, 6, "expected ',' or ']' after an array item, found the end of the file"},
        {"[1,]", 1, 4, "expected a value, found ']'"},
        {"{\"a\" 1}", 1, 6, "expected ':' after member name \"a\", found '1'"},
        {"{a: 1}", 1, 2, "expected a member name in double quotes, found 'a'"},
        {"\"open\nline\"", 1, 6, "a string is not closed before the end of the line"},
        {"\"\\x\"", 1, 2, "unknown escape \\x in a string"},
        {"\"\\ud83d\"", 1, 8, "a \\u surrogate pair is incomplete"},
        {"012", 1, 1, "a number cannot start with 0 unless it is 0"},
        {"1.", 1, 3, "a number needs digits after '.'"},
        {"1e999", 1, 6, "the number 1e999 is too large"},
        {"tru", 1, 1, "expected a value, found 't'"},
        {"{} {}", 1, 4, "unexpected '{' after the top-level value"},
        {"[\n\n  {\"k\": 1, \"k\": 2}]", 3, 12, "member \"k\" appears twice in this object"},
    };
    for (const Row& row : rows) {
        JsonValue v;
        auto r = JsonReader::Parse(row.text, v);
        EXPECT_FALSE(r.ok) << row.text;
        EXPECT_EQ(r.error, row.error) << row.text;
        EXPECT_EQ(r.errorPos.line, row.line) << row.text;
        EXPECT_EQ(r.errorPos.column, row.column) << row.text;
        EXPECT_TRUE(v.isNull()) << "nothing half-read is handed out";
    }
    JsonValue v;
    // None of the 200 brackets is closed, yet the depth is what gets reported: the limit is
    // checked on the way down, before the end of the text is reached.
    std::string deep(200, '[');
    EXPECT_EQ(JsonReader::Parse(deep, v).error, "values nest deeper than 128 levels");
}

// Large objects check their keys through a hash set; repeats must still be found wherever they
// sit, in every object of a nesting, and a large object read before must not leak its keys into
// the next one at the same depth.
TEST(JsonReader, LargeObjectsStillRefuseRepeatedKeys) {
    // Builds an object with members k0 to k(n-1), and with repeatOf >= 0 one more member of that
    // number at the end: object(2, 0) gives {"k0": 0, "k1": 1, "k0": 0}. A negative repeatOf
    // leaves the keys unique.
    auto object = [](int n, int repeatOf) {
        std::string s = "{";
        for (int i = 0; i < n; ++i) s += (i ? ", \"k" : "\"k") + std::to_string(i) + "\": " + std::to_string(i);
        if (repeatOf >= 0) s += ", \"k" + std::to_string(repeatOf) + "\": 0";
        return s + "}";
    };
    struct Row {
        std::string text;
        const char* error;  // empty: reads
    } rows[] = {
        {object(1000, -1), ""},
        {object(1000, 0), "member \"k0\" appears twice in this object"},
        {object(1000, 999), "member \"k999\" appears twice in this object"},
        {object(17, 16), "member \"k16\" appears twice in this object"},
        {"[" + object(40, -1) + ", " + object(40, -1) + "]", ""},
        {"{\"inner\": " + object(30, -1) + ", \"k3\": 1, \"inner\": 2}", "member \"inner\" appears twice in this object"},
    };
    for (const Row& row : rows) {
        JsonValue v;
        auto r = JsonReader::Parse(row.text, v);
        EXPECT_EQ(r.error, row.error) << row.text.substr(0, 80);
        // ok is derived from the expected message, so a reader that reports an error and still
        // says ok, or the reverse, fails here.
        EXPECT_EQ(r.ok, *row.error == '\0');
    }
}

TEST(JsonWriter, PrettyTextReadsBackToTheSameDocument) {
    const char* text = R"({"n": [1, 0.1, -3e-7, 9007199254740993], "s": "a\"b\\c\n\u0001", "o": {"e": [], "f": {}},
                           "deep": [[1, 2], [3, [4]]], "b": [true, false, null]})";
    JsonValue v;
    ASSERT_TRUE(JsonReader::Parse(text, v).ok);
    const std::string pretty = JsonWriter::Write(v, true);
    JsonValue again;
    auto r = JsonReader::Parse(pretty, again);
    ASSERT_TRUE(r.ok) << r.error << "\n" << pretty;
    // The two documents are compared through their written text, both in the same form, so the
    // layout of the pretty text plays no part.
    EXPECT_EQ(JsonWriter::Write(again), JsonWriter::Write(v));
    // This number is 2^53 + 1, which a double cannot hold; it would come back as 9007199254740992.
    EXPECT_EQ(again.Find("n")->items()[3].integer(), 9007199254740993LL) << "integers are not squeezed through double";
    EXPECT_EQ(again.Find("n")->items()[1].number(), 0.1);
    // Even the pretty form keeps this short array of numbers on one line.
    EXPECT_NE(pretty.find("\"n\": [1, 0.1, -3e-07, 9007199254740993]"), std::string::npos) << pretty;
}
