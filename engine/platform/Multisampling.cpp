/*
 * Detects software renderers by the driver's renderer string and settles how many samples to draw
 * with.
 */
#include "engine/platform/Multisampling.h"

#include "engine/platform/Gl.h"

#include <cstring>

namespace engine {

bool IsSoftwareRasteriser() {
    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!r) return false;
    for (const char* software : {"llvmpipe", "softpipe", "SwiftShader", "Software"})
        if (std::strstr(r, software)) return true;
    return false;
}

// Anything but 0, 2 or 4 counts as automatic, so 3 gives the same answer as -1.
int ChooseMsaa(int asked, bool softwareRasteriser) {
    if (IsMsaaSetting(asked)) return asked;
    return softwareRasteriser ? 0 : 4;
}

}  // namespace engine
