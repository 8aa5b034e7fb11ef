/*
 * Trails the runner with a rig of nested transforms. Awake resolves the nodes and may replace the
 * offset for first person; a sequence begun in Start waits for the runner, while FollowTarget
 * eases the rig every late frame. Snap skips the easing for a newly found runner and for a game
 * reset. Both ways of moving take their goal from DesiredPosition, so they agree on where the rig
 * rests.
 */
#include "cameras/GameCameraController.h"

#include "core/GameManager.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/sequence/SequenceWaits.h"
#include "engine/time/Time.h"

#include <algorithm>

engine::Ref<GameCameraController> GameCameraController::Instance;
engine::Ref<engine::Component> GameCameraController::runner;

namespace {
constexpr glm::vec3 kFirstPersonOffset{0.0f, 2.0f, 0.0f};
constexpr glm::vec3 kFirstPersonEye{0.0f, 0.0f, 0.23f};
const glm::quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

engine::Transform* FirstChild(engine::Transform* t) { return t && t->childCount() > 0 ? &t->GetChild(0) : nullptr; }
}  // namespace

const engine::FieldTable& GameCameraController::Fields() {
    using F = engine::FieldsOf<GameCameraController>;
    static const engine::FieldTable table = F::Table({
        F::Member<&GameCameraController::target>("target"),
        F::Member<&GameCameraController::positionOffset>("positionOffset"),
        F::Member<&GameCameraController::eulerAnglesOffset>("eulerAnglesOffset"),
        F::Member<&GameCameraController::lerpSpeed>("lerpSpeed"),
        F::Member<&GameCameraController::xDiv>("xDiv"),
        F::Member<&GameCameraController::gameSettings>("gameSettings"),
        F::Member<&GameCameraController::camera>("camera"),
        F::Member<&GameCameraController::updateOnEditor>("updateOnEditor"),
    });
    return table;
}

void GameCameraController::Awake() {
    Instance = this;
    Init();
}

void GameCameraController::Init() {
    if (xDiv == 0.0f) {
        engine::Log::Warning("object \"" + gameObject().name +
                             "\": GameCameraController.xDiv is 0; the rig follows the runner's x fully (xDiv 1)");
        xDiv = 1.0f;
    }
    hor = &transform();
    // FirstChild accepts null, so a missing vert simply leaves parent empty, and the one check on
    // parent below covers both cases.
    vert = FirstChild(hor.Get());
    parent = FirstChild(vert.Get());
    if (!parent)
        engine::Log::Error("object \"" + gameObject().name +
                           "\": GameCameraController needs a child (vert) with a child (parent); only the root follows");
    if (!camera)
        engine::Log::Error("object \"" + gameObject().name +
                           "\": GameCameraController has no camera; a game reset leaves the view as it is");
    // From here on only the first-person set-up runs. FollowTarget still writes eulerAnglesOffset
    // to vert once there is a target, so the pitch then comes from that field and not from the
    // identity set here.
    if (!gameSettings || !gameSettings->forceFpsCamera) return;
    if (vert) vert->SetLocalPosition(glm::vec3(0.0f));
    hor->SetLocalPosition(glm::vec3(0.0f));
    if (parent) parent->SetLocalRotation(kIdentity);
    if (vert) vert->SetLocalRotation(kIdentity);
    hor->SetLocalRotation(kIdentity);
    positionOffset = kFirstPersonOffset;
    if (parent) parent->SetLocalPosition(kFirstPersonEye);
}

void GameCameraController::Start() { StartSequence(WaitForRunner()); }

engine::Sequence GameCameraController::WaitForRunner() {
    while (!runner) co_await engine::NextFrame();
    // FollowTarget may have found the runner already; setting the target and snapping again does
    // no harm.
    target = &runner->transform();
    Snap();
    Vorrel::GameManager::OnGameReset.Add(this, &GameCameraController::ResetPos);
    subscribed_ = true;
}

void GameCameraController::OnDestroy() {
    // The flag is raised only after the handler was added, so a rig destroyed while still waiting
    // for a runner has nothing to remove.
    if (subscribed_) Vorrel::GameManager::OnGameReset.Remove(this, &GameCameraController::ResetPos);
}

glm::vec3 GameCameraController::DesiredPosition(const glm::vec3& p) const {
    // xDiv is public and may be set to 0 after Init, so the division is guarded again. With the
    // default offset and divisor, a runner at (4, 0, 10) gives (2, 5, 3).
    const float div = xDiv == 0.0f ? 1.0f : xDiv;
    return glm::vec3(p.x / div, p.y, p.z) + positionOffset;
}

void GameCameraController::Snap() {
    if (engine::Transform* t = target.Get()) transform().SetPosition(DesiredPosition(t->position()));
}

bool GameCameraController::FindRunner() {
    engine::Component* found = runner.Get();
    if (!found) return false;
    target = &found->transform();
    Snap();
    return true;
}

void GameCameraController::FollowTarget() {
    // A target that has gone makes the rig adopt the current runner and snap to it, so the easing
    // below then has no distance left to cover.
    if (!target && !FindRunner()) return;
    engine::Transform& rig = transform();
    const glm::vec3 r = rig.position();
    // At 60 frames a second and lerpSpeed 12 this is 0.2, a fifth of the remaining way. A 0.1
    // second frame would give 1.2; the clamp makes it 1, so the rig lands on the goal and never
    // overshoots.
    const float k = std::clamp(engine::Time::Get().deltaTime() * lerpSpeed, 0.0f, 1.0f);
    rig.SetPosition(r + (DesiredPosition(target->position()) - r) * k);
    if (vert) vert->SetEulerAngles(eulerAnglesOffset);
}

void GameCameraController::ResetPos(bool /*obj*/) {
    // The runner may be gone already (its level is rebuilt on the same reset): then only the
    // camera goes back to rest, and the follow step finds the new runner.
    Snap();
    if (engine::Transform* c = camera.Get()) {
        c->SetLocalPosition(glm::vec3(0.0f));
        c->SetLocalRotation(kIdentity);
    }
}
