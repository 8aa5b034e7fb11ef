/*
 * Loads the localisation table, picks the language and answers text lookups. Awake drives the
 * setup in a fixed order: read the file, validate the separators, split the table into one text
 * list per language, choose a language, then queue its glyphs. Each step uses what the one before
 * left in table_, languagesSupported or languageID. Lookups then index those lists by text id and
 * fall back to another language when needed. The static parsing functions take the table as an
 * argument, so they work without a manager.
 */
#include "ui/LanguageManager.h"

#include "engine/content/AssetCache.h"
#include "engine/platform/Log.h"
#include "engine/base/SmallFile.h"
#include "engine/base/Utf8.h"
#include "ui/TableWalk.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/UiSystem.h"

#include <cstdlib>

namespace Vorrel {

LanguageManager* LanguageManager::Instance = nullptr;

namespace {

const std::string kNoText;
// 4 << 20 is 4,194,304 bytes, the limit passed to the file read.
constexpr size_t kMaxTableBytes = 4 << 20;

// Splits at every `separator`; n separators give n + 1 parts, empty ones included.
void Split(std::string_view text, char separator, std::vector<std::string_view>& out) {
    // The parts are views into `text`, which must outlive them. With ',' the text "a,b," gives
    // "a", "b" and "", and an empty text gives one empty part.
    out.clear();
    size_t start = 0;
    // The index runs one past the last character so that the final part, which no separator
    // closes, is stored too.
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == separator) {
            out.push_back(text.substr(start, i - start));
            start = i + 1;
        }
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

const engine::FieldTable& LanguageManager::Fields() {
    using F = engine::FieldsOf<LanguageManager>;
    static const engine::FieldTable table = F::Table({
        F::Member<&LanguageManager::localizationText>("localizationText"),
        F::Member<&LanguageManager::rowSeparator>("rowSeparator"),
        F::Member<&LanguageManager::columnSeparator>("columnSeparator"),
        F::Member<&LanguageManager::languageID>("languageID"),
        F::Member<&LanguageManager::useSystemLanguage>("useSystemLanguage"),
    });
    return table;
}

std::optional<engine::SystemLanguage> LanguageManager::HeaderLanguage(std::string_view cell) {
    while (!cell.empty() && IsSpace(cell.front())) cell.remove_prefix(1);
    while (!cell.empty() && IsSpace(cell.back())) cell.remove_suffix(1);
    // An empty cell is no language, which lets the table have an untitled column. It also has to
    // be caught before the digit test, which an empty string would pass.
    if (cell.empty()) return std::nullopt;
    if (cell.find_first_not_of("0123456789") == std::string_view::npos) {
        // More than two digits are refused before conversion, so the number is at most 99 and
        // cannot overflow. "07" is accepted as 7, "007" is not.
        if (cell.size() > 2) return std::nullopt;
        const int n = std::atoi(std::string(cell).c_str());
        if (n >= engine::kSystemLanguageCount) return std::nullopt;
        return engine::SystemLanguage(n);
    }
    return engine::SystemLanguageFromName(cell);
}

// Returns an empty string when both codes are usable. Callers test this before casting the codes
// to char; a code from 128 to 255 keeps its byte value in that cast, so it still matches the
// table's bytes.
std::string LanguageManager::SeparatorProblem(int32_t rowSeparator, int32_t columnSeparator) {
    // A code past 255 would be cut to a char: 265 splits at tabs.
    for (auto [name, code] : {std::pair{"rowSeparator", rowSeparator}, std::pair{"columnSeparator", columnSeparator}})
        if (code < 1 || code > 255)
            return std::string(name) + " " + std::to_string(code) + " is not a character code from 1 to 255";
    if (rowSeparator == columnSeparator)
        return "rowSeparator and columnSeparator are both " + std::to_string(rowSeparator) + "; rows and cells need two characters";
    return {};
}

// Walks the table character by character and stops at the end or once `max` entries are found. A
// cell gives one entry, placed at its first bad byte, however many it holds.
std::vector<LanguageManager::BadByte> LanguageManager::FindBadBytes(std::string_view table, char rowSeparator,
                                                                    char columnSeparator, size_t max) {
    std::vector<BadByte> out;
    bool cellReported = false;
    for (TableWalk w(table, rowSeparator, columnSeparator); !w.done() && out.size() < max; w.Next()) {
        std::string what;
        // NUL is tested separately because it is valid UTF-8 and the length test would not catch
        // it.
        if (w.byte() == '\0') what = "a NUL byte";
        else if (w.length() == 0) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            // The unsigned cast keeps the index into kHex in range, since a plain char may be
            // negative. 0xE9 splits into 14 and 9 and is written "E9".
            const unsigned char b = static_cast<unsigned char>(w.byte());
            what = std::string("the byte 0x") + kHex[b >> 4] + kHex[b & 15] + ", which is not UTF-8";
        }
        if (!what.empty() && !cellReported) {
            out.push_back({w.line, w.column, w.row, w.cell, std::move(what)});
            cellReported = true;
        }
        // A separator ends the cell, so the next bad byte belongs to a new cell and may be
        // reported again.
        if (w.atSeparator()) cellReported = false;
    }
    return out;
}

namespace {

// One language's texts: the cell at `column` of every row that has one.
// Fills `out` with the column's cells, each cut to what a label shows; returns how many were cut.
size_t FillColumn(std::string_view table, char rowSeparator, char columnSeparator, size_t column,
                  std::vector<std::string>& out) {
    out.clear();
    size_t cut = 0;
    std::vector<std::string_view> rows, cells;
    Split(table, rowSeparator, rows);
    // The header row goes through this loop as well, so entry 0 is the header cell itself and the
    // texts proper come after it.
    for (std::string_view row : rows) {
        Split(row, columnSeparator, cells);
        if (column >= cells.size()) continue;
        // The limit counts bytes, not characters, so text with multi-byte characters reaches it
        // after fewer characters.
        const std::string_view shown = engine::Utf8Prefix(cells[column], engine::TextLayout::kMaxTextBytes);
        // The comparison adds 1 when the cell was shortened and 0 otherwise.
        cut += shown.size() < cells[column].size();
        out.emplace_back(shown);
    }
    return cut;
}

}  // namespace

std::string LanguageManager::TableName() const {
    return engine::Engine::Instance->Module<engine::AssetCache>().DisplayPath(localizationText.path);
}

// Fills the texts from the manager's own table_ and gives one warning with the number of cut
// texts, not one for each. `column` is the column in the file, not the position in
// languagesSupported.
void LanguageManager::SetUpLanguage(LanguageSupported& language, int column) {
    const size_t cut = FillColumn(table_, char(rowSeparator), char(columnSeparator), size_t(column), language.texts);
    if (cut > 0)
        engine::Log::Warning("localisation table " + TableName() + ": " + std::to_string(cut) + " " +
                             std::string(engine::SystemLanguageName(language.language)) + " text" + (cut == 1 ? " is" : "s are") +
                             " longer than the " + std::to_string(engine::TextLayout::kMaxTextBytes) +
                             " bytes a label shows and cut there (tunnix --check-content lists them)");
}

std::vector<std::optional<engine::SystemLanguage>> LanguageManager::HeaderLanguages(std::string_view table,
                                                                                     char rowSeparator,
                                                                                     char columnSeparator) {
    std::vector<std::string_view> cells;
    // With no row separator in the table, find gives npos and substr takes the whole text, so a
    // single row is read as the header.
    Split(table.substr(0, table.find(rowSeparator)), columnSeparator, cells);
    std::vector<std::optional<engine::SystemLanguage>> out;
    out.reserve(cells.size());
    // Unrecognised cells stay in the list as nullopt, which keeps each position equal to its
    // column number in the file.
    for (std::string_view cell : cells) out.push_back(HeaderLanguage(cell));
    return out;
}

// Builds the same lists as CheckAvailableLocalizations but from its arguments alone, and ignores
// the number of cut texts where the other logs it. FillColumn splits the table again for each
// language, so the cost grows with languages times table size.
std::vector<LanguageSupported> LanguageManager::Parse(std::string_view table, char rowSeparator, char columnSeparator) {
    std::vector<LanguageSupported> out;
    const auto header = HeaderLanguages(table, rowSeparator, columnSeparator);
    for (size_t c = 0; c < header.size(); ++c)
        if (header[c]) {
            out.push_back({*header[c], {}});
            FillColumn(table, rowSeparator, columnSeparator, c, out.back().texts);
        }
    return out;
}

void LanguageManager::CheckAvailableLocalizations() {
    languagesSupported.clear();
    // The remembered lookup errors refer to the lists just discarded, so they may be logged again
    // for the new ones.
    reported_.clear();
    const auto header = HeaderLanguages(table_, char(rowSeparator), char(columnSeparator));
    for (size_t c = 0; c < header.size(); ++c) {
        // Columns without a language are dropped here, so positions in languagesSupported can
        // differ from file columns. A header of "id,English,French" puts French in column 2 but at
        // position 1, and languageID means the position.
        if (!header[c]) continue;
        LanguageSupported l;
        l.language = *header[c];
        SetUpLanguage(l, int(c));
        languagesSupported.push_back(std::move(l));
    }
}

// The result refers to a stored string, so a caller that wants to change the text must copy it, as
// LanguageClient does. Without a manager each call logs an error, with no limit on repeats.
const std::string& LanguageManager::GetText(int id) {
    if (!Instance) {
        engine::Log::Error("No LanguageManager in the loaded scenes: text id " + std::to_string(id) +
                           " shows empty. Add one (content/scenes/Gameplay.json has the game's).");
        return kNoText;
    }
    return Instance->Lookup(id);
}

// Tries the chosen language, then the first listed language that has the id, then gives the empty
// text. With 40 English and 38 French texts and French chosen, id 39 shows the English text. An id
// that is present but blank counts as found and does not fall back.
const std::string& LanguageManager::Lookup(int id) {
    // Content sets languageID and nothing clamps it, so the range is tested on each lookup.
    const bool languageOk = languageID >= 0 && size_t(languageID) < languagesSupported.size();
    if (languageOk && id >= 0 && size_t(id) < languagesSupported[size_t(languageID)].texts.size())
        return languagesSupported[size_t(languageID)].texts[size_t(id)];
    const LanguageSupported* fallback = nullptr;
    for (const LanguageSupported& l : languagesSupported)
        if (id >= 0 && size_t(id) < l.texts.size()) {
            fallback = &l;
            break;
        }
    // The insertion succeeds once for each pair of language and id, so a text asked for repeatedly
    // logs one error. The fallback is still returned each time.
    if (reported_.emplace(languageID, id).second) {
        const std::string table = TableName();
        std::string what = languageOk ? std::string(engine::SystemLanguageName(languagesSupported[size_t(languageID)].language)) +
                                            " has no text id " + std::to_string(id)
                                      : "languageID " + std::to_string(languageID) + " is not one of its " +
                                            std::to_string(languagesSupported.size()) + " languages (text id " +
                                            std::to_string(id) + ")";
        engine::Log::Error("Localisation table " + table + ": " + what + "; " +
                           (fallback ? "showing the " + std::string(engine::SystemLanguageName(fallback->language)) + " text"
                                     : std::string("no language has it, so it shows empty")) +
                           ".");
    }
    return fallback ? fallback->texts[size_t(id)] : kNoText;
}

// Replaces each "{0}" with arg0 in one pass: "World {0}" and "12" give "World 12". The inserted
// text is not scanned again, so braces inside arg0 come out unchanged. Other braces are copied as
// they are.
std::string LanguageManager::Format(std::string_view format, std::string_view arg0) {
    std::string out;
    out.reserve(format.size() + arg0.size());
    for (size_t i = 0; i < format.size();) {
        if (format.compare(i, 3, "{0}") == 0) {
            out += arg0;
            i += 3;
        } else {
            out += format[i++];
        }
    }
    return out;
}

// Empty when languageID points at no language, for instance when the table could not be split.
std::string_view LanguageManager::languageInUse() const {
    if (languageID < 0 || size_t(languageID) >= languagesSupported.size()) return {};
    return engine::SystemLanguageName(languagesSupported[size_t(languageID)].language);
}

void LanguageManager::Awake() {
    // A later manager takes over here, which is why OnDestroy checks for itself before clearing.
    Instance = this;
    engine::Engine& e = *engine::Engine::Instance;
    if (localizationText.empty()) {
        engine::Log::Error("LanguageManager on \"" + gameObject().name +
                           "\" has no localizationText: every text shows empty. Name the table file (text/...).");
    } else {
        const std::string path = e.Module<engine::AssetCache>().FullPath(localizationText.path);
        engine::SmallFile::Result r = engine::SmallFile::Read(path, kMaxTableBytes, table_);
        if (!r.ok())
            engine::Log::Error("Localisation table " + TableName() + " could not be read (" +
                               r.error + "): every text shows empty.");
    }
    // Runs even when the read failed, so a bad separator is reported alongside it.
    if (const std::string problem = SeparatorProblem(rowSeparator, columnSeparator); !problem.empty()) {
        engine::Log::Error("LanguageManager on \"" + gameObject().name + "\": " + problem +
                           ", so the table is not read: every text shows empty.");
        // An empty table makes the steps below find no bad byte and no language, so the separators
        // that were just rejected are not used to split anything.
        table_.clear();
    }
    WarnOfBadBytes();
    CheckAvailableLocalizations();
    // The test for a non-empty table avoids a second error when the table was cleared above.
    if (languagesSupported.empty() && !table_.empty())
        engine::Log::Error("Localisation table " + TableName() +
                           ": its header names no language (cells such as English or French, or numbers 0 to 42).");
    // Needs languagesSupported filled, because it searches that list, and must come before
    // Prewarm, which queues the texts of the language chosen here.
    ChooseLanguage();
    Prewarm();
    engine::DontDestroyOnLoad(gameObject());
}

void LanguageManager::WarnOfBadBytes() const {
    // A maximum of 1 ends the walk at the first bad cell, which is all this warning needs.
    const std::vector<BadByte> bad = FindBadBytes(table_, char(rowSeparator), char(columnSeparator), 1);
    if (bad.empty()) return;
    // Once: the content check lists every such cell.
    engine::Log::Warning("Localisation table " + TableName() + ":" + std::to_string(bad[0].line) + ":" +
                         std::to_string(bad[0].column) + ": text id " + std::to_string(bad[0].row) + " holds " +
                         bad[0].what + "; it shows as a replacement box (tunnix --check-content lists every such cell).");
}

void LanguageManager::OnDestroy() {
    // If a newer manager has already taken over, destroying this one must leave that one in place.
    if (Instance == this) Instance = nullptr;
}

// An explicit override wins over the environment, and the environment over the languageID set in
// content. A candidate without a column in the table changes nothing, so the next source or the
// content value stands.
void LanguageManager::ChooseLanguage() {
    engine::Engine& e = *engine::Engine::Instance;
    auto columnOf = [this](engine::SystemLanguage wanted) -> int {
        // An exact match is sought across the whole list first, so a Simplified or Traditional
        // column is preferred to a plain Chinese one wherever they stand.
        for (size_t i = 0; i < languagesSupported.size(); ++i)
            if (languagesSupported[i].language == wanted) return int(i);
        // A device in either Chinese takes a plain Chinese column when the table has only that.
        if (wanted == engine::SystemLanguage::ChineseSimplified || wanted == engine::SystemLanguage::ChineseTraditional)
            for (size_t i = 0; i < languagesSupported.size(); ++i)
                if (languagesSupported[i].language == engine::SystemLanguage::Chinese) return int(i);
        return -1;
    };
    std::string_view source = "setting";
    const std::string& asked = e.app().languageOverride;
    if (!asked.empty()) {
        std::optional<engine::SystemLanguage> l = engine::SystemLanguageFromName(asked);
        const int column = l ? columnOf(*l) : -1;
        // The comma puts both assignments under the if, so the source changes only together with
        // the language.
        if (column >= 0) languageID = column, source = "option";
        else
            engine::Log::Error("--lang " + asked + ": the localisation table " + TableName() +
                               " has no column for it; keeping the usual language.");
    }
    // The source is still "setting" when no override was given or it had no column, so a failed
    // override can still lead to the system language.
    if (source == "setting" && useSystemLanguage)
        if (std::optional<engine::LocaleLanguage> env = engine::LanguageFromEnvironment(std::getenv))
            if (const int column = columnOf(env->language); column >= 0) languageID = column, source = env->variable;
    e.trace().Record("text", "Language", {{"language", std::string(languageInUse())}, {"source", std::string(source)}});
    // languageID may still be the content's value and out of range here; the bounds test then
    // gives left-to-right.
    const bool rtl = languageID >= 0 && size_t(languageID) < languagesSupported.size() &&
                     engine::IsRightToLeft(languagesSupported[size_t(languageID)].language);
    // Called with false as well, so a manager that picks a left-to-right language undoes an
    // earlier right-to-left setting.
    e.Module<engine::UiSystem>().SetRightToLeft(rtl);
}

// True the first time this language, id and label come together, false after that. The query
// itself records them, so call it only when the warning will follow.
bool LanguageManager::FirstUnfitWord(int id, std::string_view label) {
    return unfitWords_.emplace(languageID, id, std::string(label)).second;
}

void LanguageManager::Prewarm() const {
    engine::Engine& e = *engine::Engine::Instance;
    // Headless frames have no deadline. In a window, a screen shown for the first time should
    // not wait for its glyphs, nor should the first frame wait for every screen's: the first
    // frame makes the glyphs it shows, and the texts are laid out a few a frame after it.
    if (e.app().isHeadless() || languageID < 0 || size_t(languageID) >= languagesSupported.size()) return;
    engine::FontLibrary& fonts = e.Module<engine::FontLibrary>();
    for (std::string_view path : {engine::FontLibrary::kDefaultFont, engine::FontLibrary::kBoldFont}) {
        engine::Font& font = fonts.Get(path);
        // Each text is queued for both fonts, and only the chosen language is covered, so glyphs
        // of a fallback text from another language are not prepared here.
        for (const std::string& text : languagesSupported[size_t(languageID)].texts) fonts.QueuePrewarm(font, text);
    }
}

}  // namespace Vorrel
