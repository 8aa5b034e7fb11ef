#pragma once
// ObjectLoader: builds template objects from the object descriptions of one content file.
//
// An object description (every key optional):
//   {
//     "id": 12,                       unique among the file's objects and components
//     "name": "LevelManager", "tag": "Untagged", "layer": 0, "active": true,
//     "position": [0, 0, 0], "rotation": [0, 90, 0] (Euler degrees), "scale": [1, 1, 1],
//     "template": "prefabs/Coin.json",  this object is a copy of that template's root (the keys
//                                       here override its name, pose, flags; components add)
//     "overrides": [ {"type": "Coin", "value": 5} ],  template instances: fields set on the first
//                                       component of that type the copied root has
//     "parent": 3,                    top-level entries only: become a child of object 3
//     "components": [ {"type": "LevelManager", "id": 13, "enabled": true, ...fields} ],
//     "children": [ ...object descriptions... ]
//   }
// Build order: every object and component first (so ids can point forward), then parents by
// id, then every component's fields. Any error leaves nothing built.

#include "engine/content/ContentErrors.h"
#include "engine/content/FieldReader.h"
#include "engine/base/JsonValue.h"
#include "engine/scene/GameObject.h"

#include <string>
#include <vector>

namespace engine {

class AssetCache;

class ObjectLoader {
public:
    /// `file` is the content path of the file ("scenes/Gameplay.json").
    ObjectLoader(const std::string& file, AssetCache& assets, ContentErrors& errors);

    /// Builds the objects of `list` (an array of descriptions) as template objects and adds the
    /// roots to `roots`. Returns false, adding nothing, when the file has any error.
    [[nodiscard]] bool Build(const JsonValue& list, std::vector<TemplateObject>& roots);

private:
    struct PendingFields {
        Component* component;
        const JsonValue* desc;
        const JsonValue* type;  // the "type" value
        size_t objectSubject;   // index in objectSubjects_
    };
    struct TopLevel {
        TemplateObject object;
        const JsonValue* parent;  // the "parent" value, or null
        std::string subject;
    };
    TemplateObject BuildObject(const JsonValue& desc, bool topLevel, const JsonValue** parent, std::string& subject);
    TemplateObject MakeObject(const JsonValue& desc, std::string& subject);
    void ApplyKey(GameObject& o, const JsonValue::Member& m, const std::string& subject, bool topLevel,
                  bool isInstance, const JsonValue** parent);
    void AddComponents(GameObject& o, const JsonValue& list, const std::string& subject, bool overrides);
    void AddChildren(GameObject& o, const JsonValue& list, const std::string& subject);
    void RegisterId(const JsonValue& id, Object& object, const std::string& subject);
    const std::string& ComponentSubject(const PendingFields& p, std::string& out) const;
    void LinkParents(std::vector<TopLevel>& top);

    AssetCache& assets_;
    ContentErrors& errors_;
    FieldReader::IdTable ids_;
    FieldReader reader_;
    std::vector<PendingFields> pending_;
    std::vector<std::string> objectSubjects_;  // of objects with components, in build order
};

}  // namespace engine
