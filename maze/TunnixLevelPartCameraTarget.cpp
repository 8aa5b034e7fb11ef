#include "maze/TunnixLevelPartCameraTarget.h"

#include "cameras/CameraManager.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "maze/MazeTrace.h"
#include "maze/TunnixLevel.h"
#include "maze/TunnixLevelPart.h"
#include "maze/TunnixLocker.h"
#include "maze/TunnixPlayer.h"
#include "services/SoundManager.h"

const engine::FieldTable& TunnixLevelPartCameraTarget::Fields() {
    using F = engine::FieldsOf<TunnixLevelPartCameraTarget>;
    static const engine::FieldTable table = F::Table({
        F::Member<&TunnixLevelPartCameraTarget::cameraTarget>("cameraTarget"),
    });
    return table;
}

void TunnixLevelPartCameraTarget::Start() { levelPart = GetComponentInParent<TunnixLevelPart>(); }

void TunnixLevelPartCameraTarget::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().GetComponent<TunnixPlayer>()) return;
    Vorrel::CameraController* rig = Vorrel::CameraManager::CurrentCameraController.Get();
    TunnixLevelPart* part = levelPart.Get();
    if (rig && !framedPoints.empty()) {
        const engine::Camera* cam = rig->cam.Get();
        const MazeFraming::View view = MazeFraming::ScreenView(hudBands, cam ? cam->fieldOfView : 60.0f);
        std::vector<glm::vec3> points(framedPoints.size());
        const glm::vec3 at = transform().position();
        for (size_t i = 0; i < points.size(); ++i) points[i] = at + framedPoints[i];
        const MazeCameraPose pose = MazeFraming::Frame(points, cameraPitch, view);
        rig->MoveCamera(pose.position, true, 2.0f, true, true);
        rig->RotateCamera(pose.rotation, true, 2.0f, true, true);
        MazeFraming::Trace(part ? part->name() : name(), MazeFraming::Project(points, pose, view), view);
    } else if (engine::Transform* pose = cameraTarget.Get(); rig && pose) {
        rig->MoveCamera(pose->position(), true, 2.0f, true, true);
        rig->RotateCamera(pose->rotation(), true, 2.0f, true, true);
    }
    TunnixLocker* locker = part ? part->locker.Get() : nullptr;
    TunnixLevel* level = TunnixLevel::Instance.Get();
    if (level) {
        TunnixLocker* last = level->lastLocker.Get();
        if (last && last != locker) {
            last->PlayerExitLevelPart();
            Vorrel::SoundManager::PlaySoundEffect("Section");
        }
    }
    if (locker) locker->PlayerEnterOnLevelPart();
    if (level) level->lastLocker = locker;
    MazeTrace::Record("enter", [&] { return nlohmann::json{{"section", part ? part->name() : name()}}; });
}
