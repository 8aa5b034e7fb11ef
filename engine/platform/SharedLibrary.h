#pragma once
// SharedLibrary: a library opened by name when a run first needs it.
//
// The executable links only what every run uses, so that start-up loads little. A library that
// some runs need and others never do (SDL for a window or a sound device, the text libraries for
// a run that lays out text, OpenGL for drawing) is opened the first time it is wanted, and the
// functions the engine calls are looked up into a table of pointers that callers go through. A
// function the library lacks fails the open, naming it, rather than a call later on.
//
// The browser build links every library into the module: there nothing is opened at run time,
// and the tables are filled with the functions themselves.

#include <string>

namespace engine {

class SharedLibrary {
public:
    explicit SharedLibrary(const char* soname) : soname_(soname) {}

    /// Opens the library the first time (it stays loaded for the rest of the process) and calls
    /// `fill(*this)`, which looks its functions up with Find and returns the name of the first
    /// one missing, or null. Later calls give the first answer at once. False, with `error`
    /// naming the library and what the loader said, when it or a function is missing.
    template <class Fill>
    bool Open(Fill fill, std::string& error) {
        if (!tried_) {
            tried_ = true;
            if (Load()) {
                const char* missing = fill(*this);
                if (missing) error_ = std::string(soname_) + " has no function " + missing + " (too old?)";
                ok_ = !missing;
            }
        }
        if (!ok_) error = error_;
        return ok_;
    }
    /// The address of the symbol `name` in the opened library, or null.
    void* Find(const char* name) const;

private:
    bool Load();

    const char* soname_;
    [[maybe_unused]] void* handle_ = nullptr;  // the browser build opens nothing
    bool tried_ = false;
    bool ok_ = false;
    std::string error_;
};

}  // namespace engine

/// Looks up the function `name` of `library` into the member of the same name of `table`;
/// returns the name from the enclosing fill function when it is missing. The name is expanded
/// first, so versioned names (ICU's ubrk_open is ubrk_open_72) are looked up as they are exported.
#define TUNNIX_LIBRARY_STRING2(name) #name
#define TUNNIX_LIBRARY_STRING(name) TUNNIX_LIBRARY_STRING2(name)
#define TUNNIX_LIBRARY_FIND(library, table, name)                                                 \
    table.name = reinterpret_cast<decltype(table.name)>(library.Find(TUNNIX_LIBRARY_STRING(name))); \
    if (!table.name) return TUNNIX_LIBRARY_STRING(name);
