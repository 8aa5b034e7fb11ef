#pragma once
// QuitSignals: SIGTERM, SIGINT and SIGHUP end the run the way closing the window does. The
// handler only notes the signal; the frame loop sees it at its next frame, quits, the game
// flushes its save (a claim's throttled write included), and the process then ends by the same
// signal, so whoever sent it sees it was obeyed (a shell shows 128 + N: 143, 130, 129). A second
// signal while the run winds down ends it at once, unless it comes within half a second of the
// first: then it is the same request sent twice (as `timeout` does), and the run still ends cleanly.

class QuitSignals {
public:
    /// Installs the handlers (once, before the frame loop).
    static void Install();
    /// The signal received, or 0.
    static int received();
    /// Ends the process by the signal received, with its default action; returns when none was.
    static void Reraise();
};
