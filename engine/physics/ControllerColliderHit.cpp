/*
 * Reaches the touched collider's object and Transform through the hit; `collider` must not be null
 * here.
 */
#include "engine/physics/ControllerColliderHit.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"

namespace engine {

GameObject& ControllerColliderHit::gameObject() const { return collider->gameObject(); }
Transform& ControllerColliderHit::transform() const { return collider->transform(); }

}  // namespace engine
