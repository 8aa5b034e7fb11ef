#pragma once
// KeyCam: keyboard key -> camera object, authored in content in the order the switcher uses:
//   {"entries": [{"key": "1", "value": 31}, {"key": "F2", "value": 32}]}
// Key names are the engine's (engine/input/Key.h).

#include "engine/content/SerializableDictionary.h"
#include "engine/input/Key.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

class KeyCam : public engine::SerializableDictionary<engine::Key, engine::Ref<engine::GameObject>> {};
