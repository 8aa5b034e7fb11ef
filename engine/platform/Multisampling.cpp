#include "engine/platform/Multisampling.h"

#include "engine/platform/Gl.h"

#include <cstring>

namespace engine {

bool IsSoftwareRasteriser() {
    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!r) return false;
    // Asked at every offscreen frame (the automatic choice is read afresh): no copy of the name.
    for (const char* software : {"llvmpipe", "softpipe", "SwiftShader", "Software"})
        if (std::strstr(r, software)) return true;
    return false;
}

int ChooseMsaa(int asked) {
    if (IsMsaaSetting(asked)) return asked;
    return IsSoftwareRasteriser() ? 0 : 4;
}

}  // namespace engine
