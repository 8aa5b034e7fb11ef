#include "core/GameSetup.h"

bool GameSetup::Install(engine::Engine& engine, const std::string& firstScene) {
    // Until scenes come from content files, the boot scene is an empty stage.
    scenes_.Add("boot", [](std::vector<engine::TemplateObject>& roots) {
        roots.push_back(engine::GameObject::CreateTemplate("Main Camera"));
    });
    engine.scenes().SetBuildList({"boot"});
    engine.scenes().SetSource(&scenes_);
    const std::string first = firstScene.empty() ? engine.scenes().buildList().front() : firstScene;
    return engine.scenes().LoadNow(first, engine::LoadSceneMode::Single);
}
