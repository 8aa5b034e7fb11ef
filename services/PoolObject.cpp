/*
 * Both defaults only deactivate the object; an override that skips them must do that itself.
 */
#include "services/PoolObject.h"

#include "engine/scene/GameObject.h"

namespace Vorrel {

void PoolObject::Init() { gameObject().SetActive(false); }

void PoolObject::Clear() { gameObject().SetActive(false); }

}  // namespace Vorrel
