#pragma once
// ScreenFade: a full-screen image that darkens the display (FadeOut) and clears it (FadeIn)
// around a level reset. While it covers the screen its image catches every touch, so nothing
// behind it can be pressed. Both fades run on real time: they keep their pace at time scale 0.
//
// Lifecycle: Awake finds the content root (ScreenUI) and then the image on it; without one it
// logs an error and the fades only show and hide the content root.
//
// A caller waits for a fade with `co_await fade->FadeOut(d, colour)` (it runs on the caller's
// component). Two fades at once both write the image colour.

#include "engine/content/Curve.h"
#include "engine/ui/Image.h"
#include "ui/ScreenUI.h"

#include <glm/vec4.hpp>

namespace Vorrel {

class ScreenFade : public ScreenUI {
public:
    /// Blend factor against normalised time 0..1 (clamped to 0..1 when read).
    engine::Curve fadeCurve;
    /// The full-screen image on the content root, found on creation.
    engine::Ref<engine::Image> fadeImage;

    /// Covers the screen: activates the content root, then alpha rises from 0 to 1 over
    /// `duration` seconds of real time and ends at exactly 1 (the root stays active). Only the
    /// red, green and blue of `colour` are used.
    engine::Sequence FadeOut(float duration, glm::vec4 colour);
    /// Clears it: alpha falls from 1 to 0, ends at exactly 0 and deactivates the content root.
    engine::Sequence FadeIn(float duration, glm::vec4 colour);

    static const engine::FieldTable& Fields();

protected:
    void Awake() override;

private:
    engine::Sequence Fade(float duration, glm::vec4 colour, bool out);
    void SetAlpha(glm::vec4 colour, float alpha);
};

}  // namespace Vorrel
