#pragma once
// GameSettings: presentation switches for the screens, the HUD and the cameras (a settings asset).

#include "engine/content/FieldTable.h"
#include "engine/content/SettingsAsset.h"

namespace Vorrel {

/// Which tutorial hint the start screen shows.
/// `FromGameSettings` is no content name: a level entry without a `tutorial` holds it, meaning
/// GameSettings.tutoOnStartScreen.
enum class eTutoOnScreen { FromGameSettings = -1, None = 0, TapSwerve = 1, TapHold = 2, TapSlide = 3, VirtualStickTuto = 4 };
const engine::EnumTable& EnumNames(eTutoOnScreen);

class GameSettings : public engine::SettingsAsset {
public:
    static constexpr const char* kMenuName = "Lumbrix/GameSettings";
    static constexpr const char* kDefaultAssetName = "GameSettings";

    bool showVirtualStick = false;
    eTutoOnScreen tutoOnStartScreen = eTutoOnScreen::None;
    bool disableTapToPlayText = false;
    bool forceFpsCamera = false;
    /// Samples a pixel the game is drawn with (smoother edges for more of the GPU's time): 0, 2
    /// or 4; -1, the default, is 4 on a GPU and 0 where OpenGL draws in software. `--msaa` wins.
    int msaa = -1;

    static const engine::FieldTable& Fields();
};

}  // namespace Vorrel
