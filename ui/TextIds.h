#pragma once
// TextIds: the one place screens get their texts from, by text id (a row of the localisation
// table). Text(id) is the seam the localisation table plugs into; until then it answers with the
// game's English texts. Code and content name texts by these ids only, never by their wording.

#include <string>
#include <string_view>

namespace Vorrel {

class TextIds {
public:
    // Text ids used by code. Content names further ids through TextIdLabel.
    static constexpr int TapToPlay = 1;
    static constexpr int EndCaptionVictory = 15;
    static constexpr int EndCaptionDefeat = 19;
    static constexpr int EndTitleVictory = 53;
    static constexpr int EndTitleDefeat = 54;
    /// A format with the placeholder "{0}" for the world number.
    static constexpr int WorldLabel = 74;

    /// The text with id `id` in the language in use. An unknown id is a content error: it is
    /// logged (naming the id) and the text is empty.
    static std::string Text(int id);
    /// `format` with every "{0}" replaced by `arg0`.
    static std::string Format(std::string_view format, std::string_view arg0);
};

}  // namespace Vorrel
