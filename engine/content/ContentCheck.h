#pragma once
// ContentCheck: loads every content file once and collects every error: the build list, each
// scene in content/scenes/, each template in content/prefabs/ and each settings asset in
// content/settings/ (sub-folders included, files in name order). Nothing is brought to life: scenes
// are built as template objects and dropped.

#include "engine/content/AssetCache.h"
#include "engine/content/ContentErrors.h"

namespace engine {

class ContentCheck {
public:
    /// True when every file loaded cleanly; `errors` gets every problem, each reported once.
    [[nodiscard]] static bool Run(AssetCache& assets, ContentErrors& errors);
};

}  // namespace engine
