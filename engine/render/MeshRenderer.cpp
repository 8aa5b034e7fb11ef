#include "engine/render/MeshRenderer.h"

#include "engine/content/AssetCache.h"
#include "engine/render/DrawList.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshFile.h"
#include "engine/render/RenderView.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

MeshRenderer::MeshRenderer(MeshPtr m, MaterialPtr material) : mesh_(std::move(m)) {
    if (material) SetSharedMaterial(std::move(material));
}

MeshPtr LoadContentMesh(const AssetPath& file) {
    // Without an engine there is no content root to ask, so the path is used as it stands.
    const std::string full = Engine::Instance ? Engine::Instance->Module<AssetCache>().FullPath(file.path) : file.path;
    return MeshFile::Load(full);
}

void MeshRenderer::SetMesh(MeshPtr mesh) {
    mesh_ = std::move(mesh);
    BoundsChanged();
}

void MeshRenderer::Awake() {
    Renderer::Awake();
    if (mesh_) return;
    if (!meshFile.empty()) mesh_ = LoadContentMesh(meshFile);
    else mesh_ = PrimitiveMesh::Get(primitive);
}

bool MeshRenderer::WorldBounds(Bounds& out) {
    // Without a mesh the bounds are empty, yet the call still reports success.
    out = mesh_ ? mesh_->bounds().Transformed(transform().localToWorldMatrix()) : Bounds{};
    return true;
}

const FieldTable& MeshRenderer::Fields() {
    using F = FieldsOf<MeshRenderer>;
    static const FieldTable table = F::Table({
        F::Member<&MeshRenderer::materialAssets>("materialAssets"),
        F::Member<&MeshRenderer::meshFile>("meshFile"),
        F::Member<&MeshRenderer::primitive>("primitive"),
    });
    return table;
}

// Needs a non-null mesh_, which Collect checks first.
const Mesh& MeshRenderer::DrawnMesh(const glm::mat4& world, const RenderView& view) const {
    const Mesh& mesh = *mesh_;
    if (mesh.lods.empty() || !view.meshLods) return mesh;
    const Bounds& b = mesh.bounds();
    if (b.empty()) return mesh;
    const glm::vec3 centre(world * glm::vec4(b.centre(), 1.0f));
    // The largest axis scale is used so that a stretched mesh is not judged too small: scales 1, 3
    // and 2 give 3.
    const float scale = std::max({glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                                  glm::length(glm::vec3(world[2]))});
    return mesh.ForScreenHeight(view.ScreenHeight(centre, glm::length(b.extents()) * scale));
}

void MeshRenderer::Collect(DrawList& list, const RenderView& view) {
    if (!mesh_) return;
    const glm::mat4 world = list.WorldMatrix(transform());
    const Mesh* mesh = &DrawnMesh(world, view);
    // A placeholder mesh ignores the renderer's material slots.
    const Material* placeholder = mesh->isPlaceholder ? Material::Placeholder().get() : nullptr;
    if (mesh->parts.empty()) {
        list.Add(*mesh, 0, placeholder ? *placeholder : MaterialFor(0), world);
        return;
    }
    // The pivot is applied inside the object's space, so it turns and scales with the object: at
    // scale 2, a pivot 1.5 up sits 3 up.
    for (size_t i = 0; i < mesh->parts.size(); ++i)
        list.Add(*mesh, uint32_t(i), placeholder ? *placeholder : MaterialFor(i),
                 glm::translate(world, mesh->parts[i].pivot));
}

}  // namespace engine
