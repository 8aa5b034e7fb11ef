#pragma once
// RenderContent: makes the renderer's components and material files loadable from content:
// Camera, VirtualCamera, Light, MeshRenderer, SkinnedMeshRenderer, ParticleSystem, Animator,
// WorldText and the MaterialAsset settings type. Call once when the game registers its types.

namespace engine {

class ContentRegistry;

struct RenderContent {
    static void Register(ContentRegistry& registry);
};

}  // namespace engine
