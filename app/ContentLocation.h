#pragma once
// Finds the game's content folder at run time, so that a build, an installed tree and a copy of
// either all start without a path compiled in. The places, in order:
//   1. --content DIR
//   2. the TUNNIX_CONTENT environment variable
//   3. ../share/tunnix/content from the executable's folder (an installed tree, any prefix)
//   4. content/ beside the executable (an unpacked archive)
//   5. the folder named in the marker file `tunnix-source-content` that a build writes beside
//      the executable (a build tree; the file is never installed)
// A place given by the user (1, 2) is final: when it is not a folder the search stops there,
// since quietly running other content than the one asked for would mislead. A searched place
// (3 to 5) counts only when it holds scenes/build.json.

#include <string>

/// The inputs of the search, so a test can stage every case.
struct ContentSearch {
    std::string option;         ///< --content DIR; empty when not given
    std::string environment;    ///< $TUNNIX_CONTENT; empty when unset
    std::string executableDir;  ///< folder of the running executable; empty when unknown

    /// The search of this process: `option`, the environment and /proc/self/exe.
    static ContentSearch ForThisProcess(const std::string& option);
};

struct ContentLocation {
    std::string folder;  ///< the content folder found; empty when none was
    /// When nothing was found: one message naming every place tried, each with why it failed.
    std::string error;
    bool found() const { return !folder.empty(); }
};

/// Name of the marker file a build writes beside the executable.
inline constexpr const char* kSourceContentMarker = "tunnix-source-content";

ContentLocation FindContent(const ContentSearch& search);
/// How messages name the folder `found` came from: as the user gave it (--content DIR or
/// $TUNNIX_CONTENT, without a trailing '/'), else "content".
std::string ContentShownAs(const ContentSearch& search, const ContentLocation& found);
