#pragma once
// TextFitCheck: the part of `--check-content` that lays every text out where it is shown. For
// every label of the build list's scenes that shows a text of the localisation table (a
// LanguageClient's label, the end screen's title and button, the start screen's hint for each
// kind of tutorial, the progress bar's world label),
// every language of the table, and the 1080 x 1920 and 1080 x 2400 canvases, the text is laid
// out as the label would lay it out (best fit between its minSize and maxSize). It fails where a
// text would overflow its box even at the smallest size, or where a word is wider than the box
// at the smallest size (shown as is, it would have to break inside the word), naming the scene,
// the label, the language and the text id.

#include "engine/content/ContentErrors.h"
#include "ui/TextSources.h"

namespace Vorrel {

class TextFitCheck {
public:
    /// The canvases every text is laid out at, in pixels.
    static constexpr int kScreens[][2] = {{1080, 1920}, {1080, 2400}};

    /// True when every text fits; problems go to `errors`.
    [[nodiscard]] static bool Run(const TextSources& sources, engine::ContentErrors& errors);
};

}  // namespace Vorrel
