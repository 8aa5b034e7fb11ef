#pragma once
// Loader: the boot scene's second component. Before the first frame it starts the outside
// services, sets the target frame rate and replaces the boot scene by "Gameplay", then adds "UI".

#include "core/BuildSettings.h"
#include "engine/scene/Component.h"

namespace Vorrel {

class Loader : public engine::Component {
public:
    bool isGameLoaded = false;
    const BuildSettings* buildSettings = nullptr;

    static const engine::FieldTable& Fields();

    /// Loads the game scenes once; later calls do nothing.
    void LoadGameScene();

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace Vorrel
