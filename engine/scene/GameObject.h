#pragma once
// GameObject: a named node of a scene, with a Transform, a tag, a layer, an active flag and an
// ordered list of components. Objects are either live (in a loaded scene, running the component
// lifecycle) or template objects (held by a Template or a scene being built; no lifecycle runs).

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Scene;
class GameObject;
GameObject& CopyWithRemap(const GameObject& original);

/// Deletes a template object tree without running any lifecycle hook.
struct TemplateDeleter {
    void operator()(GameObject* root) const;
};
/// Owner of a template object tree (a prefab, or the roots of a scene being built).
using TemplateObject = std::unique_ptr<GameObject, TemplateDeleter>;

class GameObject final : public Object {
public:
    /// A new live object at the root of the active scene, or under `parent` (in its scene).
    static GameObject& Create(std::string name = "GameObject", Transform* parent = nullptr);
    /// A new template object: it runs no lifecycle until instantiated or parented under a live one.
    static TemplateObject CreateTemplate(std::string name = "GameObject");

    std::string name;
    std::string tag = "Untagged";
    bool CompareTag(std::string_view t) const { return tag == t; }

    int layer() const { return layer_; }
    /// Layers are 0..31; other values are clamped with a warning.
    void SetLayer(int layer);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    /// Activation and deactivation run Awake/OnEnable/OnDisable for the subtree at once.
    void SetActive(bool active);

    /// The scene this object lives in; null for template objects.
    Scene* scene() const { return scene_; }
    bool isTemplate() const { return scene_ == nullptr; }

    /// Adds a component. On a live active object it is created (Awake) and enabled at once.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        T* c = new typename ComponentType::MadeAs<T>::type(std::forward<Args>(args)...);
        Attach(c, ComponentType::Of<T>());
        return *c;
    }
    /// Adds a component made by the content loader from its registered type (by `type.create`).
    Component& AddComponent(const ComponentType& type, Component* instance);

    std::span<Component* const> components() const { return components_; }

    /// The first component that is a `T`. Component classes are matched through their type
    /// record (a byte read after the first ask); other interfaces through dynamic_cast.
    template <class T> T* GetComponent() const {
        for (Component* c : components_)
            if (T* t = ComponentAs<T>(c)) return t;
        return nullptr;
    }
    template <class T> void GetComponents(std::vector<T*>& out) const {
        for (Component* c : components_)
            if (T* t = ComponentAs<T>(c)) out.push_back(t);
    }
    /// Depth first from this object; inactive objects are skipped unless asked for.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        GetComponents(out);
        for (Transform* child : transform_.children())
            child->gameObject().GetComponentsInChildren(out, includeInactive);
    }
    /// This object, then its parent chain.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const {
        for (const Transform* t = &transform_; t; t = t->parent()) {
            const GameObject& go = t->gameObject();
            if (!includeInactive && !go.activeInHierarchy()) continue;
            if (T* c = go.GetComponent<T>()) return c;
        }
        return nullptr;
    }

private:
    friend class World;
    friend class Transform;
    friend class SceneManager;
    friend struct TemplateDeleter;
    friend GameObject& CopyWithRemap(const GameObject& original);

    explicit GameObject(std::string name);
    GameObject(const GameObject& original, Object::CopyTag tag);
    ~GameObject() override;

    /// Copies `o` and its subtree as template objects, adopting the handles `remap` reserved.
    static GameObject& CopyTree(const GameObject& o, class HandleRemap& remap);
    void Attach(Component* c, const ComponentType& type);
    void SetSceneRecursive(Scene* scene);

    Transform transform_;
    std::vector<Component*> components_;  // [0] is &transform_
    Scene* scene_ = nullptr;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    bool dying_ = false;  // being destroyed right now: a second destroy is a no-op
};

// Component lookups forward to the owner.
template <class T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
    return owner_->GetComponentInParent<T>(includeInactive);
}

/// Copies `original` (live or template) with its subtree and components. References inside the
/// tree are remapped to the copies. The copy goes under `parent` (or to the root of the active
/// scene) and is brought to life: Awake for every component of the copy, then OnEnable.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);
/// A copy that stays a template object (no lifecycle); used by template nesting and pools.
TemplateObject InstantiateTemplate(const GameObject& original);

/// Destroys the object (and its children) or the component at the end of the frame.
/// Destroying twice, or destroying something already gone, is harmless.
void Destroy(GameObject& object);
void Destroy(Component& component);
/// Destroys at once: OnDisable and OnDestroy run before this returns.
void DestroyImmediate(GameObject& object);
void DestroyImmediate(Component& component);
/// Keeps the object's root tree alive across single scene loads.
void DontDestroyOnLoad(GameObject& object);

/// The game object behind an object pointer (one resolved from a handle), or null.
inline GameObject* AsGameObject(Object* o) {
    return o && o->kind() == Object::Kind::GameObject ? static_cast<GameObject*>(o) : nullptr;
}

}  // namespace engine
