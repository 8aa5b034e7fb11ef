/*
 * Connects the settings controls to the save record: a changed switch writes its flag there and
 * asks for an unforced save, and the sound switch also sets the global volume. Awake binds the
 * handlers before Start applies the saved values, so a switch that changes during start-up takes
 * the same path as one the player taps. The prompt's buttons go through DisplayPopupNotation,
 * which leaves showing and hiding to UIManager.
 */
#include "ui/ScreenSettings.h"

#include "core/BuildSettings.h"
#include "core/SaveManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/scene/Engine.h"
#include "ui/UIManager.h"

namespace Vorrel {

const engine::FieldTable& ScreenSettings::Fields() {
    using F = engine::FieldsOf<ScreenSettings>;
    static const engine::FieldTable table = F::Table<ScreenUI>(&ScreenUI::Fields, {
        F::Member<&ScreenSettings::toggleSound>("toggleSound"),
        F::Member<&ScreenSettings::toggleVibration>("toggleVibration"),
        F::Member<&ScreenSettings::rateButton>("rateButton"),
        F::Member<&ScreenSettings::openNotationButton>("openNotationButton"),
        F::Member<&ScreenSettings::closeNotationButton>("closeNotationButton"),
        F::Member<&ScreenSettings::buildSettings>("buildSettings"),
    });
    return table;
}

void ScreenSettings::Awake() {
    ScreenUI::Awake();
    if (toggleSound) toggleSound->onValueChanged.Add(this, &ScreenSettings::EnableSound);
    if (toggleVibration) toggleVibration->onValueChanged.Add(this, &ScreenSettings::EnableVibration);
    if (rateButton) rateButton->onClick.Add(this, &ScreenSettings::OpenRateTheGame);
    if (openNotationButton) openNotationButton->onClick.Add(this, &ScreenSettings::ShowNotation);
    if (closeNotationButton) closeNotationButton->onClick.Add(this, &ScreenSettings::HideNotation);
}

void ScreenSettings::Start() { InitSettings(); }

void ScreenSettings::InitSettings() {
    if (!SaveManager::saveContainer) return;
    const SaveContainer::Settings& saved = SaveManager::saveContainer->settings;
    // Both flags are copied before a switch is touched, because SetIsOn can notify a handler that
    // writes into the same settings that `saved` refers to.
    const bool soundOn = saved.isSoundsOn, vibrationOn = saved.isVibrationsOn;
    if (toggleSound) toggleSound->SetIsOn(soundOn);
    if (toggleVibration) toggleVibration->SetIsOn(vibrationOn);
    // A switch that already had the saved state sends no notification, so EnableSound may not have
    // run and the volume is set here as well. Without a sound switch the saved flag decides.
    const bool on = toggleSound ? toggleSound->isOn() : soundOn;
    engine::Engine::Instance->Module<engine::AudioSystem>().SetVolume(on ? 1.0f : 0.0f);
}

void ScreenSettings::EnableSound(bool on) {
    // With no save record the volume stays as it is too, so sound and saved flag cannot drift
    // apart.
    if (!SaveManager::saveContainer) return;
    SaveManager::saveContainer->settings.isSoundsOn = on;
    engine::Engine::Instance->Module<engine::AudioSystem>().SetVolume(on ? 1.0f : 0.0f);
    SaveManager::Save(false);
}

void ScreenSettings::EnableVibration(bool on) {
    if (!SaveManager::saveContainer) return;
    SaveManager::saveContainer->settings.isVibrationsOn = on;
    SaveManager::Save(false);
}

void ScreenSettings::OpenRateTheGame() {
    if (buildSettings && !buildSettings->storePageLink.empty())
        engine::Application::Get().OpenURL(buildSettings->storePageLink);
    else
        engine::Log::Error("settings screen: no store page link (BuildSettings field \"storePageLink\")");
    // Runs on both branches, so the prompt closes even when there is no link to open.
    DisplayPopupNotation(false);
}

void ScreenSettings::DisplayPopupNotation(bool show) { UIManager::StaticShowScreen(show, kNotationScreen); }

}  // namespace Vorrel
