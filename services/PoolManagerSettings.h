#pragma once
// PoolManagerSettings: the pools to build at start (a settings asset). The running game copies
// each entry; the asset itself is never changed.

#include "engine/content/FieldTable.h"
#include "engine/content/SettingsAsset.h"
#include "services/PoolManager.h"

#include <vector>

namespace Vorrel {

class PoolManagerSettings : public engine::SettingsAsset {
public:
    static constexpr const char* kMenuName = "Lumbrix/PoolSettings";

    std::vector<PoolManager::Pool> pools;

    static const engine::FieldTable& Fields();
};

}  // namespace Vorrel
