/*
 * Finds the content folder by trying places in a fixed order and returns either the folder or an
 * error that lists what was tried. ForThisProcess gathers the inputs from the process, so
 * FindContent itself depends only on the search it is given and the disk. ContentShownAs then
 * gives the name to show for the folder found.
 */
#include "app/ContentLocation.h"

#include "engine/platform/SdlLibrary.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

bool IsFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool HoldsContent(const std::string& path) {
    // With an error code, a missing or unreadable path gives false instead of throwing.
    std::error_code ec;
    return fs::is_regular_file(fs::path(path) / "scenes" / "build.json", ec);
}

/// Why a searched folder does not count, for the error.
std::string WhyNot(const std::string& path) {
    return IsFolder(path) ? "no scenes/build.json in it" : "no such folder";
}

/// The first line of the build tree's marker file; empty when there is none.
std::string ReadMarker(const std::string& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

/// `--content` or TUNNIX_CONTENT: what the user named is the answer, or the error.
ContentLocation Given(const std::string& label, const std::string& path) {
    // A folder the user named only has to exist; it is not checked for scenes/build.json, and a
    // wrong name does not fall back to the other places.
    if (IsFolder(path)) return {path, ""};
    return {"", label + " names " + path + ", which is not a folder"};
}

std::string ExecutableDir() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) return self.parent_path().string();
    // Not Linux's /proc: ask SDL, which knows the other systems' ways.
    std::string unused;
    if (!engine::SdlLibrary::Open(unused)) return "";
    char* base = SDL_GetBasePath();
    if (!base) return "";
    // Copied before SDL's string is freed. The slashes at the end must go: parent_path of
    // "/opt/bin/" is "/opt/bin", not "/opt", which would move the installed place.
    std::string dir = base;
    SDL_free(base);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

}  // namespace

ContentSearch ContentSearch::ForThisProcess(const std::string& option) {
    const char* env = std::getenv("TUNNIX_CONTENT");
    // An unset variable becomes an empty string, so unset and empty are treated alike.
    return {option, env ? env : "", ExecutableDir()};
}

ContentLocation FindContent(const ContentSearch& s) {
    if (!s.option.empty()) return Given("--content", s.option);
    if (!s.environment.empty()) return Given("TUNNIX_CONTENT", s.environment);

    // Both "not" lines hold here, because a given option or variable has already returned above.
    std::string tried = "no content folder found (one that holds scenes/build.json); looked at, in order:\n"
                        "  --content: not given\n"
                        "  TUNNIX_CONTENT: not set\n";
    if (s.executableDir.empty()) {
        tried += "  the executable's folder: unknown (neither /proc/self/exe nor SDL could tell)\n";
    } else {
        const fs::path exe(s.executableDir);
        // For an executable in /usr/bin this is /usr/share/tunnix/content, and the next one is
        // /usr/bin/content.
        const std::string installed = (exe.parent_path() / "share" / "tunnix" / "content").string();
        const std::string beside = (exe / "content").string();
        const std::string marker = s.executableDir + "/" + kSourceContentMarker;
        for (const std::string& place : {installed, beside}) {
            if (HoldsContent(place)) return {place, ""};
            tried += "  " + place + ": " + WhyNot(place) + "\n";
        }
        const std::string source = ReadMarker(marker);
        // The build's marker comes last, and its folder counts only if it still holds content.
        if (!source.empty() && HoldsContent(source)) return {source, ""};
        if (source.empty()) tried += "  " + marker + " (written by a build): no such file\n";
        else tried += "  " + source + " (named by " + marker + "): " + WhyNot(source) + "\n";
    }
    return {"", tried + "name the folder with --content DIR or TUNNIX_CONTENT=DIR"};
}

std::string ContentShownAs(const ContentSearch& search, const ContentLocation& found) {
    if (!found.found()) return "content";
    // The option wins, as in FindContent. "levels/" is shown as "levels", a lone "/" stays, and a
    // folder found by searching is shown as "content".
    std::string given = !search.option.empty() ? search.option : search.environment;
    while (given.size() > 1 && given.back() == '/') given.pop_back();
    return given.empty() ? "content" : given;
}
