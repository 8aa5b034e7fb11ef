#pragma once
// ExitCode: what the tunnix executable tells its caller, named once. main, the content tools,
// --solve, --generate, --level-sheet and --autoplay return these; the manual page's EXIT STATUS
// is written from ExitCodeTable(), and the tests compare against the names. Two codes carry a
// second meaning for one tool (5 and 6 with --solve, 6 with --generate): the tools print which.

#include <span>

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
    int code;
    /// One sentence for the manual page; option names as they are typed (--solve).
    const char* meaning;
};

/// Every code with its meanings, in number order (one row per number).
std::span<const ExitCodeRow> ExitCodeTable();
