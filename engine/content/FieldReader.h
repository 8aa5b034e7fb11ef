#pragma once
// FieldReader: fills registered fields from JSON values, reporting every problem to a
// ContentErrors with the file, position, subject and field path
// ('object "Coin" (id 4) component "Spinner" field "speeds[2]"'). A field whose value is wrong
// keeps the value it had (its constructor's default); reading goes on so that every error of a
// file is found in one pass.
//
// References by id need the id table of the file (objects and components made so far); settings
// assets have none, so an id there is an error.

#include "engine/content/ContentErrors.h"
#include "engine/content/FieldTable.h"
#include "engine/base/JsonValue.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class AssetCache;

class FieldReader {
public:
    using IdTable = std::unordered_map<int64_t, Object*>;

    FieldReader(std::string file, AssetCache& assets, ContentErrors& errors, const IdTable* ids)
        : file_(std::move(file)), assets_(assets), errors_(errors), ids_(ids) {}

    /// Reads every member of `object` into `table`'s fields of `owner` (which points at the
    /// table's class), skipping the `reserved` keys. Unknown names are errors.
    void ReadFields(const FieldTable& table, void* owner, const JsonValue& object, std::string_view subject,
                    std::initializer_list<std::string_view> reserved = {});
    /// Reads one value of `type` into `value`; `subject` and `field` name it in messages.
    /// Returns false (value unchanged, error reported) when the JSON does not fit.
    bool Read(const ValueType& type, const JsonValue& json, void* value, std::string_view subject,
              std::string_view field);

    /// Reports an error about `subject` (and `field`, when not empty) at `pos`.
    void Error(JsonPos pos, std::string_view subject, std::string_view field, std::string_view message);

    const std::string& file() const { return file_; }

private:
    bool Value(const ValueType& type, const JsonValue& json, void* value);
    bool Fail(const JsonValue& json, std::string_view message);
    bool Expect(const JsonValue& json, std::string_view what);
    bool Numbers(const JsonValue& json, float* out, size_t n, std::string_view what);
    bool Colour(const JsonValue& json, glm::vec4& out, bool withAlpha);
    bool CurveValue(const JsonValue& json, Curve& out);
    bool WrappedCurveValue(const JsonValue& json, Curve& out);
    bool GradientValue(const JsonValue& json, Gradient& out);
    bool List(const ValueType& type, const JsonValue& json, void* value);
    bool RecordValue(const ValueType& type, const JsonValue& json, void* value);
    bool Reference(const ValueType& type, const JsonValue& json, void* value);
    bool SettingsRef(const ValueType& type, const JsonValue& json, void* value);
    bool LazyReference(const JsonValue& json, LazyTemplate& out);
    bool FileRef(const JsonValue& json, AssetPath& out);
    void ReadMembers(const FieldTable& table, void* owner, const JsonValue& object,
                  std::initializer_list<std::string_view> reserved);

    std::string file_;
    AssetCache& assets_;
    ContentErrors& errors_;
    const IdTable* ids_;
    std::string subject_;  // what is being read, for messages
    std::string path_;     // the field path inside the subject
};

}  // namespace engine
