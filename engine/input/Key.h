#pragma once
// Key: the keyboard keys the engine reports, with the names that input scripts and content use.

#include <optional>
#include <string_view>

namespace engine {

struct EnumTable;

enum class Key : unsigned char {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Up, Down, Left, Right,
    Space, Escape, Enter, Tab, Backspace,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

/// "A".."Z", "0".."9", "Up", "Down", "Left", "Right", "Space", "Escape", "Enter", "Tab",
/// "Backspace", "F1".."F12".
std::string_view KeyName(Key key);
/// The key with this name, in any letter case, or none.
std::optional<Key> KeyFromName(std::string_view name);
/// The same names for content fields of type Key (exact case, as KeyName writes them).
const EnumTable& EnumNames(Key);

}  // namespace engine
