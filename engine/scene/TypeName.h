#pragma once
// The unqualified-by-template name of a type, taken from the compiler's function signature, for
// logs that name a component ("sequence of ScreenEnd on \"EndScreen\" failed").

#include <string_view>

namespace engine {

template <class T>
constexpr std::string_view TypeName() {
    std::string_view s = __PRETTY_FUNCTION__;
    const std::string_view key = "T = ";
    size_t start = s.find(key) + key.size();
    size_t end = s.find_first_of(";]", start);
    s = s.substr(start, end - start);
    if (s.starts_with("engine::")) s.remove_prefix(8);
    return s;
}

}  // namespace engine
