// Fuzz target: the content JSON reader and writer. Whatever the reader accepts, the writer must
// print as text that reads back to the same document, compact and pretty alike.

#include "FuzzCheck.h"
#include "engine/base/JsonReader.h"
#include "engine/base/JsonWriter.h"

#include <cstdint>
#include <string_view>

namespace {

using engine::JsonValue;

// Compares two documents by recursion, stopping at the first difference. Types are matched first,
// so each case reads both values through the accessor for their shared type.
bool Same(const JsonValue& a, const JsonValue& b) {
    if (a.type() != b.type()) return false;
    switch (a.type()) {
        case JsonValue::Type::Null: return true;
        case JsonValue::Type::Bool: return a.boolean() == b.boolean();
        case JsonValue::Type::Number:
            // Integer and non-integer numbers never match, even at equal value. Integers are
            // compared as integers because a double would merge large neighbours such as
            // 9007199254740992 and 9007199254740993.
            return a.isInteger() == b.isInteger() && (a.isInteger() ? a.integer() == b.integer() : a.number() == b.number());
        case JsonValue::Type::String: return a.string() == b.string();
        case JsonValue::Type::Array:
            if (a.items().size() != b.items().size()) return false;
            for (size_t i = 0; i < a.items().size(); ++i)
                if (!Same(a.items()[i], b.items()[i])) return false;
            return true;
        case JsonValue::Type::Object:
            // Members are matched by position, so order counts: {"a":1,"b":2} differs from
            // {"b":2,"a":1}. Equal sizes keep the index valid in both lists.
            if (a.members().size() != b.members().size()) return false;
            for (size_t i = 0; i < a.members().size(); ++i)
                if (a.members()[i].key != b.members()[i].key || !Same(a.members()[i].value, b.members()[i].value))
                    return false;
            return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    JsonValue doc;
    // Text the reader refuses is a normal outcome, not a failure; only accepted documents go on to
    // the round trip.
    if (!engine::JsonReader::Parse(std::string_view(reinterpret_cast<const char*>(data), size), doc).ok) return 0;
    for (bool pretty : {false, true}) {
        JsonValue again;
        const std::string text = engine::JsonWriter::Write(doc, pretty);
        engine::JsonReader::Result r = engine::JsonReader::Parse(text, again);
        // Checked before the comparison, so a failed read is reported as such and not as a changed
        // document.
        FUZZ_CHECK(r.ok, "the writer's text reads back");
        FUZZ_CHECK(Same(doc, again), "the document survives a write and a read");
    }
    return 0;
}
