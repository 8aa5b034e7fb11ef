#pragma once
// LanguageManager: the localisation table and the language in use. The table is a text file of
// the content (content/text/), one row per text and one column per language:
//   - rows are split at every `rowSeparator`, cells at every `columnSeparator`; no quoting, no
//     escaping, nothing trimmed (a CRLF table keeps its '\r' at the end of each row's last cell);
//   - a header cell (row 0) that is a system-language name ("English", "French", ...; white
//     space around it ignored) or a number 0..42 (that language of the list) makes its column a
//     language column; other header cells (a key column) are ignored;
//   - text id i of a language is the cell of its column in row i, so id 0 is the header name; a
//     row with no cell at that column adds nothing, and the language's later ids move down by one.
//
// The language in use is `languageID`, an index into the detected columns. When
// `useSystemLanguage` is set, the desktop's language (LC_ALL, then LC_MESSAGES, then LANG) picks
// the column of that language instead, and `--lang NAME` (Application::languageOverride) wins
// over both; a language the table has no column for keeps `languageID`. The choice is traced once
// (kind "text", name "Language").
//
// Lookups never fail: a `languageID` or id out of range gives the same id from the first
// language that has it, else "", and logs one error per (language, id). GetText allocates
// nothing once an id has been reported.
//
// Lifecycle:
//   Awake  sets Instance, reads and splits the table, picks the language, prewarms its
//          glyphs (when the game draws: not headless), survives scene loads.
//   (no per-frame work)

#include "engine/content/AssetPath.h"
#include "engine/content/FieldTable.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/scene/Component.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace Vorrel {

/// One language column of the table.
struct LanguageSupported {
    engine::SystemLanguage language = engine::SystemLanguage::Unknown;
    /// Indexed by text id.
    std::vector<std::string> texts;
};

class LanguageManager : public engine::Component {
public:
    /// The manager, set on creation.
    static LanguageManager* Instance;

    /// The table file, e.g. "text/Localization.tsv".
    engine::AssetPath localizationText;
    /// Character codes that split rows and cells (line feed and comma by default).
    int32_t rowSeparator = 10;
    int32_t columnSeparator = 44;
    /// Index in `languagesSupported` of the language in use.
    int32_t languageID = 0;
    /// Let the desktop's language (and `--lang`) choose the column; see above.
    bool useSystemLanguage = false;
    /// The language columns, left to right.
    std::vector<LanguageSupported> languagesSupported;

    /// The text `id` in the language in use (see above for missing ones). The reference stays
    /// valid while the manager lives.
    static const std::string& GetText(int id);
    /// `format` with every "{0}" replaced by `arg0`; any other brace is kept as it is.
    static std::string Format(std::string_view format, std::string_view arg0);

    /// Finds the language columns of the table text and loads them.
    void CheckAvailableLocalizations();
    /// Fills one language's texts from column `column`.
    void SetUpLanguage(LanguageSupported& language, int column);
    /// The language name in use, or "" when the table has no language.
    std::string_view languageInUse() const;

    /// True the first time a word of text `id` in the language in use is reported too wide for
    /// `label` (so the warning is logged once per text, language and label).
    bool FirstUnfitWord(int id, std::string_view label);

    /// The language columns of a table text, as CheckAvailableLocalizations finds them.
    static std::vector<LanguageSupported> Parse(std::string_view table, char rowSeparator, char columnSeparator);
    /// The language a header cell names, if any (white space around it ignored).
    static std::optional<engine::SystemLanguage> HeaderLanguage(std::string_view cell);
    /// The language of each cell of the table's header row, left to right (none for a key column).
    static std::vector<std::optional<engine::SystemLanguage>> HeaderLanguages(std::string_view table, char rowSeparator,
                                                                              char columnSeparator);

    /// Why the two separator codes cannot split a table ("" when they can): each must be a
    /// character code 1..255, and they must differ.
    static std::string SeparatorProblem(int32_t rowSeparator, int32_t columnSeparator);

    /// A cell holding a byte no label can show: a NUL, or a byte that is not well-formed UTF-8.
    struct BadByte {
        uint32_t line = 0, column = 0;  // of the byte in the file, 1-based (column in characters)
        size_t row = 0, cell = 0;       // the cell: row (= text id) and column of the table
        std::string what;               // "a NUL byte", "the byte 0xFF, which is not UTF-8"
    };
    /// The first bad byte of each cell, in file order, at most `max` of them.
    static std::vector<BadByte> FindBadBytes(std::string_view table, char rowSeparator, char columnSeparator, size_t max);

    static const engine::FieldTable& Fields();

protected:
    void Awake() override;
    /// Clears Instance when it is this manager (a new engine in tests, shutdown).
    void OnDestroy() override;

private:
    const std::string& Lookup(int id);
    /// The table as messages name it ("content/text/Localization.tsv").
    std::string TableName() const;
    void ChooseLanguage();
    void Prewarm() const;
    void WarnOfBadBytes() const;

    std::string table_;
    std::set<std::pair<int, int>> reported_;  // (languageID, id) already logged
    std::set<std::tuple<int, int, std::string>> unfitWords_;  // (languageID, id, label) already logged
};

}  // namespace Vorrel
