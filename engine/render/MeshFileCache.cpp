/*
 * Keeps weak pointers to loaded meshes by path, so lock() gives null once the last outside owner
 * lets go.
 */
#include "engine/render/MeshFileCache.h"

namespace engine {

MeshPtr MeshFileCache::Find(const std::string& path) const {
    const auto it = meshes_.find(path);
    return it != meshes_.end() ? it->second.lock() : nullptr;
}

void MeshFileCache::Keep(const std::string& path, const MeshPtr& mesh) { meshes_[path] = mesh; }

void MeshFileCache::Forget(const std::string& path) { meshes_.erase(path); }

}  // namespace engine
