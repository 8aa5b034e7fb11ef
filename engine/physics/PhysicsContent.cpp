/*
 * Adds the collider types, the character mover and the body to the content registry, so that
 * content can use them; it keeps no state of its own.
 */
#include "engine/physics/PhysicsContent.h"

#include "engine/content/ContentRegistry.h"
#include "engine/physics/Body.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void PhysicsContent::Register(ContentRegistry& registry) {
    registry.AddComponent<BoxCollider>();
    registry.AddComponent<SphereCollider>();
    registry.AddComponent<CapsuleCollider>();
    registry.AddComponent<CharacterMover>();
    registry.AddComponent<Body>();
}

}  // namespace engine
