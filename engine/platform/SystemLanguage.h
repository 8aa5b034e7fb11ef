#pragma once
// SystemLanguage: the languages a device can report, by the numbers content files may use for
// them (0 Afrikaans ... 42 Unknown), and how the desktop's locale variables name one.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace engine {

enum class SystemLanguage : int32_t {
    Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch, English,
    Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic, Indonesian, Italian,
    Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian, Russian, SerboCroatian,
    Slovak, Slovenian, Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese, ChineseSimplified,
    ChineseTraditional, Unknown,
};
inline constexpr int kSystemLanguageCount = 43;

/// "English", "ChineseSimplified"...
std::string_view SystemLanguageName(SystemLanguage language);
/// Whether the language is written right to left (its layouts mirror).
constexpr bool IsRightToLeft(SystemLanguage language) {
    return language == SystemLanguage::Arabic || language == SystemLanguage::Hebrew;
}
/// The language named exactly (case-sensitive) `name`.
std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name);
/// The language of a locale string such as "fr_FR.UTF-8", "pt_BR", "zh_TW" or "de": by its
/// language code, Chinese by its region or script (zh_CN, zh_SG, zh_Hans: simplified; zh_TW,
/// zh_HK, zh_MO, zh_Hant: traditional; plain zh: simplified). None for "C", "POSIX", empty
/// or a code not in the list.
std::optional<SystemLanguage> SystemLanguageFromLocale(std::string_view locale);

/// The desktop's language and the variable that gave it.
struct LocaleLanguage {
    SystemLanguage language;
    std::string_view variable;  ///< "LC_ALL", "LC_MESSAGES" or "LANG"
};
/// The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty decides, as for every
/// program; none when that one says "C", "POSIX" or a language not in the list. `lookup` reads a
/// variable (null when unset): std::getenv, or a table in tests.
std::optional<LocaleLanguage> LanguageFromEnvironment(const std::function<const char*(const char*)>& lookup);

}  // namespace engine
