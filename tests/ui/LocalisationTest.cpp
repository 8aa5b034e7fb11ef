// The localisation table, the language in use and the labels it fills: the table format with its
// edge cases, lookups that miss, the locale variables, and LanguageClient.

#include "app/GameSetup.h"
#include "engine/content/AssetCache.h"
#include "engine/content/ContentRegistry.h"
#include "engine/render/WorldText.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "support/TempDir.h"
#include "ui/OneSceneContent.h"
#include "ui/LabelText.h"
#include "ui/LanguageCheck.h"
#include "ui/LanguageClient.h"
#include "ui/LanguageManager.h"
#include "ui/TextFitCheck.h"
#include "ui/TextIds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using engine::SystemLanguage;
using Vorrel::LanguageManager;

namespace {

// Gives each test its own engine with a temporary directory as the asset root, and records the
// errors logged and the trace entries of kind "text". A test writes a table through Manager, then
// looks at the returned component or asks the static LanguageManager functions, and finally
// compares errors and traced. Neither vector empties itself, so a test that builds several
// managers clears them between cases or counts over the whole run.
struct Localisation : ::testing::Test {
    TempDir dir;
    engine::Engine e;
    std::vector<std::string> errors;
    std::vector<nlohmann::json> traced;

    Localisation() {
        e.log().echoProblems = false;
        e.log().AddListener([this](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Error) errors.emplace_back(text);
        });
        // The manager's "Language" entry and the entries for texts shown in labels both have kind
        // "text" and land in the same vector, so a test that counts label entries must clear it
        // after creating its manager.
        e.trace().listener = [this](const nlohmann::json& l) {
            if (l["kind"] == "text") traced.push_back(l);
        };
        e.Module<engine::AssetCache>().SetRoot(dir.path.string());
        std::filesystem::create_directories(dir.path / "text");
        // Instance is static and outlives the engine of a single test. It is reset here and again
        // in the destructor, whose body runs before the member e is destroyed, so no test starts
        // with a pointer into an engine that is gone.
        LanguageManager::Instance = nullptr;
    }
    ~Localisation() override { LanguageManager::Instance = nullptr; }

    /// A manager reading `table` from content/text/T.txt, configured by `set` before it wakes.
    LanguageManager& Manager(const std::string& table, const std::function<void(LanguageManager&)>& set = {}) {
        // A second call in the same test overwrites the same file, while the earlier manager
        // object is left in the engine. Tests that loop over tables therefore check the reference
        // returned for their own case.
        dir.Write("text/T.txt", table);
        engine::GameObject& go = engine::GameObject::Create("Localisation");
        // The object stays inactive while the component is added and its fields are set.
        // Activating it is what lets the manager read the table, so separators, languageID and the
        // like have to be in place before SetActive(true).
        go.SetActive(false);
        LanguageManager& m = go.AddComponent<LanguageManager>();
        m.localizationText = {"text/T.txt"};
        if (set) set(m);
        go.SetActive(true);
        return m;
    }
    // Keeps the order of languagesSupported, so comparing the result also checks the order of the
    // columns and not just which languages were found.
    static std::vector<SystemLanguage> Languages(const LanguageManager& m) {
        std::vector<SystemLanguage> out;
        for (const auto& l : m.languagesSupported) out.push_back(l.language);
        return out;
    }
};

}  // namespace

TEST_F(Localisation, TheTableSplitsIntoLanguageColumnsExactlyAsWritten) {
    using L = SystemLanguage;
    // A text's id is its place in its language's column, with the header cell as id 0; the key
    // cell plays no part. For "ID,English,French\n0,Hello,Bonjour\n1,Bye" English becomes
    // {"English", "Hello", "Bye"}, so "Hello" is id 1 although its key is 0. French ends after id
    // 1 because the last row stops at its second cell.
    struct Case {
        const char* what;
        std::string table;
        int row, column;  // separators
        std::vector<L> languages;
        // An absent cell adds nothing to the column, while an empty one adds "". In
        // "K,English,German\na,One\nb,Two,Zwei" row 1 has no German cell, so "Zwei" from row 2
        // becomes German id 1. In "English,K\n\n,x\nHi,y" both blank cells are kept and "Hi" stays
        // at id 3.
        std::vector<std::vector<std::string>> texts;  // per language, by id
    } cases[] = {
        {"the format's example: row 2 has no French cell", "ID,English,French\n0,Hello,Bonjour\n1,Bye", '\n', ',',
         {L::English, L::French}, {{"English", "Hello", "Bye"}, {"French", "Bonjour"}}},
        {"column order decides, not the device", "Key,French,English\nk,Salut,Hi", '\n', ',', {L::French, L::English},
         {{"French", "Salut"}, {"English", "Hi"}}},
        {"CRLF: the carriage return stays on each row's last cell", "Key,English,French\r\na,Hello,Bonjour\r\n", '\n',
         ',', {L::English, L::French}, {{"English", "Hello"}, {"French\r", "Bonjour\r"}}},
        {"header by numbers 0..42; 43 and words that are no language are ignored", "K,10,14,43,english,42\nx,a,b,c,d,e",
         '\n', ',', {L::English, L::French, L::Unknown}, {{"10", "a"}, {"14", "b"}, {"42", "e"}}},
        {"white space around a header name is ignored, the text keeps it", "K, Thai \t,Arabic\nx,t,a", '\n', ',',
         {L::Thai, L::Arabic}, {{" Thai \t", "t"}, {"Arabic", "a"}}},
        {"a missing cell shifts the later ids of that language only", "K,English,German\na,One\nb,Two,Zwei", '\n', ',',
         {L::English, L::German}, {{"English", "One", "Two"}, {"German", "Zwei"}}},
        {"empty cells stay; an empty row has only cell 0", "English,K\n\n,x\nHi,y", '\n', ',', {L::English},
         {{"English", "", "", "Hi"}}},
        {"tab and custom separators; commas are text", "K\tSpanish|a\t\xC2\xA1Hola, amigo!", '|', '\t', {L::Spanish},
         {{"Spanish", "\xC2\xA1Hola, amigo!"}}},
        {"no language in the header", "Key,Value\na,b", '\n', ',', {}, {}},
    };
    for (const Case& c : cases) {
        LanguageManager& m = Manager(c.table, [&](LanguageManager& m) {
            m.rowSeparator = c.row;
            m.columnSeparator = c.column;
        });
        EXPECT_EQ(Languages(m), c.languages) << c.what;
        // Bounded by both sizes, because a wrong number of languages only fails the expectation
        // above and does not stop the test; without the second bound the index could run past
        // languagesSupported.
        for (size_t l = 0; l < c.texts.size() && l < m.languagesSupported.size(); ++l)
            EXPECT_EQ(m.languagesSupported[l].texts, c.texts[l]) << c.what << ", language " << l;
    }
    // The errors were never cleared in the loop, so this counts over all cases: the tables with
    // missing, empty or ignored cells must load silently.
    ASSERT_EQ(errors.size(), 1u) << "only the table without a language is an error";
    EXPECT_NE(errors[0].find("content/text/T.txt: its header names no language"), std::string::npos) << errors[0];
}

// The lookup uses the column at languageID and, if that has no such id, goes through the languages
// in table order. The table is built so that id 2 exists in English alone, which makes the
// fallback visible when French is selected.
TEST_F(Localisation, MissingTextsComeFromTheFirstLanguageThatHasThemAndAreReportedOnce) {
    LanguageManager& m = Manager("ID,English,French\n0,Hello,Bonjour\n1,Bye");
    EXPECT_EQ(LanguageManager::GetText(1), "Hello");
    EXPECT_EQ(&LanguageManager::GetText(1), &LanguageManager::GetText(1)) << "a reference into the table, no copy";
    // languageID is read at lookup time: changing it on a manager that is already awake switches
    // the next GetText without loading the table again.
    m.languageID = 1;
    EXPECT_EQ(LanguageManager::GetText(1), "Bonjour");
    EXPECT_TRUE(errors.empty());
    // Each case goes wrong in another way. French has only ids 0 and 1, so id 2 falls back to the
    // English "Bye". Language 7 is out of range, so the first column that has id 1 supplies
    // "Hello". Id 99 is in no column and gives an empty string. With -1 and -3 both numbers are
    // bad, and the error names the language.
    struct Case {
        int language, id;
        const char* text;
        const char* error;  // what the one error says
    } cases[] = {
        {1, 2, "Bye", "French has no text id 2; showing the English text"},
        {7, 1, "Hello", "languageID 7 is not one of its 2 languages"},
        {0, 99, "", "English has no text id 99; no language has it"},
        {-1, -3, "", "languageID -1"},
    };
    for (const Case& c : cases) {
        m.languageID = c.language;
        // Cleared before the first of the two lookups, so the count of one below shows that the
        // first call reports and the repeat stays silent while still returning the same text.
        errors.clear();
        EXPECT_EQ(LanguageManager::GetText(c.id), c.text) << c.language << "/" << c.id;
        EXPECT_EQ(LanguageManager::GetText(c.id), c.text);
        ASSERT_EQ(errors.size(), 1u) << "one error per language and id, however often asked";
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("content/text/T.txt"), std::string::npos) << errors[0];
    }
}

// Only the exact sequence "{0}" is replaced, so "{1}", "{ }" and an unclosed "{0" pass through
// unchanged. Inserted text is not searched again: putting "{0}" into "{0}" gives "{0}", where a
// loop that started over after each replacement would never end.
TEST_F(Localisation, FormatReplacesEveryPlaceholderLiterally) {
    struct Case {
        const char* format;
        const char* arg;
        const char* out;
    } cases[] = {
        {"WORLD {0}", "3", "WORLD 3"},     {"{0}-{0}", "x", "x-x"},  {"{1} { } {0", "3", "{1} { } {0"},
        {"", "3", ""},                     {"{0}", "{0}", "{0}"},   {"ワールド {0}", "12", "ワールド 12"},
    };
    for (const Case& c : cases) EXPECT_EQ(LanguageManager::Format(c.format, c.arg), c.out) << c.format;
}

// The variables are asked in the order LC_ALL, LC_MESSAGES, LANG, and the first that is not empty
// settles the matter even when it names no known language: "xx_YY" in LC_ALL gives no result
// although LANG says de_DE. The encoding and a modifier such as "@latn" do not matter, but for
// Chinese the region does: CN and SG mean simplified, TW and HK traditional.
TEST(LocaleLanguage, TheFirstSetVariableDecidesAndCOrUnknownKeepsTheSetting) {
    using L = SystemLanguage;
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        std::optional<L> language;
        const char* variable;
    } cases[] = {
        {"fr_FR.UTF-8", "de_DE", "ja_JP", L::French, "LC_ALL"},
        {"", "de_DE.UTF-8", "ja_JP", L::German, "LC_MESSAGES"},  // empty counts as unset
        {nullptr, nullptr, "ja_JP.UTF-8", L::Japanese, "LANG"},
        {nullptr, nullptr, "zh_CN.UTF-8", L::ChineseSimplified, "LANG"},
        {nullptr, nullptr, "zh_SG", L::ChineseSimplified, "LANG"},
        {nullptr, nullptr, "zh_TW.UTF-8", L::ChineseTraditional, "LANG"},
        {nullptr, nullptr, "zh_HK", L::ChineseTraditional, "LANG"},
        {"pt_BR.UTF-8", nullptr, nullptr, L::Portuguese, "LC_ALL"},
        {"ar_EG.UTF-8@latn", nullptr, nullptr, L::Arabic, "LC_ALL"},
        {"th_TH", nullptr, nullptr, L::Thai, "LC_ALL"},
        {"ko_KR.UTF-8", nullptr, nullptr, L::Korean, "LC_ALL"},
        {"tr_TR.UTF-8", nullptr, nullptr, L::Turkish, "LC_ALL"},
        {"C", "fr_FR.UTF-8", "fr_FR.UTF-8", std::nullopt, ""},  // "C" decides: no language
        {"POSIX", nullptr, "de_DE", std::nullopt, ""},
        {"C.UTF-8", nullptr, nullptr, std::nullopt, ""},
        {"xx_YY", nullptr, "de_DE", std::nullopt, ""},  // unknown decides too
        {nullptr, nullptr, nullptr, std::nullopt, ""},
        {"", "", "", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        std::map<std::string, const char*> env{{"LC_ALL", c.lcAll}, {"LC_MESSAGES", c.lcMessages}, {"LANG", c.lang}};
        // The lookup is passed in as a function, so the cases run on a map and leave the real
        // environment of the process alone. A null entry in the map stands for an unset variable,
        // as with getenv.
        auto got = engine::LanguageFromEnvironment([&](const char* name) { return env[name]; });
        // Null pointers are replaced by "-" because building a std::string from a null pointer is
        // undefined behaviour.
        std::string where = std::string(c.lcAll ? c.lcAll : "-") + "/" + (c.lcMessages ? c.lcMessages : "-") + "/" +
                            (c.lang ? c.lang : "-");
        // An assertion rather than an expectation, since the lines below dereference both
        // optionals and need them to agree on whether there is a value.
        ASSERT_EQ(got.has_value(), c.language.has_value()) << where;
        if (!got) continue;
        EXPECT_EQ(got->language, *c.language) << where;
        EXPECT_EQ(got->variable, c.variable) << where;
    }
}

// The option goes before the desktop's language, which counts only with useSystemLanguage, and
// languageID is what remains. With fr_FR and languageID 0 the French column is used and the source
// is "LC_ALL". With de_DE the table has no German column, so languageID 0 gives English and the
// source is "setting".
TEST_F(Localisation, TheDesktopLanguageOrTheOptionPicksTheColumnAndIsTracedOnce) {
    const std::string table = "Key,English,French,Japanese\na,Play,Jouer,\xE3\x83\x97\xE3\x83\xAC\xE3\x82\xA4";
    struct Case {
        const char* what;
        bool useSystemLanguage;
        const char* lcAll;
        const char* option;
        int languageID;
        const char* language;
        const char* source;
    } cases[] = {
        {"the setting alone", false, "fr_FR.UTF-8", "", 2, "Japanese", "setting"},
        {"the desktop's language", true, "fr_FR.UTF-8", "", 0, "French", "LC_ALL"},
        {"C keeps the setting", true, "C", "", 2, "Japanese", "setting"},
        {"a language the table lacks keeps the setting", true, "de_DE.UTF-8", "", 0, "English", "setting"},
        {"the option wins over both", true, "fr_FR.UTF-8", "Japanese", 0, "Japanese", "option"},
        {"the option works without the desktop setting", false, "C", "French", 0, "French", "option"},
    };
    for (const Case& c : cases) {
        // LC_ALL has a non-empty value in every case, so it decides before LC_MESSAGES and LANG
        // and the result does not depend on the locale of the machine running the test. The change
        // applies to the whole process and outlasts the loop.
        setenv("LC_ALL", c.lcAll, 1);
        e.app().languageOverride = c.option;
        // Each manager traces its choice when it wakes, so the entries of the previous case must
        // go before the next one is created.
        traced.clear();
        LanguageManager& m = Manager(table, [&](LanguageManager& m) {
            m.useSystemLanguage = c.useSystemLanguage;
            m.languageID = c.languageID;
        });
        EXPECT_EQ(m.languageInUse(), c.language) << c.what;
        ASSERT_EQ(traced.size(), 1u) << c.what;
        EXPECT_EQ(traced[0]["name"], "Language");
        EXPECT_EQ(traced[0]["language"], c.language) << c.what;
        EXPECT_EQ(traced[0]["source"], c.source) << c.what;
    }
    setenv("LC_ALL", "C", 1);
    // An option that names no language is reported as an error that quotes it in its command line
    // form. LC_ALL is set back to "C" first, so the desktop's language has no say here.
    e.app().languageOverride = "Klingon";
    errors.clear();
    Manager(table);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("--lang Klingon"), std::string::npos) << errors[0];
}

// One client serves the labels on its own object as well as those on a child, and both Label and
// WorldText. The labels are added after the client, which works because the texts are written
// during the first step and not when the client is created. With isReplaceUnderscores "Well_done"
// becomes two lines; without it the underscore stays.
TEST_F(Localisation, ALanguageClientWritesItsTextIntoItsLabelsBeforeTheFirstFrame) {
    Manager("Key,English\na,Well_done\nb,Plain");
    engine::GameObject& root = engine::GameObject::Create("Caption");
    auto& client = root.AddComponent<Vorrel::LanguageClient>();
    client.id = 1;
    client.isReplaceUnderscores = true;
    engine::GameObject& child = engine::GameObject::Create("Text", &root.transform());
    engine::Label& label = child.AddComponent<engine::Label>();
    engine::WorldText& world = child.AddComponent<engine::WorldText>();
    engine::GameObject& other = engine::GameObject::Create("Other");
    auto& plain = other.AddComponent<Vorrel::LanguageClient>();
    plain.id = 1;
    engine::Label& plainLabel = other.AddComponent<engine::Label>();
    EXPECT_EQ(label.text, "") << "nothing is written on creation";
    e.StepHeadless();
    EXPECT_EQ(label.text, "Well\ndone");
    EXPECT_EQ(world.text, "Well\ndone");
    EXPECT_EQ(plainLabel.text, "Well_done");
    EXPECT_TRUE(errors.empty());
}

// --check-content on a tiny content folder: a scene with a manager and a label, and a table that
// breaks every rule once.
TEST(LanguageCheckTest, ReportsMissingAndEmptyIdsUnbalancedPlaceholdersAndAHeaderWithoutLanguages) {
    OneSceneContent content;
    content.Scene(R"(
        {"id": 1, "name": "Texts", "components": [{"type": "LanguageManager", "localizationText": "text/T.tsv",
                                                   "columnSeparator": 9}]},
        {"id": 2, "name": "Prompt", "components": [{"type": "Label"}, {"type": "LanguageClient", "textId": 2}]})");
    // Rows 0..76 (the highest id code reads): English has everything; French lacks id 2's cell
    // text, breaks id 3 and id 74.
    std::string table = "Key\tEnglish\tFrench\n";
    for (int i = 1; i <= 76; ++i) {
        std::string fr = i == 2 ? "" : i == 3 ? "Monde {0" : i == 74 ? "MONDE" : "fr" + std::to_string(i);
        // The tab before the French cell is written even when the cell is empty, so id 2 is an
        // empty text and not a missing cell, and the later French ids do not shift.
        table += "k\t" + (i == 74 ? std::string("WORLD {0}") : "en" + std::to_string(i)) + "\t" + fr + "\n";
    }
    content.Table(table);
    auto check = [&](engine::ContentErrors& errors) { return content.Run(Vorrel::LanguageCheck::Run, errors); };
    engine::ContentErrors errors;
    EXPECT_FALSE(check(errors));
    // The lines are compared in the order they are reported, which is not the order of the table:
    // the empty text and the missing world number come before the unbalanced placeholder.
    const std::vector<std::string> expected = {
        "content/text/T.tsv:3:1: French text id 2 is empty, and the label \"Prompt\" shows it",
        "content/text/T.tsv:75:1: French text id 74 needs \"{0}\" for the world number",
        "content/text/T.tsv:4:1: French text id 3 has an unbalanced \"{0}\": \"Monde {0\"",
    };
    EXPECT_EQ(errors.lines(), expected);

    // Without a language there is no column to check, so the header is the single error and no
    // missing ids are listed after it.
    content.Table("Key\tValue\n");
    engine::ContentErrors none;
    EXPECT_FALSE(check(none));
    ASSERT_EQ(none.size(), 1u);
    EXPECT_NE(none.lines()[0].find("content/text/T.tsv:1:1: the header names no language"), std::string::npos)
        << none.lines()[0];
}

// A word too wide for its label even at the smallest size is shown smaller, traced with its size
// and lines, and logged once per text, language and label however often it is shown.
TEST_F(Localisation, AWordTooWideForItsLabelIsShrunkAndWarnedOnce) {
    Manager("Key,German\na,Donaudampfschifffahrtsgesellschaft\nb,OK");
    std::vector<std::string> warnings;
    e.log().AddListener([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Warning) warnings.emplace_back(text);
    });
    // This must come after Manager, which wrote its table to the temporary directory and read it
    // from there. From here on assets are loaded from the source tree, so that the text is
    // measured with real fonts.
    e.Module<engine::AssetCache>().SetRoot(TUNNIX_SOURCE_DIR "/content");  // the shipped fonts
    auto label = [](const char* name) -> engine::Label& {
        engine::GameObject& go = engine::GameObject::Create(name);
        go.AddComponent<engine::RectTransform>().SetSizeDelta({300, 100});
        engine::Label& l = go.AddComponent<engine::Label>();
        l.maxSize = 60;
        l.minSize = 40;
        return l;
    };
    engine::Label& title = label("Title");
    engine::Label& other = label("Other");
    // Drops the entry the manager made for its language, so the five entries counted below are
    // exactly the five calls of Show.
    traced.clear();
    for (int i = 0; i < 3; ++i) Vorrel::LabelText::Show(title, LanguageManager::GetText(1), 1);
    Vorrel::LabelText::Show(other, LanguageManager::GetText(1), 1);
    Vorrel::LabelText::Show(other, LanguageManager::GetText(2), 2);
    // Three calls for Title and one for Other with text 1 give two warnings, one per label; text 2
    // fits and gives none. The trace is not thinned out like this: it has an entry for every call.
    ASSERT_EQ(warnings.size(), 2u);
    for (const std::string& w : warnings) {
        EXPECT_NE(w.find("text id 1"), std::string::npos) << w;
        EXPECT_NE(w.find("German"), std::string::npos) << w;
    }
    EXPECT_NE(warnings[0].find("\"Title\""), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("\"Other\""), std::string::npos) << warnings[1];
    ASSERT_EQ(traced.size(), 5u);
    // minSize does not stop the shrinking for a word that cannot be wrapped. It goes below 40 and
    // stays on one line, whereas the short "OK" keeps the full maxSize of 60.
    EXPECT_LT(traced[0]["size"].get<double>(), 40.0);
    EXPECT_EQ(traced[0]["lines"], nlohmann::json::array({"Donaudampfschifffahrtsgesellschaft"}));
    EXPECT_EQ(traced[4]["size"].get<double>(), 60.0);
    EXPECT_EQ(title.layoutBuilds(), 1) << "the same text and box are laid out once";
}

// Separators that cannot split the table are refused where they are set: a code past 255 once
// became another character (265 is a tab) and equal separators left only "no language".
TEST_F(Localisation, SeparatorsOutsideOneToTwoFiftyFiveOrEqualAreRefused) {
    struct Case {
        int row, column;
        const char* problem;  // "" when the table is read
    } cases[] = {
        {10, 9, ""},
        {10, 265, "columnSeparator 265 is not a character code from 1 to 255"},
        {0, 9, "rowSeparator 0 is not a character code from 1 to 255"},
        {-1, 9, "rowSeparator -1 is not a character code from 1 to 255"},
        {10, 10, "rowSeparator and columnSeparator are both 10"},
    };
    for (const Case& c : cases) {
        // rfind with position 0 looks for a match at the very start only, so 0 means that the
        // message begins with the expected text.
        EXPECT_EQ(LanguageManager::SeparatorProblem(c.row, c.column).rfind(c.problem, 0), 0u) << c.row << "," << c.column;
        // Errors of the previous case would otherwise still be at the front, and errors[0] below
        // would be the wrong message.
        errors.clear();
        LanguageManager& m = Manager("Key\tEnglish\nk\tHello", [&](LanguageManager& m) {
            m.rowSeparator = c.row;
            m.columnSeparator = c.column;
        });
        if (*c.problem) {
            // A refused pair of separators leaves the manager without languages; nothing is read
            // with a substitute character.
            EXPECT_TRUE(m.languagesSupported.empty()) << c.column;
            ASSERT_FALSE(errors.empty());
            EXPECT_NE(errors[0].find(c.problem), std::string::npos) << errors[0];
        } else {
            EXPECT_EQ(Languages(m), std::vector<SystemLanguage>{SystemLanguage::English});
        }
    }
}

TEST_F(Localisation, ATextThatIsNotUtf8IsWarnedOfOnceWithItsLineAndColumn) {
    std::vector<std::string> warnings;
    e.log().AddListener([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Warning) warnings.emplace_back(text);
    });
    Manager(std::string("Key,English\nk,Caf\xC3\xA9\nk,A\xFF\xFE\nk,B") + std::string(1, '\0') + "\n");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("content/text/T.txt:3:4: text id 2 holds the byte 0xFF, which is not UTF-8"), std::string::npos)
        << warnings[0];
}

TEST(LanguageCheckTest, EveryCellWithANulOrABrokenSequenceIsReportedByLineAndColumn) {
    OneSceneContent content;
    auto scene = [&](int column) {
        content.Scene(R"({"id": 1, "name": "Texts", "components": [{"type": "LanguageManager",
            "localizationText": "text/T.tsv", "columnSeparator": )" + std::to_string(column) + "}]}");
    };
    // Runs the check on the scene and table currently in content and keeps the messages about
    // bytes and separators. The check fails each time, so the expectation sits in here.
    auto check = [&] {
        engine::ContentErrors errors;
        EXPECT_FALSE(content.Run(Vorrel::LanguageCheck::Run, errors));
        std::vector<std::string> bytes;  // the table is short of ids too: those lines are another test's
        for (const std::string& l : errors.lines())
            if (l.find(" holds ") != std::string::npos || l.find("cannot split") != std::string::npos) bytes.push_back(l);
        return bytes;
    };
    scene(9);
    // \xE2\x82 is a cut-short euro sign; the key column is no language.
    content.Table(std::string("Key\tEnglish\tFrench\nk\t\xC3\xA9t\xC3\xA9 ok\t\xE2\x82\nk") + std::string(1, '\0') +
                                "\tA" + std::string(1, '\0') + "B\tfine\n");
    EXPECT_EQ(check(), (std::vector<std::string>{
                           "content/text/T.tsv:2:10: French text id 1 holds the byte 0xE2, which is not UTF-8; write the table as UTF-8 text",
                           "content/text/T.tsv:3:2: cell 1 of row 2 holds a NUL byte; write the table as UTF-8 text",
                           "content/text/T.tsv:3:5: English text id 2 holds a NUL byte; write the table as UTF-8 text"}));
    // The table stays as it was. With a separator that is refused it is never split, so the byte
    // messages disappear and one message about the separator is left.
    scene(265);
    EXPECT_EQ(check(), (std::vector<std::string>{"content/text/T.tsv: cannot split the localisation table: columnSeparator 265 "
                                                 "is not a character code from 1 to 255"}));
}

// --check-content lays every text out in every label that shows it: a word too wide for the label
// at its smallest size, and a text too long for it, fail naming scene, label, language and id.
TEST(TextFitCheckTest, ATextTooLongForItsLabelFailsNamingSceneLabelLanguageAndId) {
    OneSceneContent content;
    content.Scene(R"(
        {"id": 1, "name": "Texts", "components": [{"type": "LanguageManager", "localizationText": "text/T.tsv",
                                                   "columnSeparator": 9}]},
        {"id": 2, "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"id": 3, "name": "Title", "components": [
            {"type": "RectTransform", "sizeDelta": [300, 100]},
            {"type": "Label", "maxSize": 60, "minSize": 40},
            {"type": "LanguageClient", "textId": 1}]}]})");
    // The texts fail in different ways: the German one is a single word that cannot be wrapped,
    // while the French one can be wrapped between its words but needs more room than the label
    // has. "DONE" is the control that must not be reported.
    content.Table("Key\tEnglish\tGerman\tFrench\n"
                  "k\tDONE\tDONAUDAMPFSCHIFFFAHRT\tun deux trois quatre cinq six sept huit neuf dix\n");
    engine::ContentErrors errors;
    EXPECT_FALSE(content.Run(Vorrel::TextFitCheck::Run, errors));
    ASSERT_EQ(errors.size(), 4u) << errors.Text();  // two languages at two canvases
    struct Expect {
        const char* language;
        const char* problem;
    } expected[] = {{"German", "a word wider than the label"}, {"German", "a word wider than the label"},
                    {"French", "does not fit the label"}, {"French", "does not fit the label"}};
    // Errors come language by language and, within a language, canvas by canvas, so even indexes
    // belong to 1080x1920 and odd ones to 1080x2400.
    for (size_t i = 0; i < 4; ++i) {
        const std::string& line = errors.lines()[i];
        for (const char* part : {"content/scenes/Only.json", "scene Only", "label \"Canvas/Title\"", "text id 1",
                                 expected[i].language, expected[i].problem})
            EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;
        EXPECT_NE(line.find(i % 2 ? "1080x2400" : "1080x1920"), std::string::npos) << line;
    }
    EXPECT_EQ(errors.Text().find("English"), std::string::npos) << "a text that fits is no error";
}

// The start screen's hint is written by code, not by a LanguageClient: each tutorial's hint is
// laid out in the hint's label like every other text, and one that overflows fails the same way.
TEST(TextFitCheckTest, EachTutorialsHintIsLaidOutInTheStartScreensHintLabel) {
    OneSceneContent content;
    // hintText refers to object 4, which has a Label but no LanguageClient. The check can reach
    // this label only through the StartScreen component.
    content.Scene(R"(
        {"id": 1, "name": "Texts", "components": [{"type": "LanguageManager", "localizationText": "text/T.tsv",
                                                   "columnSeparator": 9}]},
        {"id": 2, "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"id": 3, "name": "Start", "components": [{"type": "StartScreen", "hintText": 4}]},
          {"id": 4, "name": "Tagline", "components": [
            {"type": "RectTransform", "sizeDelta": [300, 100]},
            {"type": "Label", "maxSize": 60, "minSize": 40}]}]})");
    using Vorrel::TextIds;
    for (int hint : {TextIds::HintSlide, TextIds::HintHold, TextIds::HintSwerve}) {
        SCOPED_TRACE(hint);
        std::string table = "Key\tEnglish\tGerman\n";
        // Fills the ids from 1 to HintSwerve with short texts and makes one German hint too long,
        // so the errors must come from that hint alone. HintSwerve has to be the highest of the
        // three hint ids; a higher one would get no row in this table.
        for (int id = 1; id <= TextIds::HintSwerve; ++id)
            table += std::string("k\tGO\t") + (id == hint ? "eins zwei drei vier fuenf sechs sieben acht neun" : "LOS") + "\n";
        content.Table(table);
        engine::ContentErrors errors;
        EXPECT_FALSE(content.Run(Vorrel::TextFitCheck::Run, errors));
        ASSERT_EQ(errors.size(), 2u) << errors.Text();  // one language at two canvases
        for (const std::string& line : errors.lines())
            for (const std::string& part : {std::string("content/scenes/Only.json: scene Only, label \"Canvas/Tagline\""),
                                           ", German, text id " + std::to_string(hint) + " \"eins zwei",
                                           std::string("does not fit the label")})
                EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;
    }
}
