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

#include "engine/audio/AudioSource.h"
#include "engine/content/AssetPath.h"
#include "engine/content/FieldTable.h"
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
        // Kept with every entry for the editor; playback plays clips at their own pitch.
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

    /// Plays once every entry named `_SoundName`, in list order, all at the same moment.
    static void PlaySoundEffect(std::string_view _SoundName);
    /// The effect "Button"; for UI buttons to bind in content.
    void PlaySoundUIButton();

    static const engine::FieldTable& Fields();

protected:
    void Awake() override;

private:
    void Play(std::string_view name);
};

}  // namespace Vorrel
