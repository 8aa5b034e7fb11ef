#include "engine/content/ContentErrors.h"

#include "engine/base/Utf8.h"

namespace engine {

void ContentErrors::Add(std::string_view file, JsonPos pos, std::string_view subject, std::string_view message) {
    std::string line(file);
    if (pos.line > 0) line += ":" + std::to_string(pos.line) + ":" + std::to_string(pos.column);
    line += ": ";
    if (!subject.empty()) {
        line += subject;
        line += ": ";
    }
    line += message;
    AddLine(std::move(line));
}

void ContentErrors::AddLine(std::string line) {
    ++reported_;
    // Messages quote the file's own bytes; a NUL or an escape sequence from a hostile file must
    // reach the terminal as text.
    line = PrintableText(line);
    if (!seen_.insert(line).second) return;
    lines_.push_back(std::move(line));
}

void ContentErrors::Append(const ContentErrors& other) {
    for (const std::string& l : other.lines_) AddLine(l);
}

std::string ContentErrors::Text() const {
    std::string s;
    for (const std::string& l : lines_) s += (s.empty() ? "" : "\n") + l;
    return s;
}

}  // namespace engine
