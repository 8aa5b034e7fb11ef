#pragma once
// Image: a UI graphic filling its rect with a sprite or a plain shape in `color`.
// Without a sprite the shape is drawn exactly at any size (no texture): a rectangle, a rounded
// rectangle (`cornerRadius` units), an ellipse (a circle in a square rect) or a ring
// (`ringWidth` units thick). A fill cuts the image off at `fillAmount` (0..1): horizontally,
// vertically or radially (clockwise or not, from `fillOrigin`), as progress bars and timers do.

#include "engine/content/AssetPath.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

class FieldTable;
struct EnumTable;

enum class ImageShape { Rectangle, RoundedRectangle, Ellipse, Ring };
enum class FillMethod { None, Horizontal, Vertical, Radial };
/// Where a fill starts: Horizontal uses Left/Right, Vertical Bottom/Top, Radial any of the four.
enum class FillOrigin { Left, Right, Bottom, Top };

const EnumTable& EnumNames(ImageShape);
const EnumTable& EnumNames(FillMethod);
const EnumTable& EnumNames(FillOrigin);

class Image final : public Graphic {
public:
    /// Content path of a PNG ("sprites/coin.png"); empty: the shape below. Content files that
    /// name a missing file fail to load; set in code, a missing file shows magenta.
    AssetPath sprite;
    ImageShape shape = ImageShape::Rectangle;
    float cornerRadius = 24.0f;
    float ringWidth = 12.0f;
    /// Keep the sprite's aspect ratio inside the rect (centred).
    bool preserveAspect = false;

    FillMethod fillMethod = FillMethod::None;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;
    float fillAmount() const { return fillAmount_; }
    /// Clamped to 0..1.
    void SetFillAmount(float amount);

    void Populate(UiDrawList& list, const UiDrawState& state) override;
    Image() = default;
    /// Copies the fields; the copy looks its sprite up again.
    Image(const Image& other);

    static const FieldTable& Fields();

private:
    const struct Sprite* ResolveSprite();

    float fillAmount_ = 1.0f;
    const struct Sprite* resolved_ = nullptr;  // the sprite `resolvedPath_` named
    std::string resolvedPath_;
};

}  // namespace engine
