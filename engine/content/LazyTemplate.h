#pragma once
// LazyTemplate: a field that names a template file which is built the first time the game asks
// for it, not when the asset holding the field is read. A settings asset may name many templates
// of which a run uses one or two; building them all as it is read made start-up pay for every
// one (a third of a headless run's first frame, for the game's list of levels).
//
// Whether reading builds at once is the asset cache's choice (AssetCache::SetTemplatesOnFirstUse):
// the content check and the tools build every template as they read, so their errors come as
// they always did, in the chain of the files that name them. A game run defers: a template that
// does not build is found when it is first asked for, and is reported then with the same lines
// (its own errors, then the field that named it) as a failed load of the active scene, which ends
// a headless run with a content error and shows the error screen in a window.

#include "engine/base/JsonValue.h"
#include "engine/scene/GameObject.h"

#include <cstddef>
#include <string>

namespace engine {

class AssetCache;

class LazyTemplate {
public:
    LazyTemplate() = default;
    LazyTemplate(std::nullptr_t) {}
    /// A template that is already built (tests and code that make their own).
    LazyTemplate(const GameObject* root) : root_(root), tried_(root != nullptr) {}

    /// Names the template at `path` (a content path), built on the first Get. `file`, `pos` and
    /// `subject` say where it was named, for the line that reports it when it does not build.
    void Defer(AssetCache& assets, std::string path, std::string file, JsonPos pos, std::string subject);

    /// The template's root, or null when none is named or it has errors (reported once, on the
    /// first call). Building happens at most once.
    GameObject* Get() const;
    /// The content path named, or empty (a template set directly, or none).
    const std::string& path() const { return path_; }
    /// Whether the template was built (or was given built): reading it costs nothing more.
    bool built() const { return root_ != nullptr; }

private:
    AssetCache* assets_ = nullptr;
    std::string path_;
    std::string file_;
    JsonPos pos_;
    std::string subject_;
    mutable const GameObject* root_ = nullptr;
    mutable bool tried_ = false;
};

}  // namespace engine
