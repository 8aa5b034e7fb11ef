/*
 * Turns exit code names in braces into their numbers, so that "{Unwinnable}" comes out as "5".
 */
#include "app/ExitCode.h"

std::string WithExitCodes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t close = text[i] == '{' ? text.find('}', i) : std::string_view::npos;
        const size_t row = close == std::string_view::npos ? close : FindExitCode(text.substr(i + 1, close - i - 1));
        // An unclosed brace or an unknown name stays as typed: only the '{' is copied here and the
        // scan goes on right behind it.
        if (row == std::string_view::npos) {
            out += text[i];
            continue;
        }
        out += std::to_string(Code(kExitCodeRows[row].code));
        i = close;
    }
    return out;
}
