#pragma once
// PrimitiveMesh: the generated meshes every game needs. Each is made once and shared; sizes are
// those of a unit object so that scale sets the size:
//   Cube      1 x 1 x 1, centred
//   Sphere    diameter 1, centred
//   Capsule   radius 0.5, height 2 along y, centred
//   Cylinder  radius 0.5, height 2 along y, centred, capped
//   Plane     10 x 10 in x/z, facing +y
//   Quad      1 x 1 in x/y, facing -z (towards a camera looking along +z)
//   Dome      the upper half of a flattened sphere: diameter 1, height 0.4, standing on y = 0
//             with a flat base; a local y scale of -1 flips it inside out below its base

#include "engine/render/Mesh.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Plane, Quad, Dome, None };
/// Names for content files ("Cube" ... "Dome", "None").
const struct EnumTable& EnumNames(PrimitiveType);

class PrimitiveMesh {
public:
    /// The shared mesh of `type` (null for None). Do not edit it; copy it instead. Round shapes
    /// come with coarser stand-ins (Mesh::lods) for when they are small on screen: each takes
    /// over where a chord along its rings and rows strays by at most a pixel from an arc of the
    /// shape's bounding sphere on a screen 2,400 pixels tall (the shape's own outline, smaller than
    /// that sphere, moves by about a pixel or less).
    static const MeshPtr& Get(PrimitiveType type);
    /// "Cube", "Sphere", ... (as content names them); nullopt for unknown names.
    static std::optional<PrimitiveType> FromName(std::string_view name);
    static const char* Name(PrimitiveType type);
    /// The names a content file may give, "Cube, Sphere, ..." (for messages).
    static std::string NameList();
    /// A new mesh of `type` (not shared): the building block for composed meshes.
    static Mesh Make(PrimitiveType type);
};

}  // namespace engine
