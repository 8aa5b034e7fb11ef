/*
 * Holds a template request until the first Get, then asks the asset cache for it and keeps the
 * outcome, success or failure.
 */
#include "engine/content/LazyTemplate.h"

#include "engine/content/AssetCache.h"
#include "engine/content/ContentErrors.h"
#include "engine/platform/Log.h"
#include "engine/scene/Engine.h"

namespace engine {

void LazyTemplate::Defer(AssetCache& assets, std::string path, std::string file, JsonPos pos, std::string subject) {
    assets_ = &assets;
    path_ = std::move(path);
    file_ = std::move(file);
    pos_ = pos;
    subject_ = std::move(subject);
    root_ = nullptr;
    tried_ = false;
}

GameObject* LazyTemplate::Get() const {
    if (!tried_ && assets_) {
        // Set before the build, so a Get reached again while Template runs returns the null root
        // instead of starting a second build.
        tried_ = true;
        ContentErrors errors;
        std::string problem;
        root_ = assets_->Template(path_, errors, problem);
        if (!root_) {
            errors.Add(file_, pos_, subject_, problem);
            if (Engine* e = Engine::Instance) e->scenes().FailActiveScene(errors.Text());
            else Log::Error(errors.Text());
        }
    }
    return const_cast<GameObject*>(root_);
}

}  // namespace engine
