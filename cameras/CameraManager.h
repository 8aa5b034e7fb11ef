#pragma once
// CameraManager: makes one rig the current one for everyone. `CurrentCameraController` is set
// from `defaultCameraController` on creation and may be written by anyone afterwards; readers
// get an empty reference when the rig is gone.

#include "cameras/CameraController.h"
#include "engine/content/FieldTable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace Vorrel {

class CameraManager : public engine::Component {
public:
    /// The current rig (class-wide).
    static engine::Ref<CameraController> CurrentCameraController;

    engine::Ref<CameraController> defaultCameraController;
    /// Editor list of the scene's rigs; nothing reads it at run time.
    std::vector<engine::Ref<CameraController>> cameraControllers;

    static const engine::FieldTable& Fields();

protected:
    void Awake() override;
};

}  // namespace Vorrel
