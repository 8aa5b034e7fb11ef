#pragma once
// ExitCode: what the tunnix executable tells its caller, named once. main, the content tools,
// --solve, --generate, --level-sheet and --autoplay return these; the manual page's EXIT STATUS
// and the numbers in the option table's help are written from ExitCodeTable(), and the tests
// compare against the names. Two numbers carry a second meaning for one tool (5 and 6 with
// --solve, 6 with --generate): the tools print which.

#include <span>
#include <string>
#include <string_view>

enum class ExitCode : int {
    Ok = 0,
    NoWindow = 1,           // no window could be opened
    BadUsage = 2,           // a bad command line or input script; --generate: DIR unwritable
    ContentError = 3,       // the content has errors, or no content folder was found
    ImageNotWritten = 4,    // a screenshot (or the level sheet) asked for was not written
    TraceNotWritten = 5,    // the trace could not be written (a full disk)
    Unwinnable = 5,         // --solve: the level cannot be won
    SearchTooLarge = 6,     // --solve: too many positions for a verdict
    RangesUnmet = 6,        // --generate: the asked ranges cannot be met
    AutoplayCannotPlay = 7, // --autoplay met a level it cannot play
    AutoplayLost = 8,       // --autoplay lost a level, fell out of step, or a level did not end in time
};

/// The number main returns for `code`.
constexpr int Code(ExitCode code) { return static_cast<int>(code); }

struct ExitCodeRow {
    ExitCode code;
    /// The name as help text writes it between braces: "{Unwinnable}".
    std::string_view name;
    /// One sentence for the manual page; option names as they are typed (--solve).
    const char* meaning;
};

/// Every name with its meaning, in number order; names that share a number stand together.
inline constexpr ExitCodeRow kExitCodeRows[] = {
    {ExitCode::Ok, "Ok", "normal end"},
    {ExitCode::NoWindow, "NoWindow", "no window could be opened (try --headless)"},
    {ExitCode::BadUsage, "BadUsage", "bad command line or input script; with --generate: DIR cannot be written"},
    {ExitCode::ContentError, "ContentError", "content errors, or no content folder found"},
    {ExitCode::ImageNotWritten, "ImageNotWritten", "a screenshot asked for was not written"},
    {ExitCode::TraceNotWritten, "TraceNotWritten", "the trace could not be written (a full disk)"},
    {ExitCode::Unwinnable, "Unwinnable", "with --solve: the level cannot be won"},
    {ExitCode::SearchTooLarge, "SearchTooLarge", "with --solve: the search met too many positions to give a verdict"},
    {ExitCode::RangesUnmet, "RangesUnmet", "with --generate: the asked ranges cannot be met"},
    {ExitCode::AutoplayCannotPlay, "AutoplayCannotPlay",
     "--autoplay met a level it cannot play (not a maze level, or one without a win)"},
    {ExitCode::AutoplayLost, "AutoplayLost",
     "--autoplay lost a level, fell out of step with the solver, or a level did not end in time"},
};

inline std::span<const ExitCodeRow> ExitCodeTable() { return kExitCodeRows; }

/// The place in the table of the row named `name`, or npos. (A place, not a pointer to the row:
/// the sanitizer build's null checks on a pointer would make the help texts' check below no
/// longer a constant expression.)
constexpr size_t FindExitCode(std::string_view name) {
    for (size_t i = 0; i < std::size(kExitCodeRows); ++i)
        if (kExitCodeRows[i].name == name) return i;
    return std::string_view::npos;
}

/// True when every "{...}" in `text` names a row and every brace is closed: the option table
/// checks its help texts with it when it is compiled.
constexpr bool NamesOnlyExitCodes(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '}') return false;  // closes nothing
        if (text[i] != '{') continue;
        const size_t close = text.find('}', i);
        if (close == std::string_view::npos || FindExitCode(text.substr(i + 1, close - i - 1)) == std::string_view::npos) return false;
        i = close;
    }
    return true;
}

/// `text` with each "{Name}" replaced by the number of that exit code.
std::string WithExitCodes(std::string_view text);
