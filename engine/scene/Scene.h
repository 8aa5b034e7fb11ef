#pragma once
// Scene: a named set of root objects, loaded from the build list or made by the engine
// (the survivors' scene that holds objects marked DontDestroyOnLoad).

#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

    const std::string& name() const { return name_; }
    /// Index in the build list; -1 for the survivors' scene.
    int buildIndex() const { return buildIndex_; }
    const std::vector<GameObject*>& rootObjects() const { return roots_; }

private:
    friend class GameObject;
    friend class Transform;
    friend class World;
    friend class SceneManager;
    void AddRoot(GameObject* o) { roots_.push_back(o); }
    void RemoveRoot(GameObject* o);

    std::string name_;
    int buildIndex_;
    std::vector<GameObject*> roots_;
};

}  // namespace engine
