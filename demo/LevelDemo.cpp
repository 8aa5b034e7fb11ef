/*
 * Measures how much of the starting distance to the goal has been covered, eases the shown value
 * towards it and hands it to the HUD each frame. The start distance is taken once in Awake and is
 * the fixed scale for the later readings.
 */
#include "demo/LevelDemo.h"

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace Vorrel::Demo {

engine::Ref<LevelDemo> LevelDemo::Instance;

namespace {
constexpr float kSmoothing = 10.0f;  // share of the gap closed per second
}

const engine::FieldTable& LevelDemo::Fields() {
    using F = engine::FieldsOf<LevelDemo>;
    static const engine::FieldTable table = F::Table({
        F::Member<&LevelDemo::arrivalTransform>("arrivalTransform"),
        F::Member<&LevelDemo::playerTransform>("playerTransform"),
    });
    return table;
}

void LevelDemo::Awake() {
    Instance = this;
    if (arrivalTransform && playerTransform)
        startArrivalDistance = glm::distance(playerTransform->position(), arrivalTransform->position());
}

void LevelDemo::Update() {
    if (!arrivalTransform || !playerTransform) {
        if (!reportedRefs_)
            engine::Log::Error("object \"" + gameObject().name +
                               "\": LevelDemo needs arrivalTransform and playerTransform; no progress is shown");
        reportedRefs_ = true;
        return;
    }
    const float k = std::clamp(engine::Time::Get().deltaTime() * kSmoothing, 0.0f, 1.0f);
    // Closes a share of the gap: at 0.02 s the factor is 0.2, so from 0 towards 0.5 the value
    // moves to 0.1. The clamp keeps long frames from overshooting.
    progression += (MeasuredProgress() - progression) * k;
    hud_.SetProgression(*this, progression);
}

float LevelDemo::MeasuredProgress() {
    const float d = glm::distance(playerTransform->position(), arrivalTransform->position());
    // From a start 20 away, standing 5 away gives 0.75 and 25 away gives -0.25.
    if (startArrivalDistance > 0.0f) return 1.0f - d / startArrivalDistance;
    if (!reportedStart_)
        engine::Log::Warning("object \"" + gameObject().name +
                             "\": LevelDemo's player starts on the goal (distance 0); progress shows as complete");
    reportedStart_ = true;
    return 1.0f;
}

}  // namespace Vorrel::Demo
