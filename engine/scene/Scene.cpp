/*
 * Takes a root object out of its scene's list, keeping the others in order; one that is not listed
 * is ignored.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

namespace engine {

void Scene::RemoveRoot(GameObject* o) {
    auto it = std::find(roots_.begin(), roots_.end(), o);
    if (it != roots_.end()) roots_.erase(it);
}

}  // namespace engine
