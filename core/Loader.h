#pragma once
// Loader: the boot scene's second component. Before the first frame it starts the outside
// services, sets the target frame rate and replaces the boot scene by "Gameplay", then adds "UI".
//
// The outside SDKs sit above core/: the loader only asks and announces through two class-wide
// hooks, which services/SdkManager fills when the composition root (app/GameSetup) wires it.

#include "core/BuildSettings.h"
#include "engine/event/Event.h"
#include "engine/scene/Component.h"

namespace Vorrel {

class Loader : public engine::Component {
public:
    bool isGameLoaded = false;
    const BuildSettings* buildSettings = nullptr;

    /// Asked before the first frame: true when a cross-promotion was shown, and the loader then
    /// waits for someone else to call LoadGameScene. Unset: no cross-promotion.
    static bool (*crossPromoShown)();
    /// Raised by the first LoadGameScene before the frame rate is set and the scenes load: the
    /// outside SDKs start here.
    static engine::Event<> OnLoadGameScene;

    static const engine::FieldTable& Fields();

    /// Loads the game scenes once; later calls do nothing.
    void LoadGameScene();

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace Vorrel
