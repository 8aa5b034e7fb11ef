/*
 * Writes object trees as JSON in two stages: Dumper::Number gives out all ids, then Object
 * recurses through each root and writes it. The numbering must be finished first, because a field
 * may refer to an object or component that is written later. Both stages share ids_, which the
 * field writer also reads to turn references into numbers.
 */
#include "engine/content/SceneDumper.h"

#include "engine/content/ContentRegistry.h"
#include "engine/content/FieldWriter.h"

#include <cassert>

namespace engine {

namespace {

class Dumper {
public:
    // The writer keeps a reference to ids_, not a copy, so it sees the numbers given out after
    // construction.
    explicit Dumper(const AssetCache* assets) : writer_(assets, ids_) {}

    // All roots are numbered before references are examined, since a reference may cross from one
    // root to another. Two roots with one child each take 1 to 4, and the first marked component
    // gets 5. A component marked twice is numbered once: the second emplace fails and next_ stays.
    void Number(std::span<const GameObject* const> roots) {
        for (const GameObject* r : roots) NumberObjects(*r);
        for (const GameObject* r : roots) NumberReferencedComponents(*r);
        // Components that need their own id are numbered after every object.
        for (const Component* c : marked_)
            if (ids_.emplace(c, next_ + 1).second) ++next_;
    }

    JsonValue Object(const GameObject& o) const {
        JsonValue j = JsonValue::Object();
        auto id = ids_.find(&o);
        assert(id != ids_.end() && "every dumped object was numbered");
        j.Set("id", JsonValue::Integer(id->second));
        j.Set("name", JsonValue::String(o.name));
        if (o.tag != "Untagged") j.Set("tag", JsonValue::String(o.tag));
        if (o.layer() != 0) j.Set("layer", JsonValue::Integer(o.layer()));
        if (!o.activeSelf()) j.Set("active", JsonValue::Bool(false));
        const Transform& t = o.transform();
        if (t.localPosition() != glm::vec3(0.0f)) j.Set("position", writer_.Write(ValueTypeOf<glm::vec3>(), &t.localPosition()));
        // glm::quat takes w first, so this is the identity rotation.
        if (t.localRotation() != glm::quat(1, 0, 0, 0))
            j.Set("rotation", writer_.Write(ValueTypeOf<glm::quat>(), &t.localRotation()));
        if (t.localScale() != glm::vec3(1.0f)) j.Set("scale", writer_.Write(ValueTypeOf<glm::vec3>(), &t.localScale()));
        // The first component is the built-in Transform, whose pose is written above; an object
        // with nothing else gets no "components" key.
        if (o.components().size() > 1) {
            JsonValue& list = j.Set("components", JsonValue::Array());
            for (const Component* c : o.components().subspan(1)) list.Add(ComponentJson(*c));
        }
        if (t.childCount() > 0) {
            JsonValue& children = j.Set("children", JsonValue::Array());
            for (const Transform* child : t.children()) children.Add(Object(child->gameObject()));
        }
        return j;
    }

private:
    void NumberObjects(const GameObject& o) {
        ids_.emplace(&o, ++next_);
        for (const Transform* child : o.transform().children()) NumberObjects(child->gameObject());
    }

    // A component needs its own id when a reference to it cannot use its object's id.
    void NumberReferencedComponents(const GameObject& o) {
        for (const Component* c : o.components().subspan(1)) {
            const FieldTable* table = c->type().fields;
            if (!table) continue;
            const void* owner = table->fromComponent(const_cast<Component&>(*c));
            table->ForEach(owner, [&](const Field& f, const void* fieldOwner) {
                FieldWriter::VisitRefs(*f.type, f.Get(fieldOwner), [&](const ValueType& type, const engine::Object& target) {
                    if (type.kind != FieldKind::ComponentRef) return;
                    const auto& tc = static_cast<const Component&>(target);
                    // If object 4 has two components of the wanted type, a reference to the first
                    // can be written as 4, because findOn returns it, while the second is marked
                    // for its own id. A target whose object was not numbered lies outside the dump
                    // and is not marked.
                    if (type.findOn(tc.gameObject()) != &tc && ids_.count(&tc.gameObject()) && !ids_.count(&tc))
                        marked_.push_back(&tc);
                });
            });
        }
        for (const Transform* child : o.transform().children()) NumberReferencedComponents(child->gameObject());
    }

    JsonValue ComponentJson(const Component& c) const {
        JsonValue j = JsonValue::Object();
        j.Set("type", JsonValue::String(std::string(ContentRegistry::ContentName(c.type()))));
        if (auto it = ids_.find(&c); it != ids_.end()) j.Set("id", JsonValue::Integer(it->second));
        if (!c.enabled()) j.Set("enabled", JsonValue::Bool(false));
        if (const FieldTable* table = c.type().fields)
            writer_.WriteFields(*table, table->fromComponent(const_cast<Component&>(c)), j);
        return j;
    }

    FieldWriter::IdTable ids_;
    std::vector<const Component*> marked_;
    FieldWriter writer_;
    int64_t next_ = 0;
};

}  // namespace

JsonValue SceneDumper::DumpScene(std::span<const GameObject* const> roots, const AssetCache* assets) {
    Dumper d(assets);
    d.Number(roots);
    JsonValue scene = JsonValue::Object();
    JsonValue& objects = scene.Set("objects", JsonValue::Array());
    for (const GameObject* r : roots) objects.Add(d.Object(*r));
    return scene;
}

}  // namespace engine
