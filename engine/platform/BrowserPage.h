#pragma once
// BrowserPage: what the game asks of the web page it runs in (the browser build only; elsewhere
// these do nothing, or say they cannot). One page per process: its state lives in BrowserPage.cpp.
//
//   - the frame loop runs on requestAnimationFrame (RunFrames), never blocking the page;
//   - the persistent data folder is IndexedDB (MountData): read once before the game starts
//     (DataReady), written back after every PersistData and when the page is hidden. Without
//     IndexedDB (private mode, storage turned off) the folder stays in memory: the game plays on,
//     keeps its progress while the page is open, and the page and the trace say once that nothing
//     is kept. A write-back that fails (a full quota) is a trace line and a warning; the progress
//     stays in memory and the next write-back tries again;
//   - the page going out of sight (visibilitychange, pagehide) and coming back (OnVisibility);
//   - the page's safe-area insets (TakeSafeArea): what notches, rounded corners and the
//     browser's own bars cover of the canvas, as the page measures them (env(safe-area-inset-*))
//     at the start and again whenever they change (a turn of the phone, a resize);
//   - touches the browser or the system takes away (touchcancel on the canvas), which SDL hands
//     over as ordinary finger ups (WatchTouchCancels, TakeTouchCancel);
//   - links open in a new tab (OpenLink);
//   - a line for the player on the page (Notice; the page's window.tunnixNotice).
//
// Trace lines (kind "save", name "storage"): {"stored": true} when a write-back reached IndexedDB,
// {"stored": false, "error": "..."} when it did not or when there is no IndexedDB.

#include "engine/platform/Application.h"

#include <functional>
#include <string>

namespace engine {

class BrowserPage {
public:
    /// True in the browser build.
    static bool active();

    /// Runs `step` once per animation frame (several frames per animation frame, up to about
    /// 12 ms of them, when `batch`: a headless run). When `step` returns false the loop stops,
    /// `finish` runs and the process ends with its code. Never returns in the browser; elsewhere
    /// returns at once and does nothing.
    static void RunFrames(std::function<bool()> step, bool batch, std::function<int()> finish);
    /// Ends the process with `code`: the page's onExit hears it (a non-zero code shows the
    /// error output on the page). Elsewhere does nothing.
    static void Exit(int code);

    /// Puts `folder` (made if missing) in IndexedDB and starts reading what it holds. Until that
    /// is done DataReady() is false. Elsewhere DataReady() is always true.
    static void MountData(const std::string& folder);
    static bool DataReady();
    /// Writes the data folder back to IndexedDB (in the background; a write asked for while one
    /// runs follows it).
    static void PersistData();

    /// Calls `changed(true)` when the page goes out of sight or is being left, `changed(false)`
    /// when it is seen again; at the moment it happens, outside any frame.
    static void OnVisibility(std::function<void(bool hidden)> changed);

    /// True when the page has measured insets that this call has not handed out yet: they are
    /// put in `insets`, in pixels of the canvas's drawing buffer from each of its edges. False
    /// when nothing changed, or the page measures none (elsewhere, or a browser without env()).
    static bool TakeSafeArea(Application::SafeInsets& insets);

    /// From now on the page notes the id of each touch cancelled on the canvas. Elsewhere does
    /// nothing.
    static void WatchTouchCancels();
    /// True when the touch with SDL's finger id `id` was cancelled and this call has not said so
    /// yet: its finger up is a cancel. Each cancel is said once, so an id the browser gives a
    /// later touch ends that touch normally. Always false elsewhere.
    static bool TakeTouchCancel(long long id);

    /// Opens `url` in a new tab, with no way back to this page.
    static void OpenLink(const std::string& url);
    /// Shows `text` on the page for a few seconds (and writes it to the console).
    static void Notice(const std::string& text);
};

}  // namespace engine
