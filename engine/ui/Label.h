#pragma once
// Label: a UI text label. Text is laid out in the element's rect (wrapping, alignment) with a
// font of the FontLibrary, and drawn from the font's distance-field atlas, which also gives the
// optional outline. The layout is redone only when the text, the style or the rect changes,
// never per frame. A font file that cannot be opened gives way to the fallback faces
// (magenta boxes only when none opens).
//
// Size: the label takes the largest size from `minSize` to `maxSize` at which its text fits the
// rect, and never breaks a word (TextLayout's best fit): a word too wide at `minSize` is shrunk
// further (layout().shrankWord()). `minSize` 0 (or above `maxSize`) fits at `maxSize` only,
// shrinking just for a word that would not fit. In a mirrored (right-to-left) layout left and
// right alignment swap.

#include "engine/content/AssetPath.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

class FieldTable;
class Font;
struct EnumTable;

const EnumTable& EnumNames(TextAlign);
const EnumTable& EnumNames(TextVerticalAlign);

class Label final : public Graphic {
public:
    std::string text;
    /// Content path of a TrueType font ("fonts/DejaVuSans-Bold.ttf"); empty: the default font.
    AssetPath font;
    /// The largest em size, in canvas units (content field `maxSize`).
    float maxSize = 60.0f;
    /// The smallest size best fit may choose; 0: maxSize (see above).
    float minSize = 0.0f;
    TextAlign alignment = TextAlign::Center;
    TextVerticalAlign verticalAlignment = TextVerticalAlign::Middle;
    bool wrap = true;
    float lineSpacing = 1.0f;
    /// Outline thickness in canvas units (0: none); limited to about a tenth of the font size.
    float outlineWidth = 0.0f;
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};

    Label() = default;
    Label(const Label& other);

    /// The layout for the current text and rect (rebuilt when stale); fittedSize() is the size
    /// the text is drawn at.
    const TextLayout& layout();
    /// Layouts built so far (a layout per change, not per frame).
    int layoutBuilds() const { return layoutBuilds_; }
    /// The layout style the label lays its text out with (best fit from minSize to maxSize);
    /// left and right swap when `mirrored`.
    TextStyle Style(bool mirrored) const;

    void Populate(UiDrawList& list, const UiDrawState& state) override;
    static const FieldTable& Fields();

private:
    Font& ResolveFont();
    const TextLayout& LayoutFor(const Rect& rect, bool mirrored);

    TextLayout layout_;
    // What layout_ was built from.
    std::string builtText_;
    std::string builtFontPath_;
    Font* builtFont_ = nullptr;
    TextStyle builtStyle_;
    Rect builtRect_;
    bool built_ = false;
    int layoutBuilds_ = 0;
};

}  // namespace engine
