/*
 * Drives the alpha of one text from a curve over game time. Awake stores the text's colour, and
 * Update changes only the alpha of that copy before writing the whole colour back, so colour
 * changes made elsewhere are overwritten.
 */
#include "ui/UIIdleAnimation.h"

#include "engine/time/Time.h"

#include <cmath>

namespace Vorrel {

const engine::FieldTable& UIIdleAnimation::Fields() {
    using F = engine::FieldsOf<UIIdleAnimation>;
    static const engine::FieldTable table = F::Table({
        F::Member<&UIIdleAnimation::curve>("curve"),
        F::Member<&UIIdleAnimation::textToBlink>("textToBlink"),
        F::Member<&UIIdleAnimation::richTextToBlink>("richTextToBlink"),
    });
    return table;
}

float UIIdleAnimation::PingPong01(float v) {
    if (!std::isfinite(v)) return 0.0f;
    // floor keeps w in 0..2 for negative input too: -0.3 gives w = 1.7, then 0.3.
    const float w = v - 2.0f * std::floor(v / 2.0f);
    return 1.0f - std::fabs(w - 1.0f);
}

void UIIdleAnimation::Awake() {
    if (textToBlink) textColor = textToBlink->color;
    else if (richTextToBlink) textColor = richTextToBlink->color;
}

void UIIdleAnimation::Update() {
    textColor.a = PingPong01(curve.Evaluate(engine::Time::Get().time()));
    if (textToBlink) textToBlink->color = textColor;
    else if (richTextToBlink) richTextToBlink->color = textColor;
}

}  // namespace Vorrel
