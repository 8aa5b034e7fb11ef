#pragma once
// LanguageCheck: what `--check-content` knows about localisation. For every LanguageManager in
// the build list's scenes it reads the table and reports, naming the file and line:
//   - a header that names no language;
//   - a language that lacks a text id the game uses (the ids of TextIds that code reads, and the
//     id of every LanguageClient in the scenes and templates), or has it empty;
//   - a cell whose "{0}" is unbalanced (a brace left over once every "{0}" is taken out), and a
//     format id (TextIds::WorldLabel) without its "{0}".

#include "engine/content/ContentErrors.h"
#include "ui/TextSources.h"

namespace Vorrel {

class LanguageCheck {
public:
    /// True when nothing was wrong; problems go to `errors`.
    [[nodiscard]] static bool Run(const TextSources& sources, engine::ContentErrors& errors);
};

}  // namespace Vorrel
