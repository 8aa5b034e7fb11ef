/*
 * Publishes the default rig class-wide on creation; with several managers the last to wake
 * decides, and an unset default leaves the current rig empty.
 */
#include "cameras/CameraManager.h"

namespace Vorrel {

engine::Ref<CameraController> CameraManager::CurrentCameraController;

const engine::FieldTable& CameraManager::Fields() {
    using F = engine::FieldsOf<CameraManager>;
    static const engine::FieldTable table = F::Table({
        F::Member<&CameraManager::defaultCameraController>("defaultCameraController"),
        F::Member<&CameraManager::cameraControllers>("cameraControllers"),
    });
    return table;
}

void CameraManager::Awake() { CurrentCameraController = defaultCameraController; }

}  // namespace Vorrel
