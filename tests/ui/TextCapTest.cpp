// What one table cell and one label may hold: the game shows at most TextLayout::kMaxTextBytes
// of a text, cut between characters, and the content check names every longer cell by line and
// column and every longer label by its object.

#include "app/GameSetup.h"
#include "engine/base/Utf8.h"
#include "engine/content/AssetCache.h"
#include "engine/content/ContentRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/text/TextLayout.h"
#include "support/TempDir.h"
#include "ui/OneSceneContent.h"
#include "ui/LanguageCheck.h"
#include "ui/LanguageManager.h"

#include <gtest/gtest.h>

using Vorrel::LanguageManager;

namespace {

constexpr size_t kCap = engine::TextLayout::kMaxTextBytes;

}  // namespace

TEST(TextCap, APrefixNeverCutsACharacterInTwo) {
    const std::string e = "\xC3\xA9";  // é, two bytes
    struct Case {
        std::string text;
        size_t max;
        size_t kept;
    } cases[] = {
        {"abc", 5, 3},            // shorter: whole
        {"abcdef", 4, 4},         // ASCII: exactly the cap
        {"ab" + e + "cd", 3, 2},  // the cap falls inside é: it goes
        {"ab" + e + "cd", 4, 4},  // the cap falls after é: it stays
        {"\xE2\x82\xAC", 2, 0},   // a euro sign past the cap: nothing
    };
    for (const Case& c : cases) EXPECT_EQ(engine::Utf8Prefix(c.text, c.max).size(), c.kept) << c.text << " " << c.max;
}

TEST(TextCap, TheGameCutsALongCellBetweenCharacters) {
    std::string text = "a";
    while (text.size() < kCap + 100) text += "\xC3\xA9";  // é from byte 1 on: the cap falls inside one
    const auto languages = LanguageManager::Parse("Key\tEnglish\nk\t" + text + "\nk\tshort\n", '\n', '\t');
    ASSERT_EQ(languages.size(), 1u);
    const std::string& cut = languages[0].texts.at(1);
    EXPECT_LE(cut.size(), kCap);
    EXPECT_GE(cut.size(), kCap - 1);
    EXPECT_EQ(cut, text.substr(0, cut.size()));
    EXPECT_EQ(cut.size() % 2, 1u) << "no half character at the end (\"a\", then two bytes a character)";
    EXPECT_EQ(languages[0].texts.at(2), "short");
}

TEST(TextCap, TheCheckNamesEveryCellAndLabelPastTheCap) {
    OneSceneContent content;
    content.Scene(R"(
        {"id": 1, "name": "Texts", "components": [{"type": "LanguageManager", "localizationText": "text/T.tsv",
                                                   "columnSeparator": 9}]},
        {"id": 2, "name": "Wall", "components": [{"type": "Label", "text": ")" + std::string(kCap + 1, 'w') + R"("}]},
        {"id": 3, "name": "Fine", "components": [{"type": "Label", "text": ")" + std::string(kCap, 'f') + R"("}]})");
    content.Table("Key\tEnglish\tFrench\nk\t" + std::string(kCap, 'e') + "\t" + std::string(3u << 20, 'f') +
                                "\nk\t" + std::string(kCap + 1, 'e') + "\tok\nk\t\xC3\xA9\t" + std::string(kCap + 1, 'f') + "\n");
    engine::ContentErrors errors;
    EXPECT_FALSE(content.Run(Vorrel::LanguageCheck::Run, errors));
    std::vector<std::string> caps;
    const std::string most = "at most " + std::to_string(kCap);
    for (const std::string& l : errors.lines())
        if (l.find(most) != std::string::npos) caps.push_back(l);
    EXPECT_EQ(caps, (std::vector<std::string>{
                        "content/scenes/Only.json: object \"Wall\" component \"Label\" field \"text\": the text holds " +
                            std::to_string(kCap + 1) + " bytes; a label shows " + most,
                        // The French cell starts after "k", a tab, the English cell and a tab.
                        "content/text/T.tsv:2:" + std::to_string(kCap + 4) + ": cell 3 of row 1 holds 3145728 bytes; a cell holds " +
                            most + " (a label shows no more)",
                        "content/text/T.tsv:3:3: cell 2 of row 2 holds " + std::to_string(kCap + 1) + " bytes; a cell holds " +
                            most + " (a label shows no more)",
                        // Columns count characters, as for every other place in a table: the é is one.
                        "content/text/T.tsv:4:5: cell 3 of row 3 holds " + std::to_string(kCap + 1) + " bytes; a cell holds " +
                            most + " (a label shows no more)"}));
}
