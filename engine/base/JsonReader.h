#pragma once
// JsonReader: strict JSON (RFC 8259) into a JsonValue tree that records where each value and
// each member key starts. Duplicate keys are an error: the loader would otherwise silently
// ignore one of the two values. Nesting deeper than 128 levels is refused.
// Cost: one pass over the text, one allocation per array, object or long string; linear in the
// text, large objects included.

#include "engine/base/JsonValue.h"

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace engine {

class JsonReader {
public:
    struct Result {
        bool ok = false;
        JsonPos errorPos;   // where parsing stopped
        std::string error;  // one sentence, e.g. "expected ',' or '}' after an object member"
    };
    /// Parses `text` into `out`. On failure `out` is left null and the result says where and why.
    [[nodiscard]] static Result Parse(std::string_view text, JsonValue& out);

private:
    // One scratch list per depth, made up front: a nested call must not move an outer one.
    explicit JsonReader(std::string_view text);
    bool ParseValue(JsonValue& out, int depth);
    bool ParseObject(JsonValue& out, int depth);
    bool ParseArray(JsonValue& out, int depth);
    /// Whether the last member's key repeats an earlier one of the same object.
    bool IsDuplicate(const std::vector<JsonValue::Member>& members, int depth);
    bool ParseString(std::string& out);
    bool ParseNumber(JsonValue& out);
    bool ParseLiteral(std::string_view word, JsonValue& out, JsonValue value);
    bool ParseEscape(std::string& out);
    bool ReadHex4(uint32_t& out);
    void SkipSpace();
    JsonPos Pos() const { return {line_, uint32_t(i_ - lineStart_ + 1)}; }
    bool Fail(std::string message);
    bool AtEnd() const { return i_ >= text_.size(); }
    char Peek() const { return AtEnd() ? '\0' : text_[i_]; }

    std::string_view text_;
    size_t i_ = 0;
    size_t lineStart_ = 0;
    uint32_t line_ = 1;
    Result result_;
    std::vector<std::vector<JsonValue::Member>> memberScratch_;  // per depth, see ParseObject
    std::vector<std::vector<JsonValue>> itemScratch_;
    // Member indices of the object being read at one depth, hashed by key (large objects only).
    struct KeyHash {
        const std::vector<JsonValue::Member>* members;
        size_t operator()(uint32_t i) const;
    };
    struct KeyEqual {
        const std::vector<JsonValue::Member>* members;
        bool operator()(uint32_t a, uint32_t b) const;
    };
    using KeySet = std::unordered_set<uint32_t, KeyHash, KeyEqual>;
    std::vector<KeySet> keyScratch_;  // per depth
};

}  // namespace engine
