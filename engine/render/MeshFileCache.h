#pragma once
// MeshFileCache: the meshes loaded from files, by file system path, shared while someone holds
// them (MeshFile::Load looks here first). Entries are weak: a mesh nobody draws any more is read
// again next time. Forget drops a path at once, for a file that changed on disk while its mesh is
// still drawn (the designer's --watch), so the next load reads the new file.

#include "engine/render/Mesh.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

class MeshFileCache {
public:
    /// The mesh loaded from `path` while it is held somewhere; null otherwise.
    MeshPtr Find(const std::string& path) const;
    /// Shares `mesh` as the mesh of `path` from now on.
    void Keep(const std::string& path, const MeshPtr& mesh);
    /// The next Find of `path` gives null, though the old mesh may still be drawn.
    void Forget(const std::string& path);

private:
    std::unordered_map<std::string, std::weak_ptr<Mesh>> meshes_;
};

}  // namespace engine
