#pragma once
// The content commands of tunnix: --check-content and --dump-scene. Each makes its own engine
// (nothing comes to life) and returns the process exit code.

#include <string>

/// Loads every file of the content folder `dir` and solves every maze level against its par,
/// prints every error on stderr.
/// Returns 0 when clean, 3 otherwise.
/// `shownAs` names the folder in messages ("content", or the --content DIR given).
int CheckContent(const std::string& dir, const std::string& shownAs = "content");
/// Prints scene `name` as loaded, in content JSON, on stdout. Returns 0, or 3 (errors on stderr).
int DumpScene(const std::string& dir, const std::string& name, const std::string& shownAs = "content");
