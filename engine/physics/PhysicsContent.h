#pragma once
// PhysicsContent: makes the physics components loadable from content: BoxCollider,
// SphereCollider, CapsuleCollider, CharacterMover and Body, with the fields their headers list.
// Call once when the game registers its types.

namespace engine {

class ContentRegistry;

struct PhysicsContent {
    static void Register(ContentRegistry& registry);
};

}  // namespace engine
