#pragma once
// UTF-8 decoding for text layout. Malformed bytes decode as U+FFFD each, so a bad string still
// lays out (with visible replacement boxes) instead of being dropped.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Appends the code points of `text` to `out` (which is not cleared).
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out);
/// Appends the UTF-8 bytes of `c` to `out` (a surrogate or a value past U+10FFFF as U+FFFD).
void AppendUtf8(char32_t c, std::string& out);

}  // namespace engine
