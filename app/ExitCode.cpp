#include "app/ExitCode.h"

std::string WithExitCodes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t close = text[i] == '{' ? text.find('}', i) : std::string_view::npos;
        const ExitCodeRow* row = close == std::string_view::npos ? nullptr : FindExitCode(text.substr(i + 1, close - i - 1));
        if (!row) {
            out += text[i];
            continue;
        }
        out += std::to_string(Code(row->code));
        i = close;
    }
    return out;
}
