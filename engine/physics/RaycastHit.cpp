/*
 * Looks up the objects behind a hit; collider must be set, as gameObject() and a bodiless
 * transform() dereference it.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"

namespace engine {

Transform& RaycastHit::transform() const { return body ? body->transform() : collider->transform(); }
GameObject& RaycastHit::gameObject() const { return collider->gameObject(); }

}  // namespace engine
