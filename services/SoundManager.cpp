/*
 * Plays named sound effects through one audio source held by a single registered component. Static
 * callers go through PlaySoundEffect, which checks the player's sound setting and then the current
 * instance; the instance looks the name up in the settings asset and plays each match as a
 * one-shot. Use of a UI control takes the same path under the name "Button".
 */
#include "services/SoundManager.h"

#include "core/SaveManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiSystem.h"
#include "services/SoundSettings.h"

#include <algorithm>
#include <cmath>

namespace Vorrel {

engine::Ref<SoundManager> SoundManager::Instance;

const engine::FieldTable& SoundManager::SoundEffect::Fields() {
    using F = engine::FieldsOf<SoundEffect>;
    static const engine::FieldTable table = F::Table({
        F::Member<&SoundEffect::s_SoundEffectName>("s_SoundEffectName"),
        F::Member<&SoundEffect::Audio_Clip>("Audio_Clip"),
        F::Member<&SoundEffect::volume>("volume"),
        F::Member<&SoundEffect::hasVariablePitch>("hasVariablePitch"),
        F::Member<&SoundEffect::pitchMin>("pitchMin"),
        F::Member<&SoundEffect::pitchMax>("pitchMax"),
    });
    return table;
}

const engine::FieldTable& SoundManager::Fields() {
    using F = engine::FieldsOf<SoundManager>;
    static const engine::FieldTable table = F::Table({
        F::Member<&SoundManager::AuS_SoundsEffects>("AuS_SoundsEffects"),
        F::Member<&SoundManager::soundSettings>("soundSettings"),
    });
    return table;
}

void SoundManager::Awake() {
    // A second manager leaves before it subscribes, so listening_ stays false and its OnDestroy
    // removes nothing.
    if (Instance && Instance.Get() != this) {
        engine::Destroy(*this);
        return;
    }
    Instance = this;
    // A source assigned in content wins; the one on the same object is the fall-back.
    if (!AuS_SoundsEffects) AuS_SoundsEffects = GetComponent<engine::AudioSource>();
    engine::Engine::Instance->Module<engine::UiSystem>().onControlUsed.Add(this, &SoundManager::PlaySoundUIButton);
    listening_ = true;
}

void SoundManager::OnDestroy() {
    if (listening_) engine::Engine::Instance->Module<engine::UiSystem>().onControlUsed.Remove(this, &SoundManager::PlaySoundUIButton);
}

void SoundManager::PlaySoundEffect(std::string_view _SoundName, float pitchScale) {
    if (!SaveManager::saveContainer || !SaveManager::saveContainer->settings.isSoundsOn) return;
    if (SoundManager* manager = Instance.Get()) manager->Play(_SoundName, pitchScale);
}

// Each semitone multiplies the pitch by 2^(1/12): step 0 gives 1.0, step 7 about 1.498, step 12
// and above 2.0. Negative steps count as 0.
float SoundManager::SemitonesUp(int step) { return std::exp2(float(std::clamp(step, 0, 12)) / 12.0f); }

void SoundManager::PlaySoundUIButton() { PlaySoundEffect("Button"); }

float SoundManager::PitchOf(const SoundEffect& effect) {
    if (!effect.hasVariablePitch) return 1.0f;
    return pitches_.Range(effect.pitchMin, effect.pitchMax);
}

void SoundManager::Play(std::string_view name, float pitchScale) {
    if (!soundSettings || !AuS_SoundsEffects) return;
    // The loop does not stop at a match: entries sharing a name all play, each with its own volume
    // and pitch draw. An unknown name plays nothing.
    for (const SoundEffect& effect : soundSettings->Li_SoundEffects)
        if (effect.s_SoundEffectName == name)
            AuS_SoundsEffects->PlayOneShot(effect.Audio_Clip.path, effect.volume, PitchOf(effect) * pitchScale,
                                           effect.s_SoundEffectName);
}

}  // namespace Vorrel
