/*
 * Draws each part of a mesh at its own bone. BindBones matches parts to transforms by name and
 * stores the result by part index, so the name search runs on waking or a mesh swap, not per
 * frame. Collect and WorldBounds then read the same list and place parts by the same rule, which
 * keeps the bounds in line with what is drawn.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/render/DrawList.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {
// Searches depth first, testing a node before its children, so `root` itself can match and the
// first of several equal names wins.
Transform* FindBone(Transform& root, std::string_view name) {
    if (root.gameObject().name == name) return &root;
    for (Transform* c : root.children())
        if (Transform* t = FindBone(*c, name)) return t;
    return nullptr;
}
}  // namespace

SkinnedMeshRenderer::SkinnedMeshRenderer(MeshPtr mesh, MaterialPtr material) : mesh_(std::move(mesh)) {
    if (material) SetSharedMaterial(std::move(material));
}

void SkinnedMeshRenderer::SetSharedMesh(MeshPtr mesh) {
    mesh_ = std::move(mesh);
    // Before waking, only the mesh is stored; Awake does the binding. A null mesh leaves the bone
    // list empty.
    if (awakened()) BindBones();
}

void SkinnedMeshRenderer::Awake() {
    Renderer::Awake();
    // A mesh set earlier wins over `meshFile`. Loading must come before BindBones, which reads the
    // parts.
    if (!mesh_ && !meshFile.empty()) mesh_ = LoadContentMesh(meshFile);
    BindBones();
}

const FieldTable& SkinnedMeshRenderer::Fields() {
    using F = FieldsOf<SkinnedMeshRenderer>;
    static const FieldTable table = F::Table({
        F::Member<&SkinnedMeshRenderer::materialAssets>("materialAssets"),
        F::Member<&SkinnedMeshRenderer::meshFile>("meshFile"),
        F::Member<&SkinnedMeshRenderer::rootBone>("rootBone"),
        F::Member<&SkinnedMeshRenderer::createMissingBones>("createMissingBones"),
    });
    return table;
}

void SkinnedMeshRenderer::BindBones() {
    bones_.clear();
    if (!mesh_) return;
    Transform& root = rootBone ? *rootBone : transform();
    const std::vector<MeshPart>& parts = mesh_->parts;
    bones_.resize(parts.size());
    // Parents come before children in a well-made file; a part whose parent comes later, or
    // points at itself, hangs from the root instead.
    for (size_t i = 0; i < parts.size(); ++i) {
        Transform* bone = FindBone(root, parts[i].name);
        // Templates get no new child objects; their unmatched parts keep an empty entry.
        if (!bone && createMissingBones && !gameObject().isTemplate()) {
            const int p = parts[i].parent;
            const bool hasParent = p >= 0 && size_t(p) < i && bones_[size_t(p)];
            Transform& parent = hasParent ? *bones_[size_t(p)] : root;
            const glm::vec3 parentPivot = hasParent ? parts[size_t(p)].pivot : glm::vec3(0.0f);
            bone = &GameObject::Create(parts[i].name, &parent).transform();
            // Pivots share the mesh's space, so the local offset is the difference: parent pivot y
            // 1.0 and own pivot y 1.5 give 0.5.
            bone->SetLocalPosition(parts[i].pivot - parentPivot);
        }
        bones_[i] = bone;
    }
}

void SkinnedMeshRenderer::Collect(DrawList& list, const RenderView& /*view*/) {
    if (!mesh_) return;
    const glm::mat4 world = list.WorldMatrix(transform());
    const size_t n = mesh_->partCount();
    const Material* placeholder = mesh_->isPlaceholder ? Material::Placeholder().get() : nullptr;
    for (size_t i = 0; i < n; ++i) {
        // The list can be shorter than the mesh before binding, hence the index check.
        Transform* bone = i < bones_.size() ? bones_[i].Get() : nullptr;
        const glm::mat4 m = bone ? list.WorldMatrix(*bone) : glm::translate(world, mesh_->part(i).pivot);
        list.Add(*mesh_, uint32_t(i), placeholder ? *placeholder : MaterialFor(i), m);
    }
}

}  // namespace engine

namespace engine {

bool SkinnedMeshRenderer::WorldBounds(Bounds& out) {
    out = Bounds{};
    if (!mesh_) return true;
    const glm::mat4 world = transform().localToWorldMatrix();
    const size_t n = mesh_->partCount();
    for (size_t i = 0; i < n; ++i) {
        Transform* bone = i < bones_.size() ? bones_[i].Get() : nullptr;
        const glm::mat4 m = bone ? bone->localToWorldMatrix() : glm::translate(world, mesh_->part(i).pivot);
        out.Encapsulate(mesh_->partBounds(i).Transformed(m));
    }
    return true;
}

}  // namespace engine
