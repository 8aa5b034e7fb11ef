/*
 * Parses JSON text by recursive descent into a JsonValue tree, stopping at the first error with
 * its position and a message. Parse makes a reader for one text; ParseValue picks a parser by the
 * first character, and objects and arrays call it again one level deeper. All parsers share the
 * read index i_ and leave it just past what they consumed. A false return travels straight up, so
 * the result filled in at the point of failure is the one the caller gets.
 */
#include "engine/base/JsonReader.h"

#include "engine/base/StdCompat.h"
#include "engine/base/Utf8.h"

#include <charconv>
#include <functional>

namespace engine {

namespace {
// The outermost object or array is level 1, so 128 nested ones pass and the next fails. This
// bounds the recursion and keeps depth a valid index into the scratch lists, which hold 130
// entries.
constexpr int kMaxDepth = 128;

std::string Shown(char c) {
    if (c == '\0') return "the end of the file";
    if (c == '\n') return "a line break";
    if (static_cast<unsigned char>(c) < 0x20) return "a control character";
    return std::string("'") + c + "'";
}
}  // namespace

// Hash and equality look the key up through its index, so an index may be searched only while the
// member list still holds that entry.
size_t JsonReader::KeyHash::operator()(uint32_t i) const { return std::hash<std::string_view>()((*members)[i].key); }
bool JsonReader::KeyEqual::operator()(uint32_t a, uint32_t b) const { return (*members)[a].key == (*members)[b].key; }

JsonReader::JsonReader(std::string_view text) : text_(text), memberScratch_(130), itemScratch_(130) {
    keyScratch_.reserve(130);
    // Each set keeps a pointer to its own depth's member list, so memberScratch_ must not be
    // resized after this.
    for (size_t d = 0; d < 130; ++d) keyScratch_.emplace_back(0, KeyHash{&memberScratch_[d]}, KeyEqual{&memberScratch_[d]});
}

JsonReader::Result JsonReader::Parse(std::string_view text, JsonValue& out) {
    JsonReader r(text);
    // Reset first and filled only after the trailing check, so a failed parse leaves a null value,
    // not old content or half a tree.
    out = JsonValue();
    // A byte-order mark is harmless; editors on some platforms write one.
    if (text.starts_with("\xEF\xBB\xBF")) r.i_ = r.lineStart_ = 3;
    r.SkipSpace();
    JsonValue v;
    if (!r.ParseValue(v, 0)) return r.result_;
    r.SkipSpace();
    if (!r.AtEnd()) {
        r.Fail("unexpected " + Shown(r.Peek()) + " after the top-level value");
        return r.result_;
    }
    out = std::move(v);
    r.result_.ok = true;
    return r.result_;
}

// Returns false so that a parser can fail and return in one statement. The error is placed at the
// current position, which is why some callers move i_ back first.
bool JsonReader::Fail(std::string message) {
    result_.ok = false;
    result_.errorPos = Pos();
    result_.error = std::move(message);
    return false;
}

void JsonReader::SkipSpace() {
    while (!AtEnd()) {
        char c = text_[i_];
        if (c == '\n') {
            ++line_;
            // Steps past the break, so lineStart_ is the index of the next line's first character.
            // In a CR LF pair only the LF counts a line.
            lineStart_ = ++i_;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            ++i_;
        } else {
            return;
        }
    }
}

bool JsonReader::ParseValue(JsonValue& out, int depth) {
    out.pos = Pos();
    switch (Peek()) {
        case '{': return ParseObject(out, depth + 1);
        case '[': return ParseArray(out, depth + 1);
        // The string parser appends directly to string_, which is still empty in a freshly made
        // value.
        case '"': out.type_ = JsonValue::Type::String; return ParseString(out.string_);
        case 't': return ParseLiteral("true", out, JsonValue::Bool(true));
        case 'f': return ParseLiteral("false", out, JsonValue::Bool(false));
        case 'n': return ParseLiteral("null", out, JsonValue());
        default:
            if (Peek() == '-' || (Peek() >= '0' && Peek() <= '9')) return ParseNumber(out);
            return Fail("expected a value, found " + Shown(Peek()));
    }
}

bool JsonReader::ParseLiteral(std::string_view word, JsonValue& out, JsonValue value) {
    // Only the word itself is compared: "truex" reads as true and leaves the x for the caller to
    // reject.
    if (text_.substr(i_, word.size()) != word) return Fail("expected a value, found " + Shown(Peek()));
    // The assignment replaces the whole value, position included, so the start recorded by
    // ParseValue is saved and put back.
    JsonPos p = out.pos;
    out = std::move(value);
    out.pos = p;
    i_ += word.size();
    return true;
}

// Members and items are gathered in a scratch list per depth and moved once into a list of
// the exact size: growing the final list in place would move every member several times.
bool JsonReader::ParseObject(JsonValue& out, int depth) {
    if (depth > kMaxDepth) return Fail("values nest deeper than 128 levels");
    out.type_ = JsonValue::Type::Object;
    ++i_;
    SkipSpace();
    if (Peek() == '}') {
        ++i_;
        return true;
    }
    // Nested objects use the next depth's list, so this list does not grow while a member's value
    // is parsed and the reference m stays valid.
    std::vector<JsonValue::Member>& members = memberScratch_[size_t(depth)];
    members.clear();
    for (;;) {
        // Also reached after a comma, so a trailing one, as in {"a":1,}, is refused here.
        if (Peek() != '"') return Fail("expected a member name in double quotes, found " + Shown(Peek()));
        JsonValue::Member& m = members.emplace_back();
        m.keyPos = Pos();
        if (!ParseString(m.key)) return false;
        if (IsDuplicate(members, depth)) {
            // Filled in by hand because i_ is already past the key, and Fail would point there
            // instead of at the key's start.
            result_.ok = false;
            result_.errorPos = m.keyPos;
            result_.error = "member \"" + m.key + "\" appears twice in this object";
            return false;
        }
        SkipSpace();
        if (Peek() != ':') return Fail("expected ':' after member name \"" + m.key + "\", found " + Shown(Peek()));
        ++i_;
        SkipSpace();
        if (!ParseValue(m.value, depth)) return false;
        SkipSpace();
        if (Peek() == ',') {
            ++i_;
            SkipSpace();
            continue;
        }
        if (Peek() == '}') {
            ++i_;
            out.members_.reserve(members.size());
            for (JsonValue::Member& mm : members) out.members_.push_back(std::move(mm));
            // Keeps the list's capacity for the next object at this depth.
            members.clear();
            return true;
        }
        return Fail("expected ',' or '}' after an object member, found " + Shown(Peek()));
    }
}

// Small objects (nearly all content) compare keys in place; past a few members the members'
// indices go into a hash set kept per depth, so that an object of n members costs O(n), not
// O(n^2). The set holds indices, not keys: no key is copied, and a member list that grows and
// moves its strings leaves the set valid.
bool JsonReader::IsDuplicate(const std::vector<JsonValue::Member>& members, int depth) {
    constexpr size_t kLinearUpTo = 16;
    const std::string& key = members.back().key;
    const size_t n = members.size();
    // The count includes the member just added, which is compared with those before it.
    if (n <= kLinearUpTo) {
        for (size_t k = 0; k + 1 < n; ++k)
            if (members[k].key == key) return true;
        return false;
    }
    KeySet& seen = keyScratch_[size_t(depth)];
    // The 17th member builds the set: leftovers from an earlier object go, indices 0 to 15 enter,
    // and the insert below tests index 16. Later members add only themselves, so this must be
    // called once for each member, in order.
    if (n == kLinearUpTo + 1) {
        seen.clear();
        for (size_t k = 0; k + 1 < n; ++k) seen.insert(uint32_t(k));
    }
    return !seen.insert(uint32_t(n - 1)).second;
}

bool JsonReader::ParseArray(JsonValue& out, int depth) {
    if (depth > kMaxDepth) return Fail("values nest deeper than 128 levels");
    out.type_ = JsonValue::Type::Array;
    ++i_;
    SkipSpace();
    if (Peek() == ']') {
        ++i_;
        return true;
    }
    std::vector<JsonValue>& items = itemScratch_[size_t(depth)];
    items.clear();
    for (;;) {
        // The item is parsed in place. Inner arrays fill another depth's list, so the reference
        // holds throughout the call.
        if (!ParseValue(items.emplace_back(), depth)) return false;
        SkipSpace();
        if (Peek() == ',') {
            ++i_;
            SkipSpace();
            continue;
        }
        if (Peek() == ']') {
            ++i_;
            out.items_.reserve(items.size());
            for (JsonValue& v : items) out.items_.push_back(std::move(v));
            items.clear();
            return true;
        }
        return Fail("expected ',' or ']' after an array item, found " + Shown(Peek()));
    }
}

bool JsonReader::ParseString(std::string& out) {
    ++i_;  // opening quote
    // Plain characters are copied in runs, not one by one: for ab\ncd the run ab is appended, then
    // the line break, then a new run starts at c.
    size_t runStart = i_;
    for (;;) {
        if (AtEnd()) return Fail("a string is not closed before the end of the file");
        char c = text_[i_];
        if (c == '"') {
            out.append(text_.substr(runStart, i_ - runStart));
            ++i_;
            return true;
        }
        // Without the unsigned cast, bytes from 0x80 up would be negative where char is signed,
        // and non-ASCII text would be rejected.
        if (static_cast<unsigned char>(c) < 0x20)
            return Fail(c == '\n' ? "a string is not closed before the end of the line" : "a string holds a raw control character; write it as an escape");
        if (c == '\\') {
            out.append(text_.substr(runStart, i_ - runStart));
            if (!ParseEscape(out)) return false;
            runStart = i_;
            continue;
        }
        ++i_;
    }
}

bool JsonReader::ReadHex4(uint32_t& out) {
    if (i_ + 4 > text_.size()) return Fail("\\u needs four hex digits");
    auto [p, ec] = std::from_chars(text_.data() + i_, text_.data() + i_ + 4, out, 16);
    // The conversion stops at the first character that is not a hex digit, so 00g1 ends after two
    // and fails the end check.
    if (ec != std::errc() || p != text_.data() + i_ + 4) return Fail("\\u needs four hex digits");
    i_ += 4;
    return true;
}

bool JsonReader::ParseEscape(std::string& out) {
    ++i_;  // backslash
    char c = Peek();
    ++i_;
    switch (c) {
        case '"': out += '"'; return true;
        case '\\': out += '\\'; return true;
        case '/': out += '/'; return true;
        case 'b': out += '\b'; return true;
        case 'f': out += '\f'; return true;
        case 'n': out += '\n'; return true;
        case 'r': out += '\r'; return true;
        case 't': out += '\t'; return true;
        case 'u': break;
        // Undoes both steps above, so the error points at the backslash.
        default: i_ -= 2; return Fail("unknown escape \\" + std::string(1, c) + " in a string");
    }
    uint32_t cp;
    if (!ReadHex4(cp)) return false;
    if (cp >= 0xD800 && cp < 0xDC00) {
        uint32_t low;
        if (text_.substr(i_, 2) != "\\u") return Fail("a \\u surrogate pair is incomplete");
        i_ += 2;
        if (!ReadHex4(low)) return false;
        if (low < 0xDC00 || low >= 0xE000) return Fail("a \\u surrogate pair is incomplete");
        // Each half carries 10 bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
    } else if (cp >= 0xDC00 && cp < 0xE000) {
        return Fail("a \\u surrogate pair is incomplete");
    }
    AppendUtf8(char32_t(cp), out);
    return true;
}

// Checks the grammar by hand before converting, because from_chars is looser than JSON: it would
// take 007 as an integer.
bool JsonReader::ParseNumber(JsonValue& out) {
    size_t start = i_;
    auto digits = [&] {
        size_t s = i_;
        while (!AtEnd() && text_[i_] >= '0' && text_[i_] <= '9') ++i_;
        return i_ - s;
    };
    if (Peek() == '-') ++i_;
    size_t intStart = i_;
    size_t n = digits();
    if (n == 0) return Fail("a number needs digits after '-'");
    // Refuses 01 and -01, pointing at the zero; 0 and 0.5 pass, having a single digit before the
    // point.
    if (n > 1 && text_[intStart] == '0') {
        i_ = intStart;
        return Fail("a number cannot start with 0 unless it is 0");
    }
    bool integral = true;
    if (Peek() == '.') {
        ++i_;
        integral = false;
        if (digits() == 0) return Fail("a number needs digits after '.'");
    }
    if (Peek() == 'e' || Peek() == 'E') {
        ++i_;
        integral = false;
        if (Peek() == '+' || Peek() == '-') ++i_;
        if (digits() == 0) return Fail("a number needs digits in its exponent");
    }
    const char* b = text_.data() + start;
    const char* e = text_.data() + i_;
    out.type_ = JsonValue::Type::Number;
    if (integral) {
        // A whole number that overflows integer_ falls through to the floating-point conversion
        // and is not marked integral. Neither are 1.0 and 1e3, as a point or exponent clears the
        // flag.
        auto [p, ec] = std::from_chars(b, e, out.integer_);
        if (ec == std::errc() && p == e) {
            out.integral_ = true;
            out.number_ = double(out.integer_);
            return true;
        }
    }
    auto [p, ec] = stdx::from_chars(b, e, out.number_);
    if (ec == std::errc::result_out_of_range) return Fail("the number " + std::string(b, e) + " is too large");
    return true;
}

}  // namespace engine
