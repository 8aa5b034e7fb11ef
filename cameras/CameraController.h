#pragma once
// CameraController: the template's camera rig, a component on a rig object that holds a camera.
// It remembers the rig's world pose at creation and can return to it, moves and turns the rig at
// once or with a timed glide, and converts between screen fractions and the camera's pixels.
//
// Lifecycle:
//   1. Awake: finds the camera among the rig's children when `cam` is unset (logging that the
//      reference should be set), then records the start pose.
//   2. MoveCamera / RotateCamera with lerp start a glide sequence on this component; its first
//      step runs in the frame it starts. One glide per kind (position, rotation) is held:
//      override stops the held one and starts anew, no override keeps a running one.
//      A glide that finishes on its own releases its hold, so a later request without override
//      is not dropped for the rest of the rig's life.
//   3. The glides stop when the rig's object is deactivated or destroyed.
// Trace: kind "camera", "glide" {seconds, real, of} when a glide starts, "landed" {of} when one
// reaches its target, "reset" on ResetCamera.

#include "engine/content/FieldTable.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/sequence/Sequence.h"
#include "engine/sequence/SequenceHandle.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Vorrel {

class CameraController : public engine::Component {
public:
    /// The rig's camera; looked up among the rig's children on creation when unset.
    engine::Ref<engine::Camera> cam;
    /// The rig's world pose at creation.
    glm::vec3 startPosition{0.0f};
    glm::quat startRotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// The glides this rig holds (empty, or a sequence that may still run).
    engine::SequenceHandle positionLerp;
    engine::SequenceHandle rotationLerp;

    /// (x × w, y × h) with w, h the camera's pixel size; the input unchanged without a camera.
    glm::vec2 RatioToPixelPosition(const glm::vec2& ratioBasedPosition) const;
    /// (x / w, y / h); the input unchanged without a camera.
    glm::vec2 PixelToRatioPosition(const glm::vec2& pixelBasedPosition) const;

    /// Back to the start pose at once. Running glides are not stopped.
    void ResetCamera();
    /// Moves the rig to world `target`: at once, or with a glide of `duration` seconds (≤ 0 lands
    /// in this frame) on real time when `isIgnoreTimeScale`, else on game time.
    void MoveCamera(const glm::vec3& target, bool isLerp, float duration, bool overrideLerp, bool isIgnoreTimeScale);
    /// The same for the world rotation (normalised lerp of quaternions, along the shorter arc).
    void RotateCamera(const glm::quat& target, bool isLerp, float duration, bool overrideLerp,
                      bool isIgnoreTimeScale);
    /// Stops both glides and releases them.
    void StopGlides();

    engine::Sequence LerpPosition(glm::vec3 target, float duration, bool isIgnoreTimeScale);
    engine::Sequence LerpRotation(glm::quat target, float duration, bool isIgnoreTimeScale);

    static const engine::FieldTable& Fields();

protected:
    void Awake() override;

private:
    glm::vec2 PixelSize() const;
    static void TraceGlide(const char* of, float duration, bool real);
};

}  // namespace Vorrel
