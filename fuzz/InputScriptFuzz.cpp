// Fuzz target: input scripts. Any text is a script or one "FILE:LINE: message" error; an accepted
// script is in frame order with finite positions.

#include "FuzzCheck.h"
#include "engine/input/InputScript.h"

#include <cmath>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::InputScript script;
    std::string error;
    if (!script.Parse(std::string_view(reinterpret_cast<const char*>(data), size), "in.txt", error)) {
        FUZZ_CHECK(error.rfind("in.txt:", 0) == 0, "an error names the file and line");
        FUZZ_CHECK(script.events().empty(), "a bad script keeps no events");
        return 0;
    }
    long last = 1;
    for (const engine::InputEvent& e : script.events()) {
        FUZZ_CHECK(e.frame >= last, "events are in frame order");
        FUZZ_CHECK(std::isfinite(e.position.x) && std::isfinite(e.position.y), "positions are finite");
        last = e.frame;
    }
    return 0;
}
