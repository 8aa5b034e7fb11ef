#pragma once
// TextIds: the text ids (rows of the localisation table) that code reads, by name. Code and
// content name texts by these ids only, never by their wording; the texts themselves come from
// LanguageManager, in the language in use.

#include "core/GameSettings.h"

#include <string>
#include <string_view>

namespace Vorrel {

class TextIds {
public:
    // Text ids used by code. Content names further ids through LanguageClient.
    static constexpr int TapToPlay = 1;
    static constexpr int EndCaptionVictory = 15;
    static constexpr int EndCaptionDefeat = 19;
    static constexpr int EndTitleVictory = 53;
    static constexpr int EndTitleDefeat = 54;
    /// A format with the placeholder "{0}" for the world number.
    static constexpr int WorldLabel = 74;
    /// The start screen's hint under the title, one per kind of tutorial.
    static constexpr int HintSlide = 5;
    static constexpr int HintHold = 75;
    static constexpr int HintSwerve = 76;

    /// The ids that code reads (the start prompt is a LanguageClient of the layout).
    static constexpr int kReadByCode[] = {EndCaptionVictory, EndCaptionDefeat, EndTitleVictory, EndTitleDefeat,
                                          WorldLabel, HintSlide, HintHold, HintSwerve};

    /// The hint that goes with tutorial `tuto` (the maze's for None and the stick).
    static int HintFor(eTutoOnScreen tuto);

    /// LanguageManager::GetText(id), copied.
    static std::string Text(int id);
    /// LanguageManager::Format: every "{0}" replaced by `arg0`.
    static std::string Format(std::string_view format, std::string_view arg0);
};

}  // namespace Vorrel
