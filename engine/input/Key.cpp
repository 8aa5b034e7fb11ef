/*
 * Maps keys to their names and back through one table indexed by the enum value, which also feeds
 * the name table used for content fields.
 */
#include "engine/input/Key.h"

#include "engine/base/EnumTable.h"

#include <array>
#include <cctype>

namespace engine {

namespace {
// The order must follow the Key enum, because the position is the key's value. Entries are string
// literals, so their data() is null-terminated and can be handed on as a C string.
constexpr std::array<std::string_view, size_t(Key::Count)> kNames = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
    "T", "U", "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Up", "Down", "Left", "Right", "Space", "Escape", "Enter", "Tab", "Backspace",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
}

std::string_view KeyName(Key key) { return key < Key::Count ? kNames[size_t(key)] : "?"; }

std::optional<Key> KeyFromName(std::string_view name) {
    // Relies on A to Z being the first enum values in alphabetical order: "c" becomes 'C' - 'A' =
    // 2, which is Key::C.
    if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0]))) {
        return Key(std::toupper(static_cast<unsigned char>(name[0])) - 'A');
    }
    auto same = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
        return true;
    };
    for (size_t i = 0; i < kNames.size(); ++i)
        if (same(kNames[i], name)) return Key(i);
    return std::nullopt;
}

const EnumTable& EnumNames(Key) {
    static const EnumTable table = [] {
        EnumTable t{"Key", {}};
        for (size_t i = 0; i < kNames.size(); ++i) t.entries.push_back({kNames[i].data(), int64_t(i)});
        return t;
    }();
    return table;
}

}  // namespace engine
