#pragma once
#include "engine/base/JsonValue.h"
#include "maze/Level.h"
