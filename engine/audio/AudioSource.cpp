/*
 * Passes a component's plays on to the AudioSystem module, scaled by the source's volume; the path
 * form resolves the clip, then joins the pointer form.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/content/FieldTable.h"

namespace engine {

const FieldTable& AudioSource::Fields() {
    using F = FieldsOf<AudioSource>;
    static const FieldTable t = F::Table({F::Member<&AudioSource::volume>("volume")});
    return t;
}

void AudioSource::PlayOneShot(const AudioClip* clip, float volumeScale, float pitch, std::string_view effect) {
    if (!clip || !isActiveAndEnabled()) return;
    Engine::Instance->Module<AudioSystem>().PlayOneShot(*clip, volumeScale * volume, pitch, effect);
}

void AudioSource::PlayOneShot(std::string_view clipPath, float volumeScale, float pitch, std::string_view effect) {
    // Tested before the lookup too, since Clip may decode a file and open the audio device.
    if (!isActiveAndEnabled()) return;
    PlayOneShot(Engine::Instance->Module<AudioSystem>().Clip(clipPath), volumeScale, pitch, effect);
}

}  // namespace engine
