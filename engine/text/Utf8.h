#pragma once
// UTF-8 decoding for text layout. Malformed bytes decode as U+FFFD each, so a bad string still
// lays out (with visible replacement boxes) instead of being dropped.

#include <string_view>
#include <vector>

namespace engine {

/// Appends the code points of `text` to `out` (which is not cleared).
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out);

}  // namespace engine
