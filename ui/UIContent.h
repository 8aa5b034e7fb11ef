#pragma once
// UIContent: makes the screens and their parts loadable from content files.

#include "engine/content/ContentRegistry.h"

namespace Vorrel {

struct UIContent {
    static void Register(engine::ContentRegistry& registry);
};

}  // namespace Vorrel
