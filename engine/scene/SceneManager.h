#pragma once
// SceneManager: the build list, the loaded scenes and scene loading.
//
// Loads are requested at any time and carried out at the end of the frame, in request order.
// A load first builds the new scene's objects as template objects; only when that succeeded are
// the old scenes unloaded (single mode) and the new objects brought to life, so a scene whose
// content has errors leaves the running game as it was. A single load destroys every object not
// marked DontDestroyOnLoad; the survivors live in their own scene, "DontDestroyOnLoad".

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class LoadSceneMode { Single, Additive };

/// Builds the objects of a scene by name. The engine's content loader is one; tests make their own.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    /// Fills `roots` with the scene's root objects (template objects) and returns true, or
    /// returns false with every problem in `errors`, one message a line.
    virtual bool Build(const std::string& name, std::vector<TemplateObject>& roots, std::string& errors) = 0;
};

/// A scene source of C++ functions, one per scene name.
class CodeSceneSource : public SceneSource {
public:
    using Builder = std::function<void(std::vector<TemplateObject>& roots)>;
    void Add(std::string name, Builder builder);
    bool Build(const std::string& name, std::vector<TemplateObject>& roots, std::string& errors) override;

private:
    std::vector<std::pair<std::string, Builder>> builders_;
};

class SceneManager {
public:
    SceneManager();
    ~SceneManager();
    static SceneManager* Current();

    void SetBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
    const std::vector<std::string>& buildList() const { return buildList_; }
    void SetSource(SceneSource* source) { source_ = source; }
    SceneSource* source() const { return source_; }

    /// Requests a load at the end of the frame. An unknown name or index logs an error naming
    /// it and changes nothing.
    void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    /// Carries out the pending loads now (end of frame; also used at start-up).
    /// Returns false when a load failed.
    bool FlushLoads();
    /// Loads at once, bypassing the queue. Returns false (and logs) when the scene has errors.
    bool LoadNow(const std::string& name, LoadSceneMode mode);

    Scene* activeScene() const { return active_; }
    /// Loaded scenes in load order; the survivors' scene is not among them.
    std::vector<Scene*> loadedScenes() const;
    Scene& survivors() { return *survivors_; }

    /// Puts a new root object into `scene` and brings it to life.
    void AdoptRoot(GameObject& root, Scene& scene);
    void MoveToSurvivors(GameObject& root);
    /// Destroys every scene and object, survivors included (engine shutdown).
    void UnloadAll();

    /// Visits every object of every loaded scene (survivors included), depth first.
    template <class F> void ForEachObject(F&& f, bool includeInactive) const;

    /// What went wrong with the first scene of the build list that failed to load in this run
    /// ("scene \"Gameplay\" was not loaded: content/scenes/Gameplay.json:3:1: ..."); empty while
    /// every load worked. The game cannot run without its scenes: the executable ends a
    /// headless run with a content error here, and shows an error screen in a window.
    const std::string& failedLoad() const { return failedLoad_; }
    /// Content the active scene needs turned out to have errors after the scene loaded (a
    /// template built on first use): logged and kept as failedLoad, worded as a load of that
    /// scene that failed with `errors`, so the run ends as it would have at the load.
    void FailActiveScene(const std::string& errors);

    /// Called after each completed load with the scene and mode (the trace listens here).
    std::function<void(const Scene&, LoadSceneMode)> onSceneLoaded;

private:
    struct Request {
        std::string name;
        LoadSceneMode mode;
    };
    int IndexOf(const std::string& name) const;
    void UnloadScene(Scene& scene);
    void Fail(const std::string& name, const std::string& errors);

    std::vector<std::string> buildList_;
    SceneSource* source_ = nullptr;
    std::vector<std::unique_ptr<Scene>> scenes_;  // loaded, in load order
    std::unique_ptr<Scene> survivors_;
    Scene* active_ = nullptr;
    std::vector<Request> pending_;
    std::string failedLoad_;
};

template <class F>
void ForEachObjectIn(GameObject& o, F& f, bool includeInactive) {
    if (!includeInactive && !o.activeSelf()) return;
    f(o);
    for (Transform* child : o.transform().children()) ForEachObjectIn(child->gameObject(), f, includeInactive);
}

template <class F>
void SceneManager::ForEachObject(F&& f, bool includeInactive) const {
    for (const auto& s : scenes_)
        for (GameObject* root : std::vector<GameObject*>(s->rootObjects())) ForEachObjectIn(*root, f, includeInactive);
    for (GameObject* root : std::vector<GameObject*>(survivors_->rootObjects()))
        ForEachObjectIn(*root, f, includeInactive);
}

/// The first component of type T in any loaded scene (active objects and enabled only, unless asked).
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    SceneManager::Current()->ForEachObject(
        [&](GameObject& o) {
            if (found) return;
            for (Component* c : o.components())
                if (auto* t = ComponentAs<T>(c); t && (includeInactive || c->enabled())) {
                    found = t;
                    return;
                }
        },
        includeInactive);
    return found;
}

template <class T>
void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) {
    SceneManager::Current()->ForEachObject(
        [&](GameObject& o) {
            for (Component* c : o.components())
                if (auto* t = ComponentAs<T>(c); t && (includeInactive || c->enabled())) out.push_back(t);
        },
        includeInactive);
}

}  // namespace engine
