/*
 * Swings a hand around its resting place with two sine waves, the vertical one at twice the rate.
 * OnEnable records the place and the start time, Update offsets from them, and OnDisable restores
 * the place so that repeated enabling does not drift.
 */
#include "ui/UITutoHand.h"

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace Vorrel {

const engine::FieldTable& UITutoHand::Fields() {
    using F = engine::FieldsOf<UITutoHand>;
    static const engine::FieldTable table = F::Table({
        F::Member<&UITutoHand::amplitude>("amplitude"),
        F::Member<&UITutoHand::period>("period"),
    });
    return table;
}

void UITutoHand::OnEnable() {
    if (auto* rt = GetComponent<engine::RectTransform>()) home_ = rt->anchoredPosition();
    startedAt_ = engine::Time::Get().realtimeAsDouble();
}

void UITutoHand::OnDisable() {
    if (auto* rt = GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition(home_);
}

void UITutoHand::Update() {
    auto* rt = GetComponent<engine::RectTransform>();
    if (!rt || !(period > 0.0f)) return;
    // With the default values, 0.25 s gives a phase of pi/4 and an offset of about (113, 80).
    const double phase = (engine::Time::Get().realtimeAsDouble() - startedAt_) / double(period) * 2.0 * M_PI;
    rt->SetAnchoredPosition(home_ + glm::vec2{amplitude.x * float(std::sin(phase)), amplitude.y * float(std::sin(2.0 * phase))});
}

}  // namespace Vorrel
