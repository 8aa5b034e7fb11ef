#pragma once
// LevelOverride: a level template that replaces the catalogue's choice for every game of the run
// (`tunnix --level FILE`, so a designer plays a level straight from the editor). An engine
// module: set once at start-up; the level manager asks for it on every build. It also knows the
// templates a running game has loaded again (`tunnix --watch`): a level built from a template
// that was replaced is built from its latest version instead.

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

#include <unordered_map>

namespace Vorrel {

class LevelOverride : public engine::EngineModule {
public:
    explicit LevelOverride(engine::Engine&) {}

    /// The template to build instead of the catalogue's (owned by the asset cache), or null.
    const engine::GameObject* level = nullptr;

    /// From now on, builds of `old` (and of everything it replaced) build `latest`.
    void Replace(const engine::GameObject* old, const engine::GameObject* latest) {
        for (auto& [from, to] : replaced_)
            if (to == old) to = latest;
        replaced_[old] = latest;
        if (level == old) level = latest;
    }
    /// The latest version of `tpl` in the running engine (`tpl` itself when never replaced).
    static const engine::GameObject* Latest(const engine::GameObject* tpl) {
        engine::Engine* e = engine::Engine::Instance;
        const LevelOverride* o = e ? e->FindModule<LevelOverride>() : nullptr;
        if (!o || !tpl) return tpl;
        auto it = o->replaced_.find(tpl);
        return it == o->replaced_.end() ? tpl : it->second;
    }

    /// The running engine's override template, or null when none was set.
    static const engine::GameObject* Find() {
        engine::Engine* e = engine::Engine::Instance;
        const LevelOverride* o = e ? e->FindModule<LevelOverride>() : nullptr;
        return o ? o->level : nullptr;
    }

private:
    std::unordered_map<const engine::GameObject*, const engine::GameObject*> replaced_;
};

}  // namespace Vorrel
