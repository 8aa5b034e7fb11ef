/*
 * Checks localisation tables against the ids the game shows and adds what it finds to a
 * ContentErrors. Run first gathers the used ids from the code's list and from all roots, then
 * hands that one set to CheckTable for each table. CheckTable stops early at a table it cannot
 * read or split; otherwise it scans the raw text for bad bytes and overlong cells, then examines
 * the parsed texts language by language.
 */
#include "ui/LanguageCheck.h"

#include "engine/scene/GameObject.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Label.h"
#include "ui/LanguageClient.h"
#include "ui/LanguageManager.h"
#include "ui/TableWalk.h"
#include "ui/TextIds.h"

#include <algorithm>
#include <map>
#include <string>

namespace Vorrel {

namespace {

using Table = TextSources::Table;

// Every id the game reads, with who reads it (for the message).
using UsedIds = std::map<int, std::string>;

// emplace keeps the first entry for an id, so when two labels share one, the message names the
// label met first.
void CollectUsed(const engine::GameObject& root, UsedIds& used) {
    std::vector<LanguageClient*> clients;
    root.GetComponentsInChildren(clients, true);
    for (const LanguageClient* c : clients) used.emplace(c->id, "the label \"" + c->gameObject().name + "\"");
}

// Line of row `row` (0-based, the text id) in the file.
uint32_t LineOfRow(const Table& t, size_t row) {
    // Walks from the top of the table on each call and stops at the first character of the row, or
    // at the end if the row does not exist.
    TableWalk w(t.text, char(t.row), char(t.column));
    while (!w.done() && w.row < row) w.Next();
    return w.line;
}

// Removes each "{0}" and looks for braces in what is left. "World {0}" leaves "World " and passes;
// "World {0", "{1}" and "{{0}}" all leave a brace and fail.
bool Unbalanced(std::string_view cell) {
    std::string rest;
    for (size_t i = 0; i < cell.size();) {
        if (cell.compare(i, 3, "{0}") == 0) i += 3;
        else rest += cell[i++];
    }
    return rest.find_first_of("{}") != std::string::npos;
}

// Every cell holding a byte no label can show, by line and column; past a screenful the rest
// are counted, not listed.
void ReportBadBytes(const std::string& shown, std::string_view text, const Table& t, engine::ContentErrors& errors) {
    constexpr size_t kListed = 20;
    // Asking for one more than is listed is enough to tell whether others exist: a 21st result
    // triggers the closing message, and the scan need not go further.
    const std::vector<LanguageManager::BadByte> bad = LanguageManager::FindBadBytes(text, char(t.row), char(t.column), kListed + 1);
    const auto header = LanguageManager::HeaderLanguages(text, char(t.row), char(t.column));
    for (size_t k = 0; k < std::min(bad.size(), kListed); ++k) {
        const LanguageManager::BadByte& b = bad[k];
        const std::optional<engine::SystemLanguage> language = b.cell < header.size() ? header[b.cell] : std::nullopt;
        // A cell under a recognised header is named by language and text id, another by its
        // position. Cells are numbered from 1 here but rows from 0, so that the row number matches
        // the text id.
        const std::string cell = language ? std::string(engine::SystemLanguageName(*language)) + " text id " + std::to_string(b.row)
                                          : "cell " + std::to_string(b.cell + 1) + " of row " + std::to_string(b.row);
        errors.Add(shown, {b.line, b.column}, "", cell + " holds " + b.what + "; write the table as UTF-8 text");
    }
    if (bad.size() > kListed) errors.Add(shown, {}, "", "more cells hold bytes that are not UTF-8 text (the first " +
                                                        std::to_string(kListed) + " are listed)");
}

// Every cell longer than a label shows (the game cuts it there), by line and column.
void ReportLongCells(const std::string& shown, const Table& t, engine::ContentErrors& errors) {
    constexpr size_t kCap = engine::TextLayout::kMaxTextBytes;
    // The loop has no end condition because the last cell has no separator after it. Its length
    // has to be tested before the return below, or an overlong final cell would go unreported.
    for (TableWalk w(t.text, char(t.row), char(t.column));; w.Next()) {
        const size_t start = w.at();
        const engine::JsonPos startAt{w.line, w.column};
        while (!w.done() && !w.atSeparator()) w.Next();
        // The walk stands on the separator or the end here, so the difference is the cell's length
        // in bytes without its separator. Exactly kCap bytes still passes.
        if (w.at() - start > kCap)
            errors.Add(shown, startAt, "",
                       "cell " + std::to_string(w.cell + 1) + " of row " + std::to_string(w.row) + " holds " +
                           std::to_string(w.at() - start) + " bytes; a cell holds at most " + std::to_string(kCap) +
                           " (a label shows no more)");
        if (w.done()) return;
    }
}

// Every label of `root` whose own text is longer than a label shows.
void ReportLongLabels(const engine::GameObject& root, const std::string& shown, engine::ContentErrors& errors) {
    std::vector<engine::Label*> labels;
    root.GetComponentsInChildren(labels, true);
    for (const engine::Label* l : labels)
        if (l->text.size() > engine::TextLayout::kMaxTextBytes)
            errors.Add(shown, {}, "object \"" + l->gameObject().name + "\" component \"Label\" field \"text\"",
                       "the text holds " + std::to_string(l->text.size()) + " bytes; a label shows at most " +
                           std::to_string(engine::TextLayout::kMaxTextBytes));
}

void CheckTable(const Table& t, const UsedIds& used, engine::ContentErrors& errors) {
    const std::string& shown = t.shown;
    const std::string& text = t.text;
    if (!t.read.ok()) {
        errors.Add(shown, {}, "", "cannot read the localisation table (" + t.read.error + ")");
        return;
    }
    // This has to come before the casts to char below, which keep only the low byte of a separator
    // code.
    if (!t.separatorProblem.empty()) {
        errors.Add(shown, {}, "", "cannot split the localisation table: " + t.separatorProblem);
        return;
    }
    // Both raw scans run before the header test, so their findings are reported even when the
    // header names no language.
    ReportBadBytes(shown, text, t, errors);
    ReportLongCells(shown, t, errors);
    const std::vector<LanguageSupported>& languages = t.languages;
    if (languages.empty()) {
        errors.Add(shown, {1, 1}, "", "the header names no language (cells such as English or French, or numbers 0 to 42)");
        return;
    }
    for (const LanguageSupported& l : languages) {
        const std::string name(engine::SystemLanguageName(l.language));
        for (const auto& [id, user] : used) {
            // The continue keeps a missing id away from the indexing below.
            if (id < 0 || size_t(id) >= l.texts.size()) {
                errors.Add(shown, {}, "", name + " has no text id " + std::to_string(id) + ", which " + user + " shows");
                continue;
            }
            const std::string& cell = l.texts[size_t(id)];
            const engine::JsonPos at{LineOfRow(t, size_t(id)), 1};
            // Blanks alone count as empty. "\r" is included because a file with CRLF line ends,
            // split at "\n", leaves one at the end of each row's last cell.
            if (cell.find_first_not_of(" \t\r") == std::string::npos)
                errors.Add(shown, at, "", name + " text id " + std::to_string(id) + " is empty, and " + user + " shows it");
            else if (id == TextIds::WorldLabel && cell.find("{0}") == std::string::npos)
                errors.Add(shown, at, "", name + " text id " + std::to_string(id) + " needs \"{0}\" for the world number");
        }
        // Covers the language's whole list, including ids nothing in `used` asks for.
        for (size_t id = 0; id < l.texts.size(); ++id)
            if (Unbalanced(l.texts[id]))
                errors.Add(shown, {LineOfRow(t, id), 1}, "",
                           name + " text id " + std::to_string(id) + " has an unbalanced \"{0}\": \"" + l.texts[id] + "\"");
    }
}

}  // namespace

bool LanguageCheck::Run(const TextSources& sources, engine::ContentErrors& errors) {
    // Comparing counts makes the result depend on this run alone, whatever `errors` already held.
    const size_t before = errors.reported();
    UsedIds used;
    // The code's ids go in first, so an id that a label uses as well is attributed to the code.
    for (int id : TextIds::kReadByCode) used.emplace(id, "the game's code");
    for (const TextSources::Root& r : sources.roots()) {
        CollectUsed(*r.root, used);
        ReportLongLabels(*r.root, r.file, errors);
    }
    for (const Table& t : sources.tables()) CheckTable(t, used, errors);
    return errors.reported() == before;
}

}  // namespace Vorrel
