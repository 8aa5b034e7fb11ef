#include "engine/platform/Multisampling.h"

#include "engine/platform/Gl.h"

namespace engine {

bool IsSoftwareRasteriser() {
    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!r) return false;
    const std::string name(r);
    for (const char* software : {"llvmpipe", "softpipe", "SwiftShader", "Software"})
        if (name.find(software) != std::string::npos) return true;
    return false;
}

int ChooseMsaa(int asked) {
    if (IsMsaaSetting(asked)) return asked;
    return IsSoftwareRasteriser() ? 0 : 4;
}

}  // namespace engine
