/*
 * When the avatar enters the trigger, the camera is moved first and the current section is handed
 * over second. Start finds the section this trigger sits under, and OnTriggerEnter uses it to
 * reach the locker. TunnixLevel::lastLocker is the state shared between sections: it is read to
 * close the section being left, then overwritten with the new locker.
 */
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
    constexpr float kGlideSeconds = 2.0f;
    if (rig && !framedPoints.empty()) {
        const MazeFraming::View view = MazeFraming::RigView(*rig, hudBands);
        std::vector<glm::vec3> points(framedPoints.size());
        const glm::vec3 at = transform().position();
        // The offsets are added to the trigger's position alone, without its rotation or scale: a
        // trigger at (3, 0, 10) with offset (-2, 0, 4) gives (1, 0, 14).
        for (size_t i = 0; i < points.size(); ++i) points[i] = at + framedPoints[i];
        MazeFraming::FrameRig(*rig, points, MazeFraming::Frame(points, cameraPitch, view), view, kGlideSeconds,
                              part ? part->name() : name());
    } else if (engine::Transform* pose = cameraTarget.Get(); rig && pose) {
        MazeFraming::MoveRig(*rig, pose->position(), pose->rotation(), kGlideSeconds);
    }
    TunnixLocker* locker = part ? part->locker.Get() : nullptr;
    TunnixLevel* level = TunnixLevel::Instance.Get();
    if (level) {
        TunnixLocker* last = level->lastLocker.Get();
        // This has to run before lastLocker is overwritten below, or the two would always match
        // and nothing would close. A section without a locker still closes the previous one, but
        // then stores null, so the next entry closes nothing.
        if (last && last != locker) {
            last->PlayerExitLevelPart();
            Vorrel::SoundManager::PlaySoundEffect("Section");
        }
    }
    if (locker) locker->PlayerEnterOnLevelPart();
    if (level) level->lastLocker = locker;
    MazeTrace::Record("enter", [&] { return nlohmann::json{{"section", part ? part->name() : name()}}; });
}
