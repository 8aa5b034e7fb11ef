/*
 * Builds JSON values and searches them. Each factory starts from a null value and sets the type
 * tag with the fields that type uses, so the tag says which accessor is meaningful.
 */
#include "engine/base/JsonValue.h"

#include "engine/base/JsonWriter.h"

namespace engine {

JsonValue JsonValue::Bool(bool b) {
    JsonValue v;
    v.type_ = Type::Bool;
    v.bool_ = b;
    return v;
}

JsonValue JsonValue::Integer(int64_t i) {
    JsonValue v;
    v.type_ = Type::Number;
    v.integral_ = true;
    v.integer_ = i;
    // The double is filled in too, so number() also works on integers; past 2^53 it rounds
    // (9007199254740993 becomes 9007199254740992) while integer() stays exact.
    v.number_ = double(i);
    return v;
}

JsonValue JsonValue::Number(double d) {
    JsonValue v;
    v.type_ = Type::Number;
    v.number_ = d;
    return v;
}

JsonValue JsonValue::String(std::string s) {
    JsonValue v;
    v.type_ = Type::String;
    v.string_ = std::move(s);
    return v;
}

JsonValue JsonValue::Array() {
    JsonValue v;
    v.type_ = Type::Array;
    return v;
}

JsonValue JsonValue::Object() {
    JsonValue v;
    v.type_ = Type::Object;
    return v;
}

const JsonValue* JsonValue::Find(std::string_view key) const {
    // With a repeated key, the member added first wins.
    for (const Member& m : members_)
        if (m.key == key) return &m.value;
    return nullptr;
}

// The returned reference points into the vector, so a later Add may invalidate it.
JsonValue& JsonValue::Add(JsonValue v) {
    items_.push_back(std::move(v));
    return items_.back();
}

JsonValue& JsonValue::Set(std::string key, JsonValue v) {
    members_.push_back({std::move(key), {}, std::move(v)});
    return members_.back().value;
}

std::string JsonValue::Describe() const {
    switch (type_) {
        case Type::Array: return items_.empty() ? "[]" : "an array";
        case Type::Object: return members_.empty() ? "{}" : "an object";
        default: return JsonWriter::Write(*this);
    }
}

}  // namespace engine
