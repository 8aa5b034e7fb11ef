#pragma once
// BuildSettings: the identity of the build and its frame rate (a settings asset).

#include "engine/content/FieldTable.h"
#include "engine/content/SettingsAsset.h"

#include <string>

namespace Vorrel {

class BuildSettings : public engine::SettingsAsset {
public:
    static constexpr const char* kMenuName = "Lumbrix/BuildSettings";
    static constexpr const char* kDefaultAssetName = "BuildSettings";

    engine::AssetPath gameIcon;  // a sprite; not read by the running game
    std::string gameName = "Write Name Here";
    std::string companyName = "Lumbrix";
    std::string bundleID = "com.lumbrix.gamename";
    std::string gameVersion = "0.1";
    int targetFPS = 60;
    /// The game's page in the app store, opened by the settings screen's rate control. An
    /// http(s) link; anything else is a content error.
    std::string storePageLink;

    void CheckLoaded(std::vector<FieldProblem>& problems) const override;

    static const engine::FieldTable& Fields();
};

}  // namespace Vorrel
