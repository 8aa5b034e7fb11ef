#pragma once
// FreeTypeLibrary: one started FreeType library, which the faces opened with it share (a
// FontLibrary's faces share one; a face opened on its own, as the content check does, starts its
// own). Each face holds it, so it ends after the last of them. Like FreeType's own library it is
// not for two threads at once.

#include <memory>
#include <string>

struct FT_LibraryRec_;

namespace engine {

class FreeTypeLibrary {
public:
    /// Starts one; null with `error` set when the text libraries are missing or FreeType does
    /// not start.
    static std::shared_ptr<FreeTypeLibrary> Start(std::string& error);
    ~FreeTypeLibrary();
    FreeTypeLibrary(const FreeTypeLibrary&) = delete;
    FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;

    FT_LibraryRec_* handle() const { return library_; }

private:
    FreeTypeLibrary() = default;
    FT_LibraryRec_* library_ = nullptr;
};

}  // namespace engine
