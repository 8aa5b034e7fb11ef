/*
 * Scene loads pass through a queue: LoadScene checks a request and stores it, FlushLoads takes the
 * whole queue, and LoadNow does the work for each entry. LoadNow asks the source for detached root
 * objects, moves them into a new Scene and has World activate them together. Scenes are owned
 * here, while their objects are freed through World::DestroyNow, so both loading and unloading
 * need a current World. The survivors' scene is held apart from the loaded list, which keeps it
 * out of reach of a single load.
 */
#include "engine/scene/SceneManager.h"

#include "engine/platform/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace engine {

void CodeSceneSource::Add(std::string name, Builder builder) {
    builders_.emplace_back(std::move(name), std::move(builder));
}

// The first builder added under a name wins if a name was added twice. A builder returns nothing,
// so a found name counts as success whatever it put into roots.
bool CodeSceneSource::Build(const std::string& name, std::vector<TemplateObject>& roots, std::string& errors) {
    for (auto& [n, b] : builders_)
        if (n == name) {
            b(roots);
            return true;
        }
    errors = "no scene named \"" + name + "\" in this source";
    return false;
}

SceneManager* SceneManager::Current() { return Engine::Instance ? &Engine::Instance->scenes() : nullptr; }

SceneManager::SceneManager() : survivors_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
    // Objects made before the first load go into an untitled scene, replaced by that load.
    scenes_.push_back(std::make_unique<Scene>("Untitled", -1));
    active_ = scenes_.back().get();
}

SceneManager::~SceneManager() = default;

// Gives the first position of the name: with the list {"Menu", "Game"}, "Game" is 1 and "Shop" is
// -1.
int SceneManager::IndexOf(const std::string& name) const {
    auto it = std::find(buildList_.begin(), buildList_.end(), name);
    return it == buildList_.end() ? -1 : int(it - buildList_.begin());
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    if (IndexOf(name) < 0) {
        Log::Error("cannot load scene \"" + name + "\": it is not in the build list");
        return;
    }
    pending_.push_back({name, mode});
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    if (buildIndex < 0 || buildIndex >= int(buildList_.size())) {
        Log::Error("cannot load scene " + std::to_string(buildIndex) + ": the build list has " +
                   std::to_string(buildList_.size()) + " scenes");
        return;
    }
    // The index becomes a name here, so replacing the build list before the flush cannot redirect
    // the request to another scene.
    pending_.push_back({buildList_[size_t(buildIndex)], mode});
}

bool SceneManager::FlushLoads() {
    bool ok = true;
    // Loads requested while a scene comes to life wait for the next flush (the next frame).
    std::vector<Request> requests;
    requests.swap(pending_);
    // LoadNow stands left of && so that it runs even after an earlier failure: a failed load
    // followed by a good one still loads the second and returns false.
    for (const Request& r : requests) ok = LoadNow(r.name, r.mode) && ok;
    return ok;
}

bool SceneManager::LoadNow(const std::string& name, LoadSceneMode mode) {
    int index = IndexOf(name);
    if (index < 0) {
        Log::Error("cannot load scene \"" + name + "\": it is not in the build list");
        return false;
    }
    std::vector<TemplateObject> built;
    std::string errors;
    if (!source_ || !source_->Build(name, built, errors)) {
        Fail(name, source_ ? errors : "no scene source");
        return false;
    }
    if (mode == LoadSceneMode::Single) {
        while (!scenes_.empty()) UnloadScene(*scenes_.back());
    }
    scenes_.push_back(std::make_unique<Scene>(name, index));
    Scene& scene = *scenes_.back();
    // An additive load takes over as active only when no scene is active.
    if (mode == LoadSceneMode::Single || !active_) active_ = &scene;

    std::vector<GameObject*> roots;
    roots.reserve(built.size());
    for (TemplateObject& t : built) {
        GameObject* root = t.release();
        root->SetSceneRecursive(&scene);
        scene.AddRoot(root);
        roots.push_back(root);
    }
    // Activated in one call after every root is linked, so an Awake hook can already find objects
    // under the other new roots.
    World::Current()->Activate(roots);
    if (onSceneLoaded) onSceneLoaded(scene, mode);
    return true;
}

void SceneManager::Fail(const std::string& name, const std::string& errors) {
    const std::string message = "scene \"" + name + "\" was not loaded: " + errors;
    Log::Error(message);
    // Keeps the first failure; later ones are only logged.
    if (failedLoad_.empty()) failedLoad_ = message;
}

void SceneManager::FailActiveScene(const std::string& errors) { Fail(active_ ? active_->name() : "", errors); }

void SceneManager::UnloadScene(Scene& scene) {
    // Handles are collected first because destroying a root edits the scene's root list, and its
    // hooks may free other roots.
    std::vector<Handle> roots;
    for (GameObject* o : scene.rootObjects()) roots.push_back(o->handle());
    for (Handle h : roots)
        if (GameObject* o = AsGameObject(HandleTable::Get().Resolve(h))) World::Current()->DestroyNow(*o);
    // Objects made by OnDestroy hooks while unloading go with the scene too.
    while (!scene.rootObjects().empty()) World::Current()->DestroyNow(*scene.rootObjects().back());
    if (active_ == &scene) active_ = nullptr;
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == &scene; });
    scenes_.erase(it);
}

void SceneManager::UnloadAll() {
    while (!scenes_.empty()) UnloadScene(*scenes_.back());
    while (!survivors_->rootObjects().empty()) World::Current()->DestroyNow(*survivors_->rootObjects().back());
}

std::vector<Scene*> SceneManager::loadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_) out.push_back(s.get());
    return out;
}

void SceneManager::AdoptRoot(GameObject& root, Scene& scene) {
    root.SetSceneRecursive(&scene);
    scene.AddRoot(&root);
    World::Current()->Activate(root);
}

// The root must already belong to a scene, and RemoveRoot has to come before SetSceneRecursive,
// while root.scene() still names the old one.
void SceneManager::MoveToSurvivors(GameObject& root) {
    if (root.scene() == survivors_.get()) return;
    root.scene()->RemoveRoot(&root);
    root.SetSceneRecursive(survivors_.get());
    survivors_->AddRoot(&root);
}

}  // namespace engine
