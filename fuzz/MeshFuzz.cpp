// Fuzz target: mesh files. Any text gives a mesh or one error naming the file, never a crash; a
// mesh has parts whose index ranges lie inside its index list, and indices inside its vertices.

#include "FuzzCheck.h"
#include "engine/render/MeshFile.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    engine::MeshPtr mesh = engine::MeshFile::Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json", error);
    if (!mesh) {
        FUZZ_CHECK(error.rfind("fuzz.json", 0) == 0, "an error names the file");
        return 0;
    }
    FUZZ_CHECK(!mesh->parts.empty(), "a mesh has parts");
    for (const engine::MeshPart& p : mesh->parts) {
        FUZZ_CHECK(p.firstIndex + uint64_t(p.indexCount) <= mesh->indices.size(), "a part's indices lie in the list");
        FUZZ_CHECK(p.parent < int(&p - mesh->parts.data()), "a parent comes before its part");
    }
    for (uint32_t i : mesh->indices) FUZZ_CHECK(i < mesh->vertices.size(), "indices name vertices");
    return 0;
}
