#pragma once
// VirtualCamera: a camera pose that drives the main camera while it is the live one: the live
// virtual camera is the enabled one on an active object with the highest priority (ties go to
// the one enabled last). Switching cameras is done by activating and deactivating their objects.
//
// Pose: with a follow target, the position is the target's position plus `followOffset` (world
// axes), approached with `damping`; without one, the virtual camera's own position. With a
// look-at target the camera turns to face it; without one it keeps the virtual camera's own
// rotation. The virtual camera's own transform is moved to the pose too.

#include "engine/content/FieldTable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

class VirtualCamera : public Component {
public:
    int32_t priority = 10;
    Ref<Transform> follow;
    Ref<Transform> lookAt;
    glm::vec3 followOffset{0.0f, 6.0f, -8.0f};
    /// Seconds (real time) to close about two thirds of the gap to the follow point; 0 = locked.
    float damping = 0.0f;

    /// Moves this camera's transform to its pose for a frame of `dt` real seconds.
    void UpdatePose(float dt);

    static const FieldTable& Fields();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    unsigned long enableOrder_ = 0;
};

}  // namespace engine
