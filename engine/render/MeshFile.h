#pragma once
// MeshFile: our small JSON mesh format, for characters and props made of parts.
//
//   {
//     "name": "Humanoid",
//     "parts": [
//       { "name": "Body", "pivot": [0, 0.9, 0],
//         "shapes": [ { "primitive": "Capsule", "position": [0, 0, 0], "rotation": [0, 0, 0],
//                       "scale": [0.5, 0.35, 0.5], "color": [0.3, 0.6, 1, 1] } ] },
//       { "name": "Head", "parent": "Body", "pivot": [0, 1.5, 0],
//         "vertices": [[x, y, z], ...], "normals": [[x, y, z], ...], "triangles": [0, 1, 2, ...],
//         "color": [1, 0.8, 0.6, 1] }
//     ]
//   }
//
// A part is made of primitive shapes (placed relative to the part's pivot; rotation in degrees,
// applied Z, X, Y) and/or raw triangles (vertices relative to the pivot; normals optional, made
// flat per triangle when missing). "parent" names an earlier part: skinned renderers build their
// bones in that tree. Colours are RGBA 0..1 (alpha optional) and tint the vertices.
//
// The file is read by the content JSON reader (strict, nesting limited). Errors name the file,
// line and column, the part and the field. A file that cannot be read or parsed gives the
// placeholder mesh (a magenta cube, so the gap shows on screen) and one logged error.

#include "engine/render/Mesh.h"

#include <string>

namespace engine {

class MeshFile {
public:
    /// Parses mesh JSON; `source` names it in errors. Null with `error` set on failure.
    static MeshPtr Parse(const std::string& text, const std::string& source, std::string& error);
    /// Loads (once per path and engine; later calls share the mesh while it is held) or logs an
    /// error and returns Placeholder().
    static MeshPtr Load(const std::string& path);
    /// A magenta unit cube.
    static const MeshPtr& Placeholder();
};

}  // namespace engine
