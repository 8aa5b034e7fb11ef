/*
 * Passes the renderer's component types and its one settings type to the given registry as
 * template arguments, so no content name is spelled out here. A further component needs its
 * include above and one more AddComponent line in Register.
 */
#include "engine/render/RenderContent.h"

#include "engine/content/ContentRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/render/WorldText.h"

namespace engine {

void RenderContent::Register(ContentRegistry& registry) {
    registry.AddComponent<Camera>();
    registry.AddComponent<VirtualCamera>();
    registry.AddComponent<Light>();
    registry.AddComponent<MeshRenderer>();
    registry.AddComponent<SkinnedMeshRenderer>();
    registry.AddComponent<ParticleSystem>();
    registry.AddComponent<Animator>();
    registry.AddComponent<WorldText>();
    registry.AddSettings<MaterialAsset>();
}

}  // namespace engine
