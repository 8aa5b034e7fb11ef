#pragma once
// TunnixLevelPartCameraTarget: the trigger at a section's entry. When the maze avatar (an object
// with TunnixPlayer) enters it, the current rig glides to `cameraTarget` over 2 s of real time,
// the section the player was in closes behind (unless it is this one), this section's label shows
// and this section becomes the level's lastLocker. Entering the current section's trigger again
// glides again and shows the label again, closing nothing. Other colliders change nothing.

#include "engine/content/FieldTable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class TunnixLevelPart;

class TunnixLevelPartCameraTarget : public engine::Component {
public:
    /// The camera pose (world position and rotation) that frames this section.
    engine::Ref<engine::Transform> cameraTarget;
    /// The section this trigger belongs to, found before the first frame.
    engine::Ref<TunnixLevelPart> levelPart;

    static const engine::FieldTable& Fields();

protected:
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};
