#pragma once
// SceneDumper: object trees back to content JSON, in the form ObjectLoader reads: a scene dump
// loads back to the same objects, components and field values. Objects are numbered 1, 2, ...
// depth first; a component gets an id only when a reference needs it (the object's id stands
// for its first component of the referenced type). Template instances are written out in full.

#include "engine/base/JsonValue.h"
#include "engine/scene/GameObject.h"

#include <span>

namespace engine {

class AssetCache;

class SceneDumper {
public:
    /// {"objects": [...]} for a scene's roots. `assets` (may be null) names template roots.
    static JsonValue DumpScene(std::span<const GameObject* const> roots, const AssetCache* assets);
};

}  // namespace engine
