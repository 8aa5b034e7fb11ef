#pragma once
// GameCameraController: the camera rig that trails the runner (CharacterPlayer). It keeps a
// fixed offset from the runner, follows its sideways movement only partly (x is divided by
// `xDiv`), closes clamp(frame time x lerpSpeed, 0, 1) of the remaining distance each late frame,
// and holds its pitch node (`vert`) at fixed world angles. With the game settings'
// forceFpsCamera it becomes a first-person framing, two units above the runner.
//
// The rig is three transforms found on creation: `hor` (this object, what moves), `vert` (its
// first child) and `parent` (vert's first child, moved only by the first-person set-up); the
// camera itself is the `camera` reference, put back to its local rest on every game reset.
//
// Lifecycle:
//   Awake      Instance = this; Init() (an xDiv of 0 becomes 1, warned)
//   Start      a sequence waits for `runner` (CharacterPlayer's), snaps to it, then subscribes
//              ResetPos to OnGameReset
//   LateUpdate FollowTarget(): with no target it takes `runner` when there is one, each frame
//   OnDestroy  removes the reset subscription
// Desired position for a target at p: D(p) = (p.x / xDiv, p.y, p.z) + positionOffset.

#include "core/GameSettings.h"
#include "engine/content/FieldTable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/sequence/Sequence.h"

#include <glm/vec3.hpp>

class GameCameraController : public engine::Component {
public:
    /// The newest rig; set on creation.
    static engine::Ref<GameCameraController> Instance;
    /// The runner the rig trails: the newest runner names itself here on creation (the demo's
    /// characters sit above the cameras, so the rig does not look them up by type).
    static engine::Ref<engine::Component> runner;

    /// What the rig follows: found at run time (or authored).
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Transform> hor;
    engine::Ref<engine::Transform> vert;
    engine::Ref<engine::Transform> parent;
    /// Added to the followed point; (0, 2, 0) in first person.
    glm::vec3 positionOffset{0.0f, 5.0f, -7.0f};
    /// World Euler angles (degrees) given to `vert` every late frame.
    glm::vec3 eulerAnglesOffset{25.0f, 0.0f, 0.0f};
    float lerpSpeed = 12.0f;
    /// Divisor of the target's x; 0 is read as 1 (warned once).
    float xDiv = 2.0f;
    /// Read for forceFpsCamera only.
    const Vorrel::GameSettings* gameSettings = nullptr;
    /// The camera object; its local pose is reset on game reset.
    engine::Ref<engine::Transform> camera;
    /// Editor-only switch; nothing reads it at run time.
    bool updateOnEditor = false;

    /// Game reset: snap to the target (when there still is one) and put the camera back at rest.
    void ResetPos(bool obj);
    void Init();
    void FollowTarget();
    /// D(p) for the current offset and xDiv.
    glm::vec3 DesiredPosition(const glm::vec3& p) const;

    static const engine::FieldTable& Fields();

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override { FollowTarget(); }
    void OnDestroy() override;

private:
    engine::Sequence WaitForRunner();
    bool FindRunner();
    void Snap();

    bool subscribed_ = false;
};
