#pragma once
// LevelOverride: a level template that replaces the catalogue's choice for every game of the run
// (`tunnix --level FILE`, so a designer plays a level straight from the editor). An engine
// module: set once at start-up; the level manager asks for it on every build.

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace Vorrel {

class LevelOverride : public engine::EngineModule {
public:
    explicit LevelOverride(engine::Engine&) {}

    /// The template to build instead of the catalogue's (owned by the asset cache), or null.
    const engine::GameObject* level = nullptr;

    /// The running engine's override template, or null when none was set.
    static const engine::GameObject* Find() {
        engine::Engine* e = engine::Engine::Instance;
        const LevelOverride* o = e ? e->FindModule<LevelOverride>() : nullptr;
        return o ? o->level : nullptr;
    }
};

}  // namespace Vorrel
