#pragma once
// SoundSettings: the game's named sound effects, in order (a settings asset). Several entries
// may share a name; a request plays all of them.

#include "engine/content/FieldTable.h"
#include "engine/content/SettingsAsset.h"
#include "services/SoundManager.h"

#include <vector>

namespace Vorrel {

class SoundSettings : public engine::SettingsAsset {
public:
    static constexpr const char* kMenuName = "Lumbrix/SoundSettings";

    std::vector<SoundManager::SoundEffect> Li_SoundEffects;

    static const engine::FieldTable& Fields();
};

}  // namespace Vorrel
