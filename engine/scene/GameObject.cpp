/*
 * Creates, copies, activates and destroys game objects. A null scene_ marks a template object, and
 * the methods branch on that: templates only change their own data, while live objects also report
 * to the World. Copying reserves handles for the whole tree, clones it as a template under the
 * active remap, then joins it to a parent or the active scene. Destruction of live objects is
 * handed to the World, at once or deferred.
 */
#include "engine/scene/GameObject.h"

#include "engine/platform/Log.h"
#include "engine/scene/HandleRemap.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

#include <cassert>

namespace engine {

GameObject::GameObject(std::string n) : name(std::move(n)) {
    kind_ = Kind::GameObject;
    transform_.owner_ = this;
    transform_.type_ = &ComponentType::Of<Transform>();
    // The transform is a member, yet it also sits in slot 0 so that component lookups find it.
    // Loops that delete or clone components therefore start at 1.
    components_.push_back(&transform_);
}

// Copies the object's own state and its transform's local pose; children and components are
// copied by CopyTree so that every handle of the tree is reserved before any is copied.
GameObject::GameObject(const GameObject& o, Object::CopyTag tag)
    : Object(o, tag), name(o.name), tag(o.tag), transform_(o.transform_), layer_(o.layer_), activeSelf_(o.activeSelf_) {
    kind_ = Kind::GameObject;
    // The copied transform must name this object as its owner, not the original.
    transform_.owner_ = this;
    transform_.type_ = &ComponentType::Of<Transform>();
    components_.push_back(&transform_);
}

GameObject::~GameObject() {
    // Frees only this object's own components; whoever deletes a tree must deal with the children
    // separately.
    for (size_t i = 1; i < components_.size(); ++i) delete components_[i];
}

void TemplateDeleter::operator()(GameObject* root) const {
    if (!root) return;
    assert(root->isTemplate());
    // Goes depth first, because deleting an object does not delete its children.
    for (Transform* child : root->transform().children()) (*this)(&child->gameObject());
    delete root;
}

GameObject& GameObject::Create(std::string name, Transform* parent) {
    auto* o = new GameObject(std::move(name));
    if (parent) {
        o->transform_.SetParent(parent, false);
        if (o->isTemplate()) return *o;  // a child of a template is part of it
    } else {
        SceneManager* scenes = SceneManager::Current();
        assert(scenes && "GameObject::Create needs a running Engine; use CreateTemplate otherwise");
        Scene* scene = scenes->activeScene();
        // Set before Activate, since isTemplate() reads scene_: a component added during
        // activation must already see a live object, or Attach would not report it to the World.
        o->scene_ = scene;
        scene->AddRoot(o);
        World::Current()->Activate(*o);
    }
    return *o;
}

TemplateObject GameObject::CreateTemplate(std::string name) { return TemplateObject(new GameObject(std::move(name))); }

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Warning("object \"" + name + "\": layer " + std::to_string(layer) + " is outside 0..31; clamped");
        // For example, 40 becomes 31 and -3 becomes 0.
        layer = layer < 0 ? 0 : 31;
    }
    layer_ = layer;
}

bool GameObject::activeInHierarchy() const {
    // Starts with the object itself and climbs to the root; a single inactive ancestor is enough
    // to answer false.
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Taken before the flag changes, so that the two hierarchy states can be compared. Under an
    // inactive parent, SetActive(true) flips activeSelf_ but was and now are both false, so the
    // World is not called.
    bool was = !isTemplate() && activeInHierarchy();
    activeSelf_ = active;
    // Templates and objects being destroyed keep the new flag but run no lifecycle.
    if (isTemplate() || dying_) return;
    bool now = activeInHierarchy();
    World* world = World::Current();
    if (!was && now) world->Activate(*this);
    else if (was && !now) world->Deactivate(*this);
}

void GameObject::Attach(Component* c, const ComponentType& type) {
    c->owner_ = this;
    c->type_ = &type;
    components_.push_back(c);
    // Comes last, so that the World receives a component with its owner and type set and already
    // in the list. On a dying object the component is attached without being reported.
    if (!isTemplate() && !dying_) World::Current()->ComponentAdded(*c);
}

// The object takes ownership of the instance and deletes it in its destructor. The type must be
// the record of the instance's own class, because clone casts to that class without a check.
Component& GameObject::AddComponent(const ComponentType& type, Component* instance) {
    Attach(instance, type);
    return *instance;
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    // The whole subtree must agree on its scene, as isTemplate() is answered per object from
    // scene_.
    for (Transform* child : transform_.children_) child->gameObject().SetSceneRecursive(scene);
}

// ---------------------------------------------------------------------------------------------
// Instantiate

namespace {

void ReserveTree(const GameObject& o, HandleRemap& remap) {
    remap.Reserve(o.handle());
    // The list includes the transform, so references to it are remapped too.
    for (Component* c : o.components()) remap.Reserve(c->handle());
    for (Transform* child : o.transform().children()) ReserveTree(child->gameObject(), remap);
}

}  // namespace

// Builds the copy of `o` and its subtree as template objects (no scene, no lifecycle yet).
GameObject& GameObject::CopyTree(const GameObject& o, HandleRemap& remap) {
    // The copy constructor adopts the reserved handle through the active remap, so this must run
    // between Activate and Deactivate.
    auto* copy = new GameObject(o, Object::CopyTag{});
    for (size_t i = 1; i < o.components_.size(); ++i) {
        const Component& c = *o.components_[i];
        if (!c.type_->clone) {
            // The copy goes on without this component. Its reserved handle stays unbound and is
            // released afterwards, so remapped references to it read as empty.
            Log::Error("object \"" + o.name + "\": component " + c.type_->name +
                       " cannot be copied (no copy constructor); the instance lacks it");
            continue;
        }
        Component* cc = c.type_->clone(c);
        cc->owner_ = copy;
        cc->type_ = c.type_;
        copy->components_.push_back(cc);
    }
    for (Transform* child : o.transform_.children_) {
        GameObject& cc = CopyTree(child->gameObject(), remap);
        // Both ends of the link are written directly, which leaves the copied local pose as it is
        // and keeps the children in their original order.
        cc.transform_.parent_ = &copy->transform_;
        copy->transform_.children_.push_back(&cc.transform_);
    }
    return *copy;
}

}  // namespace engine

namespace engine {

// Copies the tree with every handle inside it remapped; the copy is a template object.
GameObject& CopyWithRemap(const GameObject& original) {
    HandleRemap remap;
    ReserveTree(original, remap);
    // Reservation must be complete by now: activation sorts the pairs for lookup, and a reference
    // may point to an object that is copied later than its holder.
    remap.Activate();
    GameObject& copy = GameObject::CopyTree(original, remap);
    // Must be switched off before anything else is copied, as the next Activate asserts that no
    // remap is active.
    remap.Deactivate();
    remap.ReleaseUnbound();  // components that could not be copied
    return copy;
}

namespace {

GameObject& BringToLife(GameObject& copy, Transform* parent, bool worldPositionStays) {
    if (parent) {
        copy.transform().SetParent(parent, worldPositionStays);
        return copy;
    }
    SceneManager* scenes = SceneManager::Current();
    assert(scenes && "Instantiate needs a running Engine; use InstantiateTemplate otherwise");
    // The active scene takes over the copy, which until now was a template without an owner.
    scenes->AdoptRoot(copy, *scenes->activeScene());
    return copy;
}

}  // namespace

GameObject& Instantiate(const GameObject& original, Transform* parent) {
    // Passing false keeps the copied local pose, which is then read relative to the new parent.
    return BringToLife(CopyWithRemap(original), parent, false);
}

GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    GameObject& copy = CopyWithRemap(original);
    // The copy has no parent yet, so these local values are also world values, and passing true
    // below keeps them so. With an unrotated, unscaled parent at x = 10, a position of x = 12 ends
    // up as local x = 2.
    copy.transform().SetLocalPosition(position);
    copy.transform().SetLocalRotation(rotation);
    return BringToLife(copy, parent, true);
}

TemplateObject InstantiateTemplate(const GameObject& original) { return TemplateObject(&CopyWithRemap(original)); }

namespace {

// Template objects belong to their template; only live objects can be destroyed.
bool RefusedAsTemplate(const GameObject& object) {
    if (object.isTemplate()) Log::Error("cannot destroy template object \"" + object.name + "\" or its components; it belongs to its template");
    return object.isTemplate();
}

}  // namespace

void Destroy(GameObject& object) {
    if (!RefusedAsTemplate(object)) World::Current()->DestroyLater(object);
}

void Destroy(Component& component) {
    if (!RefusedAsTemplate(component.gameObject())) World::Current()->DestroyLater(component);
}

void DestroyImmediate(GameObject& object) {
    if (!RefusedAsTemplate(object)) World::Current()->DestroyNow(object);
}

void DestroyImmediate(Component& component) {
    if (!RefusedAsTemplate(component.gameObject())) World::Current()->DestroyNow(component);
}

void DontDestroyOnLoad(GameObject& object) {
    if (object.isTemplate()) return;
    // The root is moved, so passing a child keeps its entire tree, siblings included.
    SceneManager::Current()->MoveToSurvivors(object.transform().root().gameObject());
}

}  // namespace engine
