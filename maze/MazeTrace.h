#pragma once
// The maze's trace records (kind "maze"): slide, stop, stuck, pop, gate, enter, leave. The fields are
// built only when someone reads the trace, so a pop costs no allocation in an untraced run.

#include "engine/scene/Engine.h"

#include <nlohmann/json.hpp>

namespace MazeTrace {

/// True when a record would be written.
inline bool Wanted() {
    engine::Engine* e = engine::Engine::Instance;
    return e && e->trace().wanted();
}

/// Records `name` with the fields `make()` returns, when the trace is read.
template <class MakeFields>
void Record(const char* name, MakeFields&& make) {
    if (Wanted()) engine::Engine::Instance->trace().Record("maze", name, make());
}

}  // namespace MazeTrace
