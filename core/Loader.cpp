/*
 * Leaves the boot scene once: announces the load, sets the frame rate, then requests the game
 * scenes, unless a cross-promotion holds it back at Start.
 */
#include "core/Loader.h"

#include "engine/platform/Log.h"
#include "engine/content/FieldTable.h"
#include "engine/time/Time.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace Vorrel {

bool (*Loader::crossPromoShown)() = nullptr;
engine::Event<> Loader::OnLoadGameScene;

const engine::FieldTable& Loader::Fields() {
    using F = engine::FieldsOf<Loader>;
    static const engine::FieldTable table = F::Table({
        F::Member<&Loader::isGameLoaded>("isGameLoaded"),
        F::Member<&Loader::buildSettings>("buildSettings"),
    });
    return table;
}

// The Single load below replaces the boot scene; this keeps the loader alive through it.
void Loader::Awake() { engine::DontDestroyOnLoad(gameObject()); }

void Loader::Start() {
    if (!crossPromoShown || !crossPromoShown()) LoadGameScene();
}

void Loader::LoadGameScene() {
    if (isGameLoaded) return;
    // Set before the raise, so a listener that calls back here returns at once instead of loading
    // twice.
    isGameLoaded = true;
    OnLoadGameScene.Raise();
    if (buildSettings) engine::Time::Get().SetTargetFrameRate(buildSettings->targetFPS);
    else engine::Log::Error("object \"" + gameObject().name + "\": Loader has no buildSettings; the frame rate stays as it is");
    engine::SceneManager& scenes = *engine::SceneManager::Current();
    // Single goes first, since it would drop a UI scene added before it.
    scenes.LoadScene("Gameplay", engine::LoadSceneMode::Single);
    scenes.LoadScene("UI", engine::LoadSceneMode::Additive);
}

}  // namespace Vorrel
