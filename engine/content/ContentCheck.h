#pragma once
// ContentCheck: loads every content file once and collects every error: the build list, each
// scene in content/scenes/, each template in content/prefabs/, each settings asset in
// content/settings/, each file of a registered template loader's extension (text levels),
// and every other .json file, which must be well-formed and is loaded as a
// settings asset when it names a registered settings type (materials). Sub-folders included,
// files in name order. Every .json entry it cannot read (a folder it cannot open, a link to
// nowhere, a pipe) is an error and the walk goes on. Nothing is brought to life: scenes are built
// as template objects and dropped.

#include "engine/content/AssetCache.h"
#include "engine/content/ContentErrors.h"

namespace engine {

class ContentCheck {
public:
    /// True when every file loaded cleanly; `errors` gets every problem, each reported once.
    [[nodiscard]] static bool Run(AssetCache& assets, ContentErrors& errors);
};

}  // namespace engine
