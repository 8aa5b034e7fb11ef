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
    engine::Transform* pose = cameraTarget.Get();
    if (rig && pose) {
        rig->MoveCamera(pose->position(), true, 2.0f, true, true);
        rig->RotateCamera(pose->rotation(), true, 2.0f, true, true);
    }
    TunnixLevelPart* part = levelPart.Get();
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
