/*
 * Opens the text libraries before the first FreeType call, then ties FreeType's shutdown to the
 * last shared owner.
 */
#include "engine/text/FreeTypeLibrary.h"

#include "engine/text/TextLibraries.h"

namespace engine {

std::shared_ptr<FreeTypeLibrary> FreeTypeLibrary::Start(std::string& error) {
    if (!TextLibraries::Open(error)) return nullptr;
    std::shared_ptr<FreeTypeLibrary> made(new FreeTypeLibrary());
    if (TextLib().FT_Init_FreeType(&made->library_) != 0) {
        // The return below destroys `made`; a null handle makes its destructor skip
        // FT_Done_FreeType.
        made->library_ = nullptr;
        error = "the font rasteriser did not start";
        return nullptr;
    }
    return made;
}

FreeTypeLibrary::~FreeTypeLibrary() {
    if (library_) TextLib().FT_Done_FreeType(library_);
}

}  // namespace engine
