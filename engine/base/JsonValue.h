#pragma once
// JsonValue: the content loader's JSON document: every value remembers the line and column it
// was read from, so load errors can point at it, and object members keep their file order, so a
// dumped file reads like the one that was loaded. Built by JsonReader, printed by JsonWriter.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// 1-based line and column (in bytes) of a value in its file; line 0 means "no position".
struct JsonPos {
    uint32_t line = 0;
    uint32_t column = 0;
};

class JsonValue {
public:
    enum class Type : uint8_t { Null, Bool, Number, String, Array, Object };
    struct Member;

    JsonValue() = default;
    static JsonValue Bool(bool b);
    /// A number written as an integer (no fraction, no exponent) when it fits 64 bits.
    static JsonValue Integer(int64_t i);
    static JsonValue Number(double d);
    static JsonValue String(std::string s);
    static JsonValue Array();
    static JsonValue Object();

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isBool() const { return type_ == Type::Bool; }
    bool isNumber() const { return type_ == Type::Number; }
    /// A number that was written without fraction or exponent and fits int64.
    bool isInteger() const { return type_ == Type::Number && integral_; }
    bool isString() const { return type_ == Type::String; }
    bool isArray() const { return type_ == Type::Array; }
    bool isObject() const { return type_ == Type::Object; }

    bool boolean() const { return bool_; }
    double number() const { return number_; }
    int64_t integer() const { return integer_; }
    const std::string& string() const { return string_; }
    const std::vector<JsonValue>& items() const { return items_; }
    std::vector<JsonValue>& items() { return items_; }
    const std::vector<Member>& members() const { return members_; }

    /// The member named `key`, or null. Linear: content objects have few members.
    const JsonValue* Find(std::string_view key) const;
    /// Appends to an array.
    JsonValue& Add(JsonValue v);
    /// Appends a member to an object (the caller keeps keys unique).
    JsonValue& Set(std::string key, JsonValue v);

    /// Where the value starts in its file.
    JsonPos pos;

    /// The value in one line for messages: strings quoted, containers abbreviated.
    std::string Describe() const;

private:
    friend class JsonReader;
    Type type_ = Type::Null;
    bool integral_ = false;
    bool bool_ = false;
    double number_ = 0.0;
    int64_t integer_ = 0;
    std::string string_;
    std::vector<JsonValue> items_;
    std::vector<Member> members_;
};

struct JsonValue::Member {
    std::string key;
    JsonPos keyPos;
    JsonValue value;
};

}  // namespace engine
