#pragma once
// BuildSettings: the identity of the build and its frame rate (a settings asset).

#include <string>

namespace Vorrel {

class BuildSettings {
public:
    static constexpr const char* kMenuName = "Lumbrix/BuildSettings";
    static constexpr const char* kDefaultAssetName = "BuildSettings";

    std::string gameIcon;  // sprite path; not read by the running game
    std::string gameName = "Write Name Here";
    std::string companyName = "Lumbrix";
    std::string bundleID = "com.lumbrix.gamename";
    std::string gameVersion = "0.1";
    int targetFPS = 60;
};

}  // namespace Vorrel
