#include "maze/TunnixLevel.h"

#include "cameras/CameraManager.h"
#include "core/GameManager.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "maze/TunnixLevelPart.h"
#include "maze/TunnixLocker.h"
#include "ui/ScreenHUDHigh.h"
#include "ui/UIManager.h"

#include <algorithm>
#include <cmath>

engine::Ref<TunnixLevel> TunnixLevel::Instance;

const engine::FieldTable& TunnixLevel::Fields() {
    using F = engine::FieldsOf<TunnixLevel>;
    static const engine::FieldTable table = F::Table({
        F::Member<&TunnixLevel::bubbleGraddient>("bubbleGraddient"),
        F::Member<&TunnixLevel::gradientStep>("gradientStep"),
    });
    return table;
}

void TunnixLevel::Awake() {
    Instance = this;
    std::vector<TunnixLevelPart*> parts;
    gameObject().GetComponentsInChildren(parts);
    levelParts.assign(parts.begin(), parts.end());
    Vorrel::GameManager::OnGameEnd.Add(this, &TunnixLevel::GameManager_OnGameEnd);
}

void TunnixLevel::Start() {
    for (const engine::Ref<TunnixLevelPart>& part : levelParts)
        if (part) totalBubble += part->bubbleCount;
    UpdateProgression();
    if (Vorrel::CameraController* rig = Vorrel::CameraManager::CurrentCameraController.Get()) {
        rig->StopGlides();
        rig->ResetCamera();
    }
}

void TunnixLevel::Update() {
    const float t = std::clamp(engine::Time::Get().deltaTime() * 12.0f, 0.0f, 1.0f);
    progressionLerp += (progression - progressionLerp) * t;
    ShowProgression(progressionLerp);
}

void TunnixLevel::OnDestroy() { Vorrel::GameManager::OnGameEnd.Remove(this, &TunnixLevel::GameManager_OnGameEnd); }

void TunnixLevel::SetProgression(int _bubblePopped) {
    totalBubblePopped += _bubblePopped;
    UpdateProgression();
}

void TunnixLevel::UpdateProgression() {
    if (totalBubble <= 0) {
        if (!warnedEmpty_)
            engine::Log::Warning("level \"" + gameObject().name + "\" counts no bubble; its progress stays 0");
        warnedEmpty_ = true;
        progression = 0.0f;
        return;
    }
    progression = std::clamp(float(totalBubblePopped) / float(totalBubble), 0.0f, 1.0f);
}

glm::vec4 TunnixLevel::GetColorBubbleColor() {
    int step = gradientStep;
    if (step < 1) {
        if (!warnedStep_)
            engine::Log::Warning("level \"" + gameObject().name + "\" has gradientStep " + std::to_string(gradientStep) +
                                 "; bubbles step through the gradient as with 1");
        warnedStep_ = true;
        step = 1;
    }
    const float s = float(totalBubblePopped) / float(step);
    return bubbleGraddient.Evaluate(std::fmod(s, 1.0f));
}

void TunnixLevel::GameManager_OnGameEnd(bool /*victory*/) {
    if (TunnixLocker* locker = lastLocker.Get()) locker->PlayerExitLevelPart();
}

// A level played without the UI scene (tests, tools) has no bar to feed.
void TunnixLevel::ShowProgression(float fraction) {
    Vorrel::UIManager* ui = Vorrel::UIManager::Instance.Get();
    Vorrel::ScreenHUDHigh* hud = ui ? ui->hudHighScreen.Get() : nullptr;
    if (hud) hud->SetProgression(fraction);
}
