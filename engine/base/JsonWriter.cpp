/*
 * Turns a value tree into text by recursion, appending to one output string. Value sends arrays
 * and objects to Container and the rest to Scalar; Container calls Value again for its children,
 * one indent deeper. In pretty mode each container first asks FitsOnOneLine whether to break its
 * lines, and that check measures items by calling the compact form of Write.
 */
#include "engine/base/JsonWriter.h"

#include "engine/base/StdCompat.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace engine {

std::string JsonWriter::Write(const JsonValue& v, bool pretty) {
    JsonWriter w(pretty);
    w.Value(v, 0);
    if (pretty) w.out_ += '\n';
    // A returned member is not moved implicitly, so without the move the whole text would be
    // copied.
    return std::move(w.out_);
}

void JsonWriter::Break(int indent) {
    if (!pretty_) return;
    out_ += '\n';
    out_.append(size_t(indent) * 2, ' ');
}

// Arrays without objects whose one-line form is short stay on one line: [1, 2, 3],
// [0.5, "#FF0000"], [[0, 0], [1, 1]].
bool JsonWriter::FitsOnOneLine(const JsonValue& v) {
    if (v.isObject()) return v.members().empty();
    if (!v.isArray()) return true;
    size_t length = 0;
    for (const JsonValue& item : v.items()) {
        if (item.isObject() && !item.members().empty()) return false;
        if (item.isArray() && !FitsOnOneLine(item)) return false;
        // The compact text plus 2 for the separator; the enclosing brackets are not counted. With
        // one-digit numbers each item adds 3, so 24 of them reach 72 and stay on one line, while a
        // 25th makes 75 and breaks the array.
        length += Write(item).size() + 2;
        if (length > 72) return false;
    }
    return true;
}

void JsonWriter::Value(const JsonValue& v, int indent) {
    if (v.isArray() || v.isObject()) Container(v, indent);
    else Scalar(v);
}

void JsonWriter::Container(const JsonValue& v, int indent) {
    bool object = v.isObject();
    // An array that fits holds only items that fit, so no line break can appear inside an inline
    // container.
    bool inline_ = !pretty_ || FitsOnOneLine(v);
    out_ += object ? '{' : '[';
    size_t count = object ? v.members().size() : v.items().size();
    for (size_t i = 0; i < count; ++i) {
        if (i) out_ += inline_ && pretty_ ? ", " : ",";
        if (!inline_) Break(indent + 1);
        if (object) {
            String(v.members()[i].key);
            out_ += pretty_ ? ": " : ":";
            Value(v.members()[i].value, indent + 1);
        } else {
            Value(v.items()[i], indent + 1);
        }
    }
    if (!inline_ && count) Break(indent);
    out_ += object ? '}' : ']';
}

void JsonWriter::Scalar(const JsonValue& v) {
    char buf[40];
    switch (v.type()) {
        case JsonValue::Type::Null: out_ += "null"; return;
        case JsonValue::Type::Bool: out_ += v.boolean() ? "true" : "false"; return;
        case JsonValue::Type::String: String(v.string()); return;
        case JsonValue::Type::Number: {
            if (v.isInteger()) {
                // The buffer is ample: an int64 takes at most 20 characters and the shortest form
                // of a double at most 24.
                auto r = std::to_chars(buf, buf + sizeof buf, v.integer());
                out_.append(buf, r.ptr);
            } else if (!std::isfinite(v.number())) {
                out_ += "null";  // JSON has no infinities; the loader reports the null
            } else {
                auto r = stdx::to_chars(buf, buf + sizeof buf, v.number());
                out_.append(buf, r.ptr);
                // Keep a whole number written with a fraction a fraction ("found 1.0", not "found 1").
                if (std::string_view(buf, size_t(r.ptr - buf)).find_first_of(".e") == std::string_view::npos) out_ += ".0";
            }
            return;
        }
        default: return;
    }
}

void JsonWriter::String(const std::string& s) {
    static const char* hex = "0123456789abcdef";
    out_ += '"';
    for (char c : s) {
        switch (c) {
            case '"': out_ += "\\\""; break;
            case '\\': out_ += "\\\\"; break;
            case '\n': out_ += "\\n"; break;
            case '\t': out_ += "\\t"; break;
            case '\r': out_ += "\\r"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    out_ += "\\u00";
                    out_ += hex[(c >> 4) & 0xF];
                    out_ += hex[c & 0xF];
                } else {
                    out_ += c;
                }
        }
    }
    out_ += '"';
}

}  // namespace engine
