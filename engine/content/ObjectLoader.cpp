/*
 * Turns the JSON object descriptions of one content file into trees of template objects, going on
 * past most errors to report more than one. Build drives it: BuildObject recurses through the
 * descriptions, making objects and components and filling ids_; LinkParents moves top-level
 * entries under the objects they name; last, the queue in pending_ is read into component fields.
 * The queue holds pointers into both the JSON and the new objects, so both must stay alive until
 * Build is done with it.
 */
#include "engine/content/ObjectLoader.h"

#include "engine/content/AssetCache.h"
#include "engine/content/ContentRegistry.h"
#include "engine/content/NameHint.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

const char* kObjectKeys =
    "id, name, tag, layer, active, position, rotation, scale, template, overrides, parent, components, children";

std::string Subject(const std::string& name, const JsonValue* id) {
    std::string s = "object \"" + name + "\"";
    if (id && id->isInteger()) s += " (id " + std::to_string(id->integer()) + ")";
    return s;
}

}  // namespace

ObjectLoader::ObjectLoader(const std::string& file, AssetCache& assets, ContentErrors& errors)
    : assets_(assets), errors_(errors), reader_(assets.DisplayPath(file), assets, errors, &ids_) {}

bool ObjectLoader::Build(const JsonValue& list, std::vector<TemplateObject>& roots) {
    // The error list may already hold entries when Build starts, so success is judged by whether
    // the count grew during this call. Errors from building a named template count as well, since
    // assets_.Template gets the same list.
    const size_t before = errors_.reported();
    std::vector<TopLevel> top;
    if (!list.isArray()) {
        reader_.Error(list.pos, "", "objects", "expected a list of object descriptions, found " + list.Describe());
        return false;
    }
    top.reserve(list.items().size());
    for (const JsonValue& desc : list.items()) {
        TopLevel t{nullptr, nullptr, {}};
        t.object = BuildObject(desc, true, &t.parent, t.subject);
        if (t.object) top.push_back(std::move(t));
    }
    LinkParents(top);
    std::string subject;
    for (const PendingFields& p : pending_) {
        const FieldTable& table = *p.component->type().fields;
        ComponentSubject(p, subject);
        reader_.ReadFields(table, table.fromComponent(*p.component), *p.desc, subject, {"type", "id", "enabled"});
    }
    if (errors_.reported() != before) return false;  // `top` frees everything built
    // LinkParents has released each entry it attached, leaving null there, so only true roots
    // pass: of three entries where one names a parent, two are added.
    for (TopLevel& t : top)
        if (t.object) roots.push_back(std::move(t.object));
    return true;
}

// The failure paths still return a plain object, so the caller can go on checking the remaining
// keys and children. That object never reaches the caller of Build, because the error just
// reported makes Build fail.
TemplateObject ObjectLoader::MakeObject(const JsonValue& desc, std::string& subject) {
    const JsonValue* name = desc.Find("name");
    const JsonValue* id = desc.Find("id");
    std::string shownName = name && name->isString() ? name->string() : "GameObject";
    const JsonValue* path = desc.Find("template");
    if (!path) {
        subject = Subject(shownName, id);
        return GameObject::CreateTemplate(shownName);
    }
    subject = Subject(name && name->isString() ? shownName : "template instance", id);
    if (!path->isString()) {
        reader_.Error(path->pos, subject, "template", "expected the path of a template, found " + path->Describe());
        return GameObject::CreateTemplate(shownName);
    }
    if (std::string bad = AssetCache::CheckPath(path->string()); !bad.empty()) {
        reader_.Error(path->pos, subject, "template", bad);
        return GameObject::CreateTemplate(shownName);
    }
    std::string problem;
    const GameObject* root = assets_.Template(path->string(), errors_, problem);
    if (!root) {
        reader_.Error(path->pos, subject, "template", problem);
        return GameObject::CreateTemplate(shownName);
    }
    TemplateObject copy = InstantiateTemplate(*root);
    // Without a "name" key the object keeps the copied root's name, so later error lines show that
    // name instead of "template instance".
    if (!name) subject = Subject(copy->name, id);
    return copy;
}

TemplateObject ObjectLoader::BuildObject(const JsonValue& desc, bool topLevel, const JsonValue** parent,
                                         std::string& subject) {
    if (!desc.isObject()) {
        reader_.Error(desc.pos, "", "", "expected an object description {\"name\": ..., \"components\": [...]}, found " +
                                            desc.Describe());
        return nullptr;
    }
    TemplateObject o = MakeObject(desc, subject);
    const bool isInstance = desc.Find("template") != nullptr;
    // Keys are applied in file order, after any template copy is made, so a "name" or "position"
    // here replaces the copied one.
    for (const JsonValue::Member& m : desc.members()) ApplyKey(*o, m, subject, topLevel, isInstance, parent);
    return o;
}

// A value of the wrong kind is reported and the object keeps what it had, its default or the
// template's value.
void ObjectLoader::ApplyKey(GameObject& o, const JsonValue::Member& m, const std::string& subject, bool topLevel,
                            bool isInstance, const JsonValue** parent) {
    const std::string& key = m.key;
    const JsonValue& v = m.value;
    Transform& t = o.transform();
    auto fail = [&](const std::string& message) { reader_.Error(v.pos, subject, key, message); };
    if (key == "template") return;  // handled by MakeObject
    if (key == "id") {
        if (!v.isInteger()) fail("expected an integer id, found " + v.Describe());
        else RegisterId(v, o, subject);
    } else if (key == "name") {
        if (!v.isString()) fail("expected a string, found " + v.Describe());
        else o.name = v.string();
    } else if (key == "tag") {
        if (!v.isString()) fail("expected a string, found " + v.Describe());
        else o.tag = v.string();
    } else if (key == "layer") {
        // The range is tested on the full integer before the cast to int, which could otherwise
        // wrap: 4294967297 would turn into layer 1.
        if (!v.isInteger() || v.integer() < 0 || v.integer() > 31) fail("expected a layer number 0..31, found " + v.Describe());
        else o.SetLayer(int(v.integer()));
    } else if (key == "active") {
        if (!v.isBool()) fail("expected true or false, found " + v.Describe());
        else o.SetActive(v.boolean());
    } else if (key == "position" || key == "scale") {
        glm::vec3 p;
        if (reader_.Read(ValueTypeOf<glm::vec3>(), v, &p, subject, key))
            key == "position" ? t.SetLocalPosition(p) : t.SetLocalScale(p);
    } else if (key == "rotation") {
        glm::quat q;
        if (reader_.Read(ValueTypeOf<glm::quat>(), v, &q, subject, key)) t.SetLocalRotation(q);
    } else if (key == "parent") {
        // topLevel is tested first because AddChildren passes a null `parent`. Only an integer
        // value is stored, so LinkParents can call integer() on it without checking.
        if (!topLevel) fail("an object listed under \"children\" already has its parent");
        else if (!v.isInteger()) fail("expected the id of the parent object, found " + v.Describe());
        else *parent = &v;
    } else if (key == "components") {
        AddComponents(o, v, subject, false);
    } else if (key == "overrides") {
        if (!isInstance) fail("only a template instance (an object with \"template\") has overrides");
        else AddComponents(o, v, subject, true);
    } else if (key == "children") {
        AddChildren(o, v, subject);
    } else {
        reader_.Error(m.keyPos, subject, key, std::string("objects have no such field (they have ") + kObjectKeys + ")");
    }
}

// "components" adds new components; "overrides" (template instances only) sets fields of the
// first component of each type the copied root already has.
void ObjectLoader::AddComponents(GameObject& o, const JsonValue& list, const std::string& subject, bool overrides) {
    const char* key = overrides ? "overrides" : "components";
    if (!list.isArray()) {
        reader_.Error(list.pos, subject, key, "expected a list of components, found " + list.Describe());
        return;
    }
    ContentRegistry& registry = assets_.registry();
    for (const JsonValue& desc : list.items()) {
        const JsonValue* type = desc.isObject() ? desc.Find("type") : nullptr;
        if (!type || !type->isString()) {
            reader_.Error(desc.pos, subject, key,
                          "expected a component {\"type\": \"Name\", ...fields}, found " + desc.Describe());
            continue;
        }
        const ComponentType* ct = registry.FindComponent(type->string());
        // A registered type without a create function is refused like an unknown one, for
        // overrides too, although they create nothing.
        if (!ct || !ct->create) {
            reader_.Error(type->pos, subject, key,
                          type->string() == "Transform"
                              ? "the Transform is built in: write \"position\", \"rotation\" and \"scale\" on the object"
                              : "no component type \"" + type->string() + "\" is registered" +
                                    NameHint::DidYouMean(type->string(), registry.ComponentNames()));
            continue;
        }
        // Types are matched by the address of their ComponentType, so only the exact registered
        // type counts. With two Coin components on the root, the first is the one overridden.
        Component* found = nullptr;
        for (Component* existing : o.components())
            if (!found && &existing->type() == ct) found = existing;
        if (overrides && !found) {
            reader_.Error(type->pos, subject, key, "the template's root has no " + type->string() + " to override");
            continue;
        }
        Component& c = overrides ? *found : o.AddComponent(*ct, ct->create());
        // Neighbouring components of one object share a stored subject: three in one list give one
        // string and three entries with the same index. An index is kept rather than a pointer,
        // since growth of the vector moves its strings.
        if (objectSubjects_.empty() || objectSubjects_.back() != subject) objectSubjects_.push_back(subject);
        PendingFields pending{&c, &desc, type, objectSubjects_.size() - 1};
        pending_.push_back(pending);
        std::string componentSubject;
        // An override may carry an id too, which lets fields in this file refer to a component
        // copied from a template.
        if (const JsonValue* id = desc.Find("id")) {
            if (!id->isInteger()) {
                reader_.Error(id->pos, ComponentSubject(pending, componentSubject), "id",
                              "expected an integer id, found " + id->Describe());
            } else if (!ids_.emplace(id->integer(), &c).second) {
                // The failed emplace left the earlier holder in place, so the same insertion
                // inside RegisterId fails as well and takes its error path.
                RegisterId(*id, c, ComponentSubject(pending, componentSubject));  // reports the clash
            }
        }
        if (const JsonValue* enabled = desc.Find("enabled")) {
            if (!enabled->isBool())
                reader_.Error(enabled->pos, ComponentSubject(pending, componentSubject), "enabled",
                              "expected true or false, found " + enabled->Describe());
            else c.SetEnabled(enabled->boolean());
        }
    }
}

// 'object "A" (id 1) component "Marker"', made only when needed: most components have no error
// before their fields are read, and then one buffer serves them all.
const std::string& ObjectLoader::ComponentSubject(const PendingFields& p, std::string& out) const {
    out = objectSubjects_[p.objectSubject];
    out += " component \"";
    out += p.type->string();
    out += '"';
    return out;
}

void ObjectLoader::AddChildren(GameObject& o, const JsonValue& list, const std::string& subject) {
    if (!list.isArray()) {
        reader_.Error(list.pos, subject, "children", "expected a list of object descriptions, found " + list.Describe());
        return;
    }
    for (const JsonValue& desc : list.items()) {
        std::string childSubject;
        TemplateObject child = BuildObject(desc, false, nullptr, childSubject);
        if (!child) continue;
        child->transform().SetParent(&o.transform(), false);
        child.release();  // owned by its parent's tree now
    }
}

// The first holder keeps the id. ids_ receives only objects (from ApplyKey) and components (from
// AddComponents), so whatever is not a GameObject can be cast to Component.
void ObjectLoader::RegisterId(const JsonValue& id, Object& object, const std::string& subject) {
    auto [it, added] = ids_.emplace(id.integer(), &object);
    if (added) return;
    std::string other;
    if (auto* o = dynamic_cast<GameObject*>(it->second)) other = "object \"" + o->name + "\"";
    else other = "a component of object \"" + static_cast<Component*>(it->second)->name() + "\"";
    reader_.Error(id.pos, subject, "id", "id " + std::to_string(id.integer()) + " is already used by " + other);
}

// Entries are linked in file order, and each check sees the links made before it. If 1 names 2 as
// parent and 2 names 1, then 1 goes under 2, and the second link is refused because 1 is by then a
// child of 2; without that test the tree would become a loop.
void ObjectLoader::LinkParents(std::vector<TopLevel>& top) {
    for (TopLevel& t : top) {
        if (!t.parent) continue;
        const int64_t id = t.parent->integer();
        auto it = ids_.find(id);
        // An id that belongs to a component gives null here and is reported as no object.
        auto* parent = it == ids_.end() ? nullptr : dynamic_cast<GameObject*>(it->second);
        std::string problem;
        if (!parent) problem = "no object with id " + std::to_string(id) + " in this file";
        else if (parent == t.object.get() || parent->transform().IsChildOf(t.object->transform()))
            problem = "object " + std::to_string(id) + " is this object or one of its children";
        if (!problem.empty()) {
            reader_.Error(t.parent->pos, t.subject, "parent", problem);
            continue;
        }
        t.object->transform().SetParent(&parent->transform(), false);
        // From here the parent's tree owns the object; if Build fails later, it is freed along
        // with the root that `top` still holds.
        t.object.release();
    }
}

}  // namespace engine
