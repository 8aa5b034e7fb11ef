#include "app/ExitCode.h"

namespace {

constexpr ExitCodeRow kRows[] = {
    {Code(ExitCode::Ok), "normal end"},
    {Code(ExitCode::NoWindow), "no window could be opened (try --headless)"},
    {Code(ExitCode::BadUsage), "bad command line or input script"},
    {Code(ExitCode::ContentError), "content errors, or no content folder found"},
    {Code(ExitCode::ImageNotWritten), "a screenshot asked for was not written"},
    {Code(ExitCode::TraceNotWritten), "the trace could not be written (a full disk); with --solve: the level cannot be won"},
    {Code(ExitCode::SearchTooLarge), "with --solve: the search met too many positions to give a verdict"},
    {Code(ExitCode::AutoplayCannotPlay), "--autoplay met a level it cannot play (not a maze level, or one without a win)"},
    {Code(ExitCode::AutoplayLost),
     "--autoplay lost a level, fell out of step with the solver, or a level did not end in time"},
};

}  // namespace

std::span<const ExitCodeRow> ExitCodeTable() { return kRows; }
