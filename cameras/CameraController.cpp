/*
 * Drives a rig's transform, either in one write or through two independent sequences, one for
 * position and one for rotation. Each request consults the matching handle to decide whether to
 * drop, replace or start a glide, and the sequence clears that handle after its final write. Both
 * sequences re-read the live pose every step, so a pose written from elsewhere bends the path but
 * not the end point. The start pose recorded in Awake is what a reset returns to.
 */
#include "cameras/CameraController.h"

#include "engine/platform/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/sequence/SequenceWaits.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace Vorrel {

const engine::FieldTable& CameraController::Fields() {
    using F = engine::FieldsOf<CameraController>;
    // Only the camera reference is listed; the start pose and the glide handles are run-time
    // state, filled by Awake and the move and rotate calls.
    static const engine::FieldTable table = F::Table({
        F::Member<&CameraController::cam>("cam"),
    });
    return table;
}

void CameraController::Awake() {
    if (!cam) {
        engine::Log::Error("Please serialize your cameras for performance");
        cam = GetComponentInChildren<engine::Camera>();
        if (!cam) engine::Log::Error("No camera found in children to bypass missing serialization");
    }
    startPosition = transform().position();
    startRotation = transform().rotation();
}

// The 1 × 1 fallback turns both conversions into identities and keeps the division defined. With a
// 1920 × 1080 camera, ratio (0.5, 0.5) gives pixel (960, 540).
glm::vec2 CameraController::PixelSize() const {
    const engine::Camera* c = cam.Get();
    if (!c) return {1.0f, 1.0f};
    return {float(c->pixelWidth()), float(c->pixelHeight())};
}

glm::vec2 CameraController::RatioToPixelPosition(const glm::vec2& ratioBasedPosition) const {
    return ratioBasedPosition * PixelSize();
}

glm::vec2 CameraController::PixelToRatioPosition(const glm::vec2& pixelBasedPosition) const {
    return pixelBasedPosition / PixelSize();
}

void CameraController::ResetCamera() {
    transform().SetPositionAndRotation(startPosition, startRotation);
    if (engine::Engine* e = engine::Engine::Instance) e->trace().Record("camera", "reset");
}

void CameraController::MoveCamera(const glm::vec3& target, bool isLerp, float duration, bool overrideLerp,
                                  bool isIgnoreTimeScale) {
    // An immediate move leaves a held glide running, and that glide still ends at its own target.
    if (!isLerp) {
        transform().SetPosition(target);
        return;
    }
    if (positionLerp.running()) {
        if (!overrideLerp) return;
        StopSequence(positionLerp);
    }
    positionLerp = {};
    // Traced before the sequence starts, so "glide" precedes "landed" even when the glide lands in
    // its first step.
    TraceGlide("position", duration, isIgnoreTimeScale);
    positionLerp = StartSequence(LerpPosition(target, duration, isIgnoreTimeScale));
}

void CameraController::RotateCamera(const glm::quat& target, bool isLerp, float duration, bool overrideLerp,
                                    bool isIgnoreTimeScale) {
    if (!isLerp) {
        transform().SetRotation(target);
        return;
    }
    if (rotationLerp.running()) {
        if (!overrideLerp) return;
        StopSequence(rotationLerp);
    }
    rotationLerp = {};
    TraceGlide("rotation", duration, isIgnoreTimeScale);
    rotationLerp = StartSequence(LerpRotation(target, duration, isIgnoreTimeScale));
}

void CameraController::StopGlides() {
    // The handles are cleared only after the stop calls, which need them to identify the
    // sequences.
    StopSequence(positionLerp);
    StopSequence(rotationLerp);
    positionLerp = {};
    rotationLerp = {};
}

namespace {

// Game time can stand still: a glide on it then adds 0 per step and holds its place, while one on
// real time goes on.
float FrameStep(bool real) {
    engine::Time& t = engine::Time::Get();
    return real ? t.unscaledDeltaTime() : t.deltaTime();
}

void TraceLanded(const char* of) {
    if (engine::Engine* e = engine::Engine::Instance) e->trace().Record("camera", "landed", {{"of", of}});
}

}  // namespace

// Each step blends from where the rig is now, so the share of the remaining gap covered per step
// grows from frame time / duration to 1, and the rig lands exactly when progress reaches duration
// (give or take the rounding of the summed frame times, so a glide of N frame steps takes N).
namespace {
// The tolerance absorbs float rounding: a summed progress of 0.999995 of the duration already
// counts as 1, which saves an extra step. Callers must rule out a zero duration first.
float Share(float progress, float duration) {
    const float w = progress / duration;
    return w >= 1.0f - 1e-5f ? 1.0f : std::clamp(w, 0.0f, 1.0f);
}
}  // namespace

engine::Sequence CameraController::LerpPosition(glm::vec3 target, float duration, bool isIgnoreTimeScale) {
    float progress = 0.0f;
    // With duration 1 and frames of 0.25 the shares are 0.25, 0.5, 0.75 and 1, leaving 0.75,
    // 0.375, 0.094 and 0 of the original gap, so the motion eases out. The duration test comes
    // first so that Share never divides by zero.
    while (duration > 0.0f && Share(progress, duration) < 1.0f) {
        progress += FrameStep(isIgnoreTimeScale);
        const glm::vec3 p = transform().position();
        transform().SetPosition(p + (target - p) * Share(progress, duration));
        co_await engine::NextFrame();
    }
    // Lands glides that skipped the loop; after a full loop it runs one frame past the step with
    // share 1 and writes the exact target again.
    transform().SetPosition(target);
    positionLerp = {};
    TraceLanded("position");
}

engine::Sequence CameraController::LerpRotation(glm::quat target, float duration, bool isIgnoreTimeScale) {
    float progress = 0.0f;
    while (duration > 0.0f && Share(progress, duration) < 1.0f) {
        progress += FrameStep(isIgnoreTimeScale);
        glm::quat from = transform().rotation();
        // Along the shorter arc: q and -q are the same rotation.
        const glm::quat to = glm::dot(from, target) < 0.0f ? -target : target;
        const float w = Share(progress, duration);
        // A weighted sum of two unit quaternions is shorter than 1 (about 0.92 halfway between
        // rotations 90 degrees apart), so it is normalised before use.
        transform().SetRotation(glm::normalize(from * (1.0f - w) + to * w));
        co_await engine::NextFrame();
    }
    transform().SetRotation(target);
    rotationLerp = {};
    TraceLanded("rotation");
}

void CameraController::TraceGlide(const char* of, float duration, bool real) {
    if (engine::Engine* e = engine::Engine::Instance)
        e->trace().Record("camera", "glide", {{"seconds", duration}, {"real", real}, {"of", of}});
}

}  // namespace Vorrel
