/*
 * Turns one image into a single quad for the UI draw list. Populate picks the draw mode and shape
 * parameters, places the four corners in canvas units, then adds colour and fill. With a sprite
 * set, its path is resolved through ResolveSprite, which keeps the last library entry between
 * frames; without one, the shape fields decide. The cut of a partial fill is not made here: the
 * quad keeps its full corners and carries the fill settings as numbers.
 */
#include "engine/ui/Image.h"

#include "engine/base/EnumTable.h"
#include "engine/scene/Engine.h"
#include "engine/ui/SpriteLibrary.h"

#include <algorithm>
#include <cmath>

namespace engine {

// These numbers repeat the declaration order of the enum, so a reordered enumerator needs its
// table entry changed too.
const EnumTable& EnumNames(ImageShape) {
    static const EnumTable t{"ImageShape", {{"Rectangle", 0}, {"RoundedRectangle", 1}, {"Ellipse", 2}, {"Ring", 3}}};
    return t;
}
const EnumTable& EnumNames(FillMethod) {
    static const EnumTable t{"FillMethod", {{"None", 0}, {"Horizontal", 1}, {"Vertical", 2}, {"Radial", 3}}};
    return t;
}
const EnumTable& EnumNames(FillOrigin) {
    static const EnumTable t{"FillOrigin", {{"Left", 0}, {"Right", 1}, {"Bottom", 2}, {"Top", 3}}};
    return t;
}

// The cached sprite pointer and path are left at their defaults, so the copy's first draw with a
// sprite does its own lookup.
Image::Image(const Image& other)
    : Graphic(other), sprite(other.sprite), shape(other.shape), cornerRadius(other.cornerRadius),
      ringWidth(other.ringWidth), preserveAspect(other.preserveAspect), fillMethod(other.fillMethod),
      fillOrigin(other.fillOrigin), fillClockwise(other.fillClockwise), fillAmount_(other.fillAmount_) {}

const Sprite* Image::ResolveSprite() {
    // Looked up again only when the path changes, so a frame's draw allocates nothing.
    if (!resolved_ || resolvedPath_ != sprite.path) {
        // The null test matters on first use, when the stored path is still empty and a comparison
        // of paths alone could match.
        resolved_ = &Engine::Instance->Module<SpriteLibrary>().Get(sprite.path);
        resolvedPath_ = sprite.path;
    }
    return resolved_;
}

// NaN is tested first because std::clamp would hand it back unchanged.
void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

void Image::Populate(UiDrawList& list, const UiDrawState& state) {
    // An amount of 0 draws nothing only when a fill is in use; with None the amount is ignored.
    if (fillMethod != FillMethod::None && fillAmount_ <= 0.0f) return;
    Rect r = state.rect;
    UiTexture texture;
    UiQuad q;
    glm::vec2 half = r.size() * 0.5f;
    q.params = {float(int(UiDrawMode::Texture)), half.x, half.y, 0.0f};
    if (!sprite.empty()) {
        const Sprite& s = *ResolveSprite();
        texture = {UiTextureKind::Sprite, &s};
        if (preserveAspect && s.width > 0 && s.height > 0 && r.width() > 0 && r.height() > 0) {
            float aspect = float(s.width) / float(s.height);
            // The side that runs out first sets the size: a square sprite in a 200 x 100 rect gets
            // 100 x 100, limited by height, and in a 100 x 200 rect also 100 x 100, limited by
            // width.
            glm::vec2 size = r.width() / r.height() > aspect ? glm::vec2(r.height() * aspect, r.height())
                                                             : glm::vec2(r.width(), r.width() / aspect);
            glm::vec2 c = r.center();
            r = {c - size * 0.5f, c + size * 0.5f};
            half = size * 0.5f;
            // The half size was stored before the rect shrank, so it has to be written again.
            q.params.y = half.x, q.params.z = half.y;
        }
    } else if (shape == ImageShape::RoundedRectangle) {
        q.params.x = float(int(UiDrawMode::RoundedRect));
        // A radius cannot exceed the shorter half side: 24 in a 100 x 40 rect becomes 20.
        q.params.w = std::clamp(cornerRadius, 0.0f, std::min(half.x, half.y));
    } else if (shape == ImageShape::Ellipse || shape == ImageShape::Ring) {
        q.params.x = float(int(UiDrawMode::Ellipse));
        q.params.w = shape == ImageShape::Ring ? std::max(ringWidth, 0.0f) : 0.0f;
    }
    const glm::vec2 corners[4] = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
    glm::vec2 c = r.center();
    for (int i = 0; i < 4; ++i) {
        q.corners[i] = glm::vec2(state.canvasFromLocal * glm::vec4(corners[i], 0.0f, 1.0f));
        // Local positions are measured from the rect's centre, not from the pivot, to agree with
        // the half size in params.
        q.local[i] = corners[i] - c;
    }
    q.color = color * state.tint;
    // The placeholder ignores the image's own colour and alpha but still fades with the tint.
    if (texture.kind == UiTextureKind::Sprite && static_cast<const Sprite*>(texture.source)->placeholder)
        q.color = glm::vec4(1.0f, 0.0f, 1.0f, state.tint.a);
    if (fillMethod != FillMethod::None) {
        // A mirrored layout fills from the other side (a progress bar grows leftwards).
        FillOrigin origin = fillOrigin;
        bool clockwise = fillClockwise;
        // Radial fills flip their direction even when they start at Bottom or Top, whose origin
        // stays. From Left clockwise becomes from Right anticlockwise, a true mirror image.
        if (state.mirrored && fillMethod != FillMethod::Vertical) {
            if (origin == FillOrigin::Left) origin = FillOrigin::Right;
            else if (origin == FillOrigin::Right) origin = FillOrigin::Left;
            if (fillMethod == FillMethod::Radial) clockwise = !clockwise;
        }
        q.fill = {float(int(fillMethod)), fillAmount_, float(int(origin)), clockwise ? 1.0f : -1.0f};
    }
    list.Add(texture, q);
}

}  // namespace engine
