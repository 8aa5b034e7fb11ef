// Fuzz target: the localisation table. Any text splits into language columns without a crash;
// a column has at most one text per row (a short row adds none, by design) and its text 0 is its
// header cell; formatting any of its texts leaves no "{0}" behind.

#include "FuzzCheck.h"
#include "engine/text/TextLayout.h"
#include "ui/LanguageManager.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view table(reinterpret_cast<const char*>(data), size);
    const size_t rows = size_t(std::count(table.begin(), table.end(), '\n')) + 1;
    for (const char columns : {'\t', ','}) {
        const std::vector<Vorrel::LanguageSupported> languages = Vorrel::LanguageManager::Parse(table, '\n', columns);
        for (const Vorrel::LanguageSupported& language : languages) {
            FUZZ_CHECK(!language.texts.empty() && language.texts.size() <= rows, "one text at most per row");
            FUZZ_CHECK(Vorrel::LanguageManager::HeaderLanguage(language.texts[0]) == language.language,
                       "text 0 is the header cell that named the language");
            for (const std::string& text : language.texts) {
                FUZZ_CHECK(Vorrel::LanguageManager::Format(text, "7").find("{0}") == std::string::npos,
                           "every {0} is filled");
                FUZZ_CHECK(text.size() <= engine::TextLayout::kMaxTextBytes, "no text is longer than a label shows");
            }
        }
    }
    return 0;
}
