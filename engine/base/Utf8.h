#pragma once
// UTF-8 for text layout, content checks and messages. Malformed bytes decode as U+FFFD each, so
// a bad string still lays out (with visible replacement boxes) instead of being dropped; the
// checks find the first such byte so a content error can name its line and column.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Appends the code points of `text` to `out` (which is not cleared).
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out);
/// Appends the UTF-8 bytes of `c` to `out` (a surrogate or a value past U+10FFFF as U+FFFD).
void AppendUtf8(char32_t c, std::string& out);

/// The length in bytes of the well-formed sequence that starts at `text[at]` (1 for ASCII), or
/// 0 when the bytes there are malformed (a stray continuation, an overlong form, a surrogate,
/// past U+10FFFF, or cut short by the end of `text`).
size_t Utf8SequenceLength(std::string_view text, size_t at);

/// `text` made safe to print in a one-line message: control bytes (NUL, tab, line breaks, ESC)
/// become "\xNN" and malformed bytes U+FFFD, so a hostile file can neither cut a message short
/// nor send escape sequences to the terminal.
std::string PrintableText(std::string_view text);
/// The longest start of `text` of at most `maxBytes` bytes that does not cut a character in two
/// (`text` itself when it is no longer).
std::string_view Utf8Prefix(std::string_view text, size_t maxBytes);

}  // namespace engine
