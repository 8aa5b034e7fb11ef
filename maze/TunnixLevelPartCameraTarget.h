#pragma once
// TunnixLevelPartCameraTarget: the trigger at a section's entry. When the maze avatar (an object
// with TunnixPlayer) enters it, the current rig glides over 2 s of real time to the pose that
// frames the section on this screen (MazeFraming of `framedPoints`; `cameraTarget`, the pose for
// the 9:16 reference screen, when there are none), traced as camera "framed" {section, viewport,
// safe}: the section's bounds seen from that pose and the safe viewport, x0, y0, x1, y1 in
// viewport units;
// the section the player was in closes behind (unless it is this one), this section's label shows
// and this section becomes the level's lastLocker. Entering the current section's trigger again
// glides again and shows the label again, closing nothing. Other colliders change nothing.

#include "engine/content/FieldTable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "maze/MazeFraming.h"

#include <vector>

class TunnixLevelPart;

class TunnixLevelPartCameraTarget : public engine::Component {
public:
    /// The camera pose (world position and rotation) that frames this section.
    engine::Ref<engine::Transform> cameraTarget;
    /// The section this trigger belongs to, found before the first frame.
    engine::Ref<TunnixLevelPart> levelPart;
    /// What the framing must show (walls, gate counter), as offsets from this trigger; the rig's
    /// tilt and the HUD's bands (set by the maze builder).
    std::vector<glm::vec3> framedPoints;
    float cameraPitch = 60.0f;
    MazeFraming::Bands hudBands;

    static const engine::FieldTable& Fields();

protected:
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};
