#pragma once
// GameSettings: presentation switches for the screens, the HUD and the cameras (a settings asset).

namespace Vorrel {

/// Which tutorial hint the start screen shows.
enum class eTutoOnScreen { None = 0, TapSwerve = 1, TapHold = 2, TapSlide = 3, VirtualStickTuto = 4 };

class GameSettings {
public:
    static constexpr const char* kMenuName = "Lumbrix/GameSettings";
    static constexpr const char* kDefaultAssetName = "GameSettings";

    bool showVirtualStick = false;
    eTutoOnScreen tutoOnStartScreen = eTutoOnScreen::None;
    bool disableTapToPlayText = false;
    bool forceFpsCamera = false;
};

}  // namespace Vorrel
