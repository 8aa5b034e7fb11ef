#pragma once
// MazeSettings: how compiled .maze levels look and are framed (content/settings/MazeSettings.json):
// the avatar and particle templates, the materials of every cell kind, the default bubble palette,
// and the rig's framing of a section (MazeFraming): a fixed tilt, the field of view, a margin
// around the framed cells and the bands of the screen the HUD keeps.

#include "engine/content/FieldTable.h"
#include "engine/content/Gradient.h"
#include "engine/content/SettingsAsset.h"
#include "engine/render/MaterialAsset.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

class MazeSettings : public engine::SettingsAsset {
public:
    /// Where compiled levels find their settings.
    static constexpr const char* kPath = "settings/MazeSettings.json";

    /// The avatar (a template with TunnixPlayer), placed on S.
    engine::Ref<engine::GameObject> avatarTemplate;
    /// Templates whose root carries a ParticleSystem: the burst of a popped bubble and of an
    /// opened gate, and the confetti at the finish. Each level copies the emitter (not the
    /// template's other parts) and keeps it silent until it is played.
    engine::Ref<engine::GameObject> sparkleTemplate;
    engine::Ref<engine::GameObject> confettiTemplate;
    /// The palette of a level whose header gives no gradient.
    engine::Gradient bubbleGradient;

    const engine::MaterialAsset* floorMaterial = nullptr;
    const engine::MaterialAsset* wallMaterial = nullptr;
    const engine::MaterialAsset* bridgeMaterial = nullptr;
    const engine::MaterialAsset* blockMaterial = nullptr;
    const engine::MaterialAsset* bubbleMaterial = nullptr;
    const engine::MaterialAsset* gateMaterial = nullptr;
    const engine::MaterialAsset* arrivalMaterial = nullptr;

    /// Height of walls and gates above the floor (units).
    float wallHeight = 1.0f;
    /// Height of a section's count label over its gate, and the label's letter size.
    float labelHeight = 2.0f;
    float labelSize = 1.4f;

    /// The rig's tilt below the horizon (degrees), looking along +Z.
    float cameraPitch = 60.0f;
    /// Vertical field of view (degrees) the poses are computed for.
    float cameraFieldOfView = 60.0f;
    /// Units of floor kept visible around the framed cells.
    float cameraMargin = 1.5f;
    /// Canvas units below the safe rect's top that the upper HUD covers (progress bar, coins),
    /// above its bottom kept free, and at each side kept as a margin: the framing stays inside.
    float cameraHudTop = 430.0f;
    float cameraHudBottom = 60.0f;
    float cameraSideMargin = 30.0f;
    /// The start screen shows the whole level while its cells are at least this many pixels
    /// wide on a 1080-pixel-wide screen, else the start section and the way out of it.
    float startCellPixels = 40.0f;
    /// The start screen's upper band (title and tagline), in canvas units below the safe top.
    float startHudTop = 850.0f;
    /// Finish framing: the arrival's distance as a share of the framing distance.
    float finishCloseness = 0.8f;

    static const engine::FieldTable& Fields();
};
