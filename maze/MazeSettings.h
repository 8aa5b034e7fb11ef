#pragma once
// MazeSettings: how compiled .maze levels look and are framed (content/settings/MazeSettings.json):
// the avatar template, the materials of every cell kind, the default bubble palette, and the rig's
// framing of a section: a fixed tilt, the field of view and aspect the poses are computed for, and
// a margin around the framed cells.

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
    /// Vertical field of view (degrees) and width / height of the screen the poses frame.
    float cameraFieldOfView = 60.0f;
    float cameraAspect = 0.5625f;
    /// Units of floor kept visible around the framed cells.
    float cameraMargin = 1.5f;
    /// Units left free at the top of the view (under the progress bar), as a fraction of the height.
    float cameraTopInset = 0.12f;
    /// Finish framing: the arrival's distance as a share of the framing distance.
    float finishCloseness = 0.8f;

    static const engine::FieldTable& Fields();
};
