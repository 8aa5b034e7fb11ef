/*
 * Turns locale strings and language names into SystemLanguage values and back.
 * LanguageFromEnvironment picks the variable that decides and hands its value to
 * SystemLanguageFromLocale, which strips the suffixes, splits language from region and searches
 * the code table. The name functions use a separate table indexed by the enum's value. Input that
 * matches nothing gives an empty optional, not SystemLanguage::Unknown.
 */
#include "engine/platform/SystemLanguage.h"

#include <array>
#include <string>

namespace engine {

namespace {

// The order must follow the enum's values, because the name functions cast between index and enum;
// a misplaced entry would shift the names after it.
constexpr std::array<std::string_view, kSystemLanguageCount> kNames{
    "Afrikaans", "Arabic", "Basque", "Belarusian", "Bulgarian", "Catalan", "Chinese", "Czech", "Danish", "Dutch",
    "English", "Estonian", "Faroese", "Finnish", "French", "German", "Greek", "Hebrew", "Hungarian", "Icelandic",
    "Indonesian", "Italian", "Japanese", "Korean", "Latvian", "Lithuanian", "Norwegian", "Polish", "Portuguese",
    "Romanian", "Russian", "SerboCroatian", "Slovak", "Slovenian", "Spanish", "Swedish", "Thai", "Turkish",
    "Ukrainian", "Vietnamese", "ChineseSimplified", "ChineseTraditional", "Unknown",
};

// ISO 639 codes of the list (Chinese is decided by region below).
struct Code {
    // Must be lower case, as it is compared with the output of Lower.
    std::string_view code;
    SystemLanguage language;
};
constexpr Code kCodes[] = {
    {"af", SystemLanguage::Afrikaans}, {"ar", SystemLanguage::Arabic},     {"eu", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian}, {"bg", SystemLanguage::Bulgarian}, {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},      {"da", SystemLanguage::Danish},    {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},    {"et", SystemLanguage::Estonian},  {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},    {"fr", SystemLanguage::French},    {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},      {"he", SystemLanguage::Hebrew},    {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian},  {"is", SystemLanguage::Icelandic}, {"id", SystemLanguage::Indonesian},
    {"it", SystemLanguage::Italian},    {"ja", SystemLanguage::Japanese},  {"ko", SystemLanguage::Korean},
    {"lv", SystemLanguage::Latvian},    {"lt", SystemLanguage::Lithuanian}, {"no", SystemLanguage::Norwegian},
    {"nb", SystemLanguage::Norwegian},  {"nn", SystemLanguage::Norwegian}, {"pl", SystemLanguage::Polish},
    {"pt", SystemLanguage::Portuguese}, {"ro", SystemLanguage::Romanian},  {"ru", SystemLanguage::Russian},
    {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian},
    {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian},
    {"sk", SystemLanguage::Slovak},     {"sl", SystemLanguage::Slovenian}, {"es", SystemLanguage::Spanish},
    {"sv", SystemLanguage::Swedish},    {"th", SystemLanguage::Thai},      {"tr", SystemLanguage::Turkish},
    {"uk", SystemLanguage::Ukrainian},  {"vi", SystemLanguage::Vietnamese},
};

// Changes ASCII letters only, so the result does not depend on the process's C locale.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
    const auto i = size_t(language);
    return i < kNames.size() ? kNames[i] : kNames.back();
}

// The match is exact and case-sensitive: "French" is found, "french" is not. "Unknown" is in the
// table too, so it returns a value.
std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return SystemLanguage(i);
    return std::nullopt;
}

std::optional<SystemLanguage> SystemLanguageFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]; BCP 47 tags use '-' instead of '_'.
    locale = locale.substr(0, locale.find_first_of(".@"));
    // Tested after the suffix is cut, so "C.UTF-8" also counts as naming no language.
    if (locale.empty() || locale == "C" || locale == "POSIX") return std::nullopt;
    const size_t cut = locale.find_first_of("_-");
    const std::string code = Lower(locale.substr(0, cut));
    // Holds all that follows the first separator: "pt_BR.UTF-8" gives code "pt" and rest "br",
    // while "zh-Hant-TW" gives "zh" and "hant-tw".
    const std::string rest = cut == std::string_view::npos ? std::string() : Lower(locale.substr(cut + 1));
    if (code == "zh") {
        // Only the start of the rest counts, so a script tag outranks a region after it:
        // "zh-Hans-HK" is Simplified although "zh_HK" is Traditional. Plain "zh" falls through to
        // Simplified.
        if (rest.starts_with("tw") || rest.starts_with("hk") || rest.starts_with("mo") || rest.starts_with("hant"))
            return SystemLanguage::ChineseTraditional;
        return SystemLanguage::ChineseSimplified;
    }
    for (const Code& c : kCodes)
        if (c.code == code) return c.language;
    return std::nullopt;
}

std::optional<LocaleLanguage> LanguageFromEnvironment(const std::function<const char*(const char*)>& lookup) {
    // Tried in the POSIX order of precedence; an unset or empty variable passes the choice to the
    // next one.
    for (std::string_view variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = lookup(variable.data());
        if (!value || !*value) continue;
        std::optional<SystemLanguage> language = SystemLanguageFromLocale(value);
        // The first variable with a value decides even when it names no known language: LC_ALL=C
        // with LANG=fr_FR gives nothing, not French.
        if (!language) return std::nullopt;
        return LocaleLanguage{*language, variable};
    }
    return std::nullopt;
}

}  // namespace engine
