#pragma once
// NameHint: the likely intended name for a misspelt one, for load errors
// ('Marker has no such field (did you mean "value"?)').

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct NameHint {
    /// ` (did you mean "NAME"?)` for the closest of `names` within two edits (letter case
    /// ignored), or an empty string when none is that close.
    static std::string DidYouMean(std::string_view wrong, const std::vector<std::string_view>& names);
};

}  // namespace engine
