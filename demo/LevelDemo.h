#pragma once
// LevelDemo: how far the player has come from the start towards the arrival point, smoothed and
// fed to the upper HUD's progress bar every frame. Progress is 0 at the start and tends to 1 at
// the goal; walking away from the goal drives it below 0 (the target is not clamped).
//
// Lifecycle: Awake sets Instance and measures the start distance; Update moves `progression`
// 10 x frame time of the way to 1 - distance / start distance and sends it to the HUD. A player
// that starts on the goal (distance 0) has nothing to measure: the target is 1, warned once.
// Missing player or goal references are reported once, naming the object, and nothing is sent.

#include "demo/DemoHud.h"
#include "engine/content/FieldTable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Vorrel::Demo {

class LevelDemo : public engine::Component {
public:
    static engine::Ref<LevelDemo> Instance;

    engine::Ref<engine::Transform> arrivalTransform;
    engine::Ref<engine::Transform> playerTransform;
    /// Player-to-goal distance on creation, world units.
    float startArrivalDistance = 0.0f;
    /// Smoothed progress.
    float progression = 0.0f;

    static const engine::FieldTable& Fields();

protected:
    void Awake() override;
    void Update() override;

private:
    /// 1 - distance / start distance (1 when the start distance is 0).
    float MeasuredProgress();

    DemoHud hud_;
    bool reportedRefs_ = false;
    bool reportedStart_ = false;
};

}  // namespace Vorrel::Demo
