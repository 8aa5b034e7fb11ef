/*
 * Fades an image's opacity over time as a sequence. FadeOut and FadeIn share one loop, which shows
 * the content, writes a new alpha each frame from the curve and finishes on an exact end value.
 * Without an image the loop still runs its full time, so callers wait equally long.
 */
#include "ui/ScreenFade.h"

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/sequence/SequenceWaits.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace Vorrel {

const engine::FieldTable& ScreenFade::Fields() {
    using F = engine::FieldsOf<ScreenFade>;
    static const engine::FieldTable table = F::Table<ScreenUI>(&ScreenUI::Fields, {
        F::Member<&ScreenFade::fadeCurve>("fadeCurve"),
    });
    return table;
}

void ScreenFade::Awake() {
    ScreenUI::Awake();
    if (!parentGO) return;
    fadeImage = parentGO->GetComponent<engine::Image>();
    if (!fadeImage)
        engine::Log::Error("object \"" + gameObject().name +
                           "\": the fade screen's \"Parent\" has no Image to fade; fades only show and hide it");
}

engine::Sequence ScreenFade::FadeOut(float duration, glm::vec4 colour) { return Fade(duration, colour, true); }
engine::Sequence ScreenFade::FadeIn(float duration, glm::vec4 colour) { return Fade(duration, colour, false); }

engine::Sequence ScreenFade::Fade(float duration, glm::vec4 colour, bool out) {
    SetContentActive(true);
    const double start = engine::Time::Get().realtimeAsDouble();
    for (;;) {
        // The negated test also catches a NaN duration; like zero or a negative one, it goes
        // straight to the end state.
        const double elapsed = engine::Time::Get().realtimeAsDouble() - start;
        // The microsecond of slack makes a fade of N frame steps end on frame N exactly.
        if (!(duration > 0.0f) || elapsed + 1e-6 >= double(duration)) break;
        // The curve may overshoot, so its value is limited to a valid alpha. At 0.25 a fade-out
        // writes 0.25 and a fade-in 0.75.
        const float f = std::clamp(fadeCurve.Evaluate(float(elapsed / duration)), 0.0f, 1.0f);
        SetAlpha(colour, out ? f : 1.0f - f);
        co_await engine::NextFrame();
    }
    SetAlpha(colour, out ? 1.0f : 0.0f);
    // After a fade-out the content stays active, so the colour keeps covering until a fade-in
    // removes it.
    if (!out) SetContentActive(false);
}

void ScreenFade::SetAlpha(glm::vec4 colour, float alpha) {
    // The alpha of the colour passed in is ignored.
    if (engine::Image* image = fadeImage.Get()) image->color = {colour.r, colour.g, colour.b, alpha};
}

}  // namespace Vorrel
