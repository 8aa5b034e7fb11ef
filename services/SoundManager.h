#pragma once
// SoundManager: named sound effects played once over one shared audio source, unless the player
// switched sounds off (the save record's settings.isSoundsOn, read on every request, so a change
// on the settings screen applies to the next effect). Every sound of the game goes through
// PlaySoundEffect.
//
// On creation: when a live SoundManager is already registered, the newcomer removes its own
// component (not its object) and registers nothing; otherwise it becomes `Instance`. A
// registered manager that has since been destroyed counts as absent.
//
// Requests made before the save record is loaded, or while no manager lives, play nothing.
//
// Pitch: an entry with hasVariablePitch plays at a pitch drawn uniformly in pitchMin..pitchMax
// (from the manager's own generator, so sounds never shift the game's seeded draws); others at
// 1. A request may scale that (the maze's pops rise a semitone a bubble along one slide).
// Every UI control used (a button clicked, a switch flipped) plays "Button": the manager listens
// to the UI's control hook, so no control needs its own wiring.

#include "engine/audio/AudioSource.h"
#include "engine/content/AssetPath.h"
#include "engine/content/FieldTable.h"
#include "engine/platform/Random.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <string>
#include <string_view>

namespace Vorrel {

class SoundSettings;

class SoundManager : public engine::Component {
public:
    /// One entry of the effect list.
    struct SoundEffect {
        /// Compared exactly (case-sensitive).
        std::string s_SoundEffectName;
        /// A clip of the content folder ("sounds/click.wav").
        engine::AssetPath Audio_Clip;
        /// Volume scale of the one-shot play.
        float volume = 1.0f;
        /// Each play draws its pitch in pitchMin..pitchMax (1 = as recorded).
        bool hasVariablePitch = false;
        float pitchMin = 1.0f;
        float pitchMax = 1.0f;

        static const engine::FieldTable& Fields();
    };

    /// The one live sound service (empty before the first is created, or once it is destroyed).
    static engine::Ref<SoundManager> Instance;

    /// Plays every effect; when empty, the audio source on the manager's own object.
    engine::Ref<engine::AudioSource> AuS_SoundsEffects;
    const SoundSettings* soundSettings = nullptr;

    /// Plays once every entry named `_SoundName`, in list order, all at the same moment, each at
    /// its own pitch times `pitchScale`.
    static void PlaySoundEffect(std::string_view _SoundName, float pitchScale = 1.0f);
    /// The pitch scale of the `step`-th note up a semitone scale (0 = 1), held at an octave.
    static float SemitonesUp(int step);
    /// The effect "Button"; for UI buttons to bind in content.
    void PlaySoundUIButton();

    static const engine::FieldTable& Fields();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Play(std::string_view name, float pitchScale);
    float PitchOf(const SoundEffect& effect);

    engine::Random pitches_{0x50F7u};
    bool listening_ = false;
};

}  // namespace Vorrel
