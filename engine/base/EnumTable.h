#pragma once
// EnumTable: the names of an enumeration as content files write them. A type opts in by
// declaring, next to the enum (at namespace scope or as a friend in the enclosing class),
//     const engine::EnumTable& EnumNames(MyEnum);
// returning a static table; the field registry finds it by argument-dependent lookup.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct EnumEntry {
    const char* name;
    int64_t value;
};

struct EnumTable {
    const char* typeName;  ///< as messages name the type, e.g. "LevelType"
    std::vector<EnumEntry> entries;

    const EnumEntry* FindName(std::string_view name) const {
        for (const EnumEntry& e : entries)
            if (name == e.name) return &e;
        return nullptr;
    }
    const EnumEntry* FindValue(int64_t value) const {
        for (const EnumEntry& e : entries)
            if (e.value == value) return &e;
        return nullptr;
    }
    /// "Normal, Bonus, Boss", for messages.
    std::string NameList() const {
        std::string s;
        for (const EnumEntry& e : entries) s += (s.empty() ? "" : ", ") + std::string(e.name);
        return s;
    }
};

}  // namespace engine
