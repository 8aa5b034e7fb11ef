#pragma once
// GameCamera: the demo level's camera rig. It sticks to a target (the joystick humanoid makes
// itself the target) at a fixed world offset, with no smoothing; in the first-person set-up it
// sits two units above the target and turns with it.
//
// The rig is a chain of three transforms, found on creation: `hor` (this object, the root that
// moves), `vert` (its first child, the pitch node) and `parent` (vert's first child, holding the
// camera). Authored as they are they give the third-person view. A rig without those children is
// reported once, naming the object; it still follows with its root.
//
// Lifecycle: Awake sets Instance, then Init(); LateUpdate (after the character moved) runs
// FollowTarget(). A destroyed target counts as none.

#include "core/GameSettings.h"
#include "engine/content/FieldTable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <glm/vec3.hpp>

namespace Vorrel::Demo {

class GameCamera : public engine::Component {
public:
    /// The newest rig; set on creation.
    static engine::Ref<GameCamera> Instance;

    /// What the rig follows; none until a character sets it.
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Transform> hor;
    engine::Ref<engine::Transform> vert;
    engine::Ref<engine::Transform> parent;
    /// Offset of the root from the target, world units; (0, 2, 0) in first person.
    glm::vec3 defaultPositionOffset{0.0f, 6.0f, -6.0f};
    /// Read for forceFpsCamera.
    const GameSettings* gameSettings = nullptr;

    /// Finds the rig's nodes and applies the first-person placement when asked for.
    void Init();
    /// Root = target + offset; in first person the root also takes the target's rotation.
    void FollowTarget();

    static const engine::FieldTable& Fields();

protected:
    void Awake() override;
    void LateUpdate() override { FollowTarget(); }

private:
    bool FirstPerson() const { return gameSettings && gameSettings->forceFpsCamera; }
};

}  // namespace Vorrel::Demo
