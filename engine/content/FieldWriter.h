#pragma once
// FieldWriter: the inverse of FieldReader: registered field values as JSON in the form the
// loader reads, so that a dumped file loads back to the same values. References are written as
// the ids the dump gave to objects and components, template roots and settings assets as their
// content paths; a reference to anything else (an object outside the dumped tree) becomes null.

#include "engine/content/FieldTable.h"
#include "engine/base/JsonValue.h"

#include <functional>
#include <unordered_map>

namespace engine {

class AssetCache;

class FieldWriter {
public:
    using IdTable = std::unordered_map<const Object*, int64_t>;

    /// `assets` (may be null) names template roots; `ids` names the dumped objects and components.
    FieldWriter(const AssetCache* assets, const IdTable& ids) : assets_(assets), ids_(ids) {}

    /// Appends every field of `table` on `owner` to the JSON object `out`.
    void WriteFields(const FieldTable& table, const void* owner, JsonValue& out) const;
    JsonValue Write(const ValueType& type, const void* value) const;

    /// Calls `f(type, target)` for every non-empty object or component reference in the value.
    static void VisitRefs(const ValueType& type, const void* value,
                          const std::function<void(const ValueType&, const Object&)>& f);

    /// The float as the shortest decimal that reads back to it (0.1f -> 0.1, not 0.100000001).
    static JsonValue Float(float f);

private:
    JsonValue Reference(const ValueType& type, const void* value) const;

    const AssetCache* assets_;
    const IdTable& ids_;
};

}  // namespace engine
