/*
 * Lays out a label's text and emits one quad per glyph. Populate and layout() both go through
 * LayoutFor, which resolves the font, works out the style and rebuilds the stored layout only if
 * one of its inputs differs from the last build. Colour and outline are not among those inputs:
 * they are read at each draw, so changing them costs no new layout.
 */
#include "engine/ui/Label.h"

#include "engine/base/EnumTable.h"
#include "engine/base/Utf8.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

const EnumTable& EnumNames(TextAlign) {
    static const EnumTable t{"TextAlign", {{"Left", 0}, {"Center", 1}, {"Right", 2}}};
    return t;
}
const EnumTable& EnumNames(TextVerticalAlign) {
    static const EnumTable t{"TextVerticalAlign", {{"Top", 0}, {"Middle", 1}, {"Bottom", 2}}};
    return t;
}

namespace {
// Decides whether a stored layout can be reused. A style field that Style() varies but this test
// misses would leave the old layout on screen.
bool SameStyle(const TextStyle& a, const TextStyle& b) {
    return a.size == b.size && a.align == b.align && a.verticalAlign == b.verticalAlign && a.wrap == b.wrap &&
           a.lineSpacing == b.lineSpacing && a.fit == b.fit && a.minSize == b.minSize;
}
}  // namespace

// The layout, its build inputs and the build count are not copied, so the copy starts unbuilt and
// counts from 0.
Label::Label(const Label& other)
    : Graphic(other), text(other.text), font(other.font), maxSize(other.maxSize), minSize(other.minSize), alignment(other.alignment),
      verticalAlignment(other.verticalAlignment), wrap(other.wrap), lineSpacing(other.lineSpacing),
      outlineWidth(other.outlineWidth), outlineColor(other.outlineColor) {}

Font& Label::ResolveFont() {
    // The pointer is tested as well as the path, because an empty path is a valid choice (the
    // default font) and equals the initial stored path.
    if (builtFont_ && builtFontPath_ == font.path) return *builtFont_;
    builtFontPath_ = font.path;
    builtFont_ = &Engine::Instance->Module<FontLibrary>().Get(font.path);
    // The layout's glyphs came from the previous font, so it must not be reused even if text,
    // style and rect all match.
    built_ = false;
    return *builtFont_;
}

TextStyle Label::Style(bool mirrored) const {
    TextAlign align = alignment;
    // Center has no opposite side and stays as it is.
    if (mirrored && align != TextAlign::Center) align = align == TextAlign::Left ? TextAlign::Right : TextAlign::Left;
    return TextStyle{maxSize, align, verticalAlignment, wrap, lineSpacing, true, minSize};
}

const TextLayout& Label::LayoutFor(const Rect& rect, bool mirrored) {
    // Has to run before the test of built_, which it clears when the font path has changed.
    Font& f = ResolveFont();
    const TextStyle style = Style(mirrored);
    if (built_ && builtText_ == text && SameStyle(style, builtStyle_) && builtRect_ == rect) return layout_;
    // A label shows at most kMaxTextBytes of its text (the content check reports longer ones).
    layout_.Build(Utf8Prefix(text, TextLayout::kMaxTextBytes), style, f, rect.min, rect.size());
    ++layoutBuilds_;
    builtText_ = text;  // assignment reuses the string's memory
    builtStyle_ = style;
    builtRect_ = rect;
    built_ = true;
    return layout_;
}

const TextLayout& Label::layout() {
    const RectTransform* rt = GetComponent<RectTransform>();
    return LayoutFor(rt ? rt->rect() : Rect{}, rt && rt->mirrored());
}

void Label::Populate(UiDrawList& list, const UiDrawState& state) {
    if (text.empty() || maxSize <= 0.0f) return;
    const TextLayout& l = LayoutFor(state.rect, state.mirrored);
    // LayoutFor has just resolved the font, so the pointer is set here.
    Font& f = *builtFont_;
    UiQuad q;
    // Outline and field spread in atlas pixels, which is what the shader measures in.
    float perUnit = float(Font::kFieldPixels) / std::max(l.fittedSize(), 1e-3f);
    // The same outline in canvas units takes more atlas pixels at a smaller fitted size: half the
    // size, twice the pixels. The upper limit stays one pixel inside the field's spread.
    float outline = std::clamp(outlineWidth * perUnit, 0.0f, float(Font::kFieldSpread) - 1.0f);
    q.params = {float(int(UiDrawMode::Text)), outline, float(Font::kFieldSpread), 0.0f};
    // Missing-font boxes are magenta but keep the label's alpha and the tint's alpha, so they fade
    // with their group.
    q.color = f.isPlaceholder() ? glm::vec4(1.0f, 0.0f, 1.0f, color.a) * glm::vec4(1, 1, 1, state.tint.a)
                                : color * state.tint;
    // The outline takes only the tint's alpha; a control's state colour does not recolour it.
    q.color2 = outlineColor * glm::vec4(1.0f, 1.0f, 1.0f, state.tint.a);
    for (const PlacedGlyph& g : l.glyphs()) {
        const glm::vec2 corners[4] = {g.min, {g.max.x, g.min.y}, g.max, {g.min.x, g.max.y}};
        for (int i = 0; i < 4; ++i) {
            q.corners[i] = glm::vec2(state.canvasFromLocal * glm::vec4(corners[i], 0.0f, 1.0f));
            q.local[i] = corners[i];
        }
        // uvMin.y belongs to the glyph's top edge.
        q.uv[0] = {g.uvMin.x, g.uvMax.y};
        q.uv[1] = {g.uvMax.x, g.uvMax.y};
        q.uv[2] = {g.uvMax.x, g.uvMin.y};
        q.uv[3] = {g.uvMin.x, g.uvMin.y};
        // Glyphs of one label can lie on different atlas pages, so each quad names its own.
        list.Add(UiTexture{UiTextureKind::Glyphs, g.page}, q);
    }
}

}  // namespace engine
