// The windowed run's content-error screen: it names every error (up to a limit) over everything
// else, and is traced.

#include "app/ContentErrorScreen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"

#include <gtest/gtest.h>

TEST(ContentErrorScreen, NamesTheErrorsAndCountsThoseItCannotShow) {
    // The input has no newline at its end, yet the expected text has one before the blank line:
    // Text ends the last error itself.
    EXPECT_EQ(ContentErrorScreen::Text("content/scenes/Gameplay.json:3:1: malformed JSON: expected a value"),
              "The game cannot start: its content has errors.\n\n"
              "content/scenes/Gameplay.json:3:1: malformed JSON: expected a value\n"
              "\nMend the files (tunnix --check-content lists every error) and start the game again.");
    std::string many;
    // Three errors past the limit. The literals below hold only while kMaxLines is 12: 15 errors
    // go in, 12 are shown and 3 counted. The newline after the 15th must not count as a further
    // error.
    for (int i = 1; i <= ContentErrorScreen::kMaxLines + 3; ++i) many += "content/x.json:" + std::to_string(i) + ":1: bad\n";
    const std::string text = ContentErrorScreen::Text(many);
    EXPECT_NE(text.find("content/x.json:12:1: bad\n... and 3 more\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("content/x.json:13:1"), std::string::npos) << text;
}

TEST(ContentErrorScreen, ShowsOverEverythingAndIsTraced) {
    engine::Engine e;
    std::vector<nlohmann::json> trace;
    // Set before Show so that its line is caught; nothing is filtered by kind, so the count below
    // covers every line traced from here on.
    e.trace().listener = [&](const nlohmann::json& l) { trace.push_back(l); };
    engine::GameObject& game = engine::GameObject::Create("Game UI");
    game.AddComponent<engine::Canvas>().sortOrder = 100;
    engine::GameObject& screen = ContentErrorScreen::Show(e, "content/scenes/UI.json:7:9: broken");
    EXPECT_GT(screen.GetComponent<engine::Canvas>()->sortOrder, 100) << "drawn over the game's canvases";
    const auto* label = screen.GetComponentInChildren<engine::Label>();
    ASSERT_NE(label, nullptr);
    EXPECT_NE(label->text.find("content/scenes/UI.json:7:9: broken"), std::string::npos);
    // Exactly one line, and a fatal check, since trace[0] is read next.
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(trace[0]["kind"], "screen");
    EXPECT_EQ(trace[0]["name"], "ContentError");
    EXPECT_EQ(trace[0]["shown"], true);
}
