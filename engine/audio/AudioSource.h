#pragma once
// AudioSource: a component that plays clips once (one-shot) with a volume scale and a pitch.
// Plays of one source overlap (within the mixer's caps); the source's own `volume` multiplies
// each play's scale. Disabled or inactive sources stay silent (and trace nothing).

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

#include <string_view>

namespace engine {

class FieldTable;

class AudioSource final : public Component {
public:
    /// Multiplies every play of this source, 0..1.
    float volume = 1.0f;

    /// Plays `clip` once at `volumeScale` x `volume` x the global volume and at `pitch` (1 = as
    /// recorded); `effect` names the request in the trace. A null clip plays nothing.
    void PlayOneShot(const AudioClip* clip, float volumeScale = 1.0f, float pitch = 1.0f, std::string_view effect = {});
    /// Same, with the clip named by content path ("sounds/pop.wav"); a missing file is logged once.
    void PlayOneShot(std::string_view clipPath, float volumeScale = 1.0f, float pitch = 1.0f, std::string_view effect = {});

    static const FieldTable& Fields();
};

}  // namespace engine
