#pragma once
// JsonWriter: prints a JsonValue as indented JSON in the content files' own layout: objects one
// member a line, short arrays of plain values (vectors, colours, curve keys) on one line.
// Numbers print in the shortest form that reads back to the same double.

#include "engine/base/JsonValue.h"

#include <string>

namespace engine {

class JsonWriter {
public:
    /// The whole document, ending with a line break when `pretty`; one line otherwise.
    static std::string Write(const JsonValue& v, bool pretty = false);

private:
    explicit JsonWriter(bool pretty) : pretty_(pretty) {}
    void Value(const JsonValue& v, int indent);
    void Container(const JsonValue& v, int indent);
    void Scalar(const JsonValue& v);
    void String(const std::string& s);
    void Break(int indent);
    static bool FitsOnOneLine(const JsonValue& v);

    std::string out_;
    bool pretty_;
};

}  // namespace engine
