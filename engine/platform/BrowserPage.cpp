#include "engine/platform/BrowserPage.h"

#if defined(__EMSCRIPTEN__)

#include "engine/base/Services.h"
#include "engine/platform/Log.h"
#include "engine/platform/Trace.h"

#include <emscripten.h>

#include <cstdio>
#include <vector>

namespace engine {

namespace {

// The page's one of each: the frame loop, the data folder's state, the visibility listener and
// the safe-area measurement last taken.
struct Page {
    std::function<bool()> step;
    std::function<int()> finish;
    bool batch = false;
    std::function<void(bool)> visibility;
    bool dataReady = true;   // no folder mounted: nothing to wait for
    bool storage = false;    // the folder is backed by IndexedDB
    bool writing = false;    // a write-back runs
    bool writeAgain = false;  // and another was asked for meanwhile
    int safeAreaVersion = 0;  // the page's last measurement of its insets handed out
};

Page& ThePage() {
    static Page page;
    return page;
}

/// The text the page left in Module.tunnixStorageError by the last failed IndexedDB call.
std::string StorageError() {
    const int size = EM_ASM_INT({ return lengthBytesUTF8(String(Module["tunnixStorageError"] || "")) + 1; });
    std::vector<char> text(size_t(size > 1 ? size : 1));
    EM_ASM({ stringToUTF8(String(Module["tunnixStorageError"] || ""), $0, $1); }, text.data(), size);
    return std::string(text.data());
}

void TraceStorage(bool stored, const std::string& error) {
    if (!Services::Instance || !Services::Instance->trace) return;
    nlohmann::json fields = {{"stored", stored}};
    if (!stored) fields["error"] = error;
    Services::Instance->trace->Record("save", "storage", fields);
}

void StartWriteBack() {
    Page& p = ThePage();
    p.writing = true;
    EM_ASM({
        FS.syncfs(false, function(err) {
            if (err) Module["tunnixStorageError"] = (err.name ? err.name + ": " : "") + (err.message || String(err));
            Module["_tunnix_page_written"](err ? 0 : 1);
        });
    });
}

void Frame(void*) {
    Page& p = ThePage();
    const double start = emscripten_get_now();
    do {
        if (!p.step()) {
            emscripten_cancel_main_loop();
            BrowserPage::Exit(p.finish());
            return;
        }
    } while (p.batch && emscripten_get_now() - start < 12.0);
}

}  // namespace

}  // namespace engine

// Called by the page's JavaScript.
extern "C" {

EMSCRIPTEN_KEEPALIVE void tunnix_page_visibility(int hidden) {
    engine::Page& p = engine::ThePage();
    if (p.visibility) p.visibility(hidden != 0);
}

EMSCRIPTEN_KEEPALIVE void tunnix_page_data_read(int ok) {
    engine::Page& p = engine::ThePage();
    p.dataReady = true;
    p.storage = ok != 0;
    if (ok) return;
    const std::string error = engine::StorageError();
    engine::Log::Warning("The browser keeps no data for this page (" + error +
                         "): the game plays on, and its progress lasts until the page is closed.");
    engine::TraceStorage(false, error);
    engine::BrowserPage::Notice("This browser keeps no saved games for this page (private browsing, or storage "
                                "turned off): your progress lasts until you close it.");
}

EMSCRIPTEN_KEEPALIVE void tunnix_page_written(int ok) {
    engine::Page& p = engine::ThePage();
    p.writing = false;
    if (ok) {
        engine::TraceStorage(true, {});
    } else {
        const std::string error = engine::StorageError();
        engine::Log::Warning("The save could not be kept in the browser's storage (" + error +
                             "); the progress stays while the page is open.");
        engine::TraceStorage(false, error);
    }
    if (p.writeAgain) {
        p.writeAgain = false;
        engine::StartWriteBack();
    }
}

}  // extern "C"

namespace engine {

bool BrowserPage::active() { return true; }

void BrowserPage::RunFrames(std::function<bool()> step, bool batch, std::function<int()> finish) {
    Page& p = ThePage();
    p.step = std::move(step);
    p.finish = std::move(finish);
    p.batch = batch;
    // Simulating an infinite loop keeps the caller's stack (main's locals) alive for the frames.
    emscripten_set_main_loop_arg(&Frame, nullptr, 0, 1);
}

void BrowserPage::Exit(int code) {
    std::fflush(nullptr);
    emscripten_force_exit(code);
}

void BrowserPage::MountData(const std::string& folder) {
    Page& p = ThePage();
    p.dataReady = false;
    const int mounted = EM_ASM_INT({
        // IDBFS stops the program when the browser has no IndexedDB at all: look first.
        var idb = typeof indexedDB != "undefined" ? indexedDB
                : (typeof window == "object" && (window.indexedDB || window.webkitIndexedDB));
        if (!idb) {
            Module["tunnixStorageError"] = "this browser has no IndexedDB";
            return 0;
        }
        try {
            FS.mount(IDBFS, {}, UTF8ToString($0));
        } catch (e) {
            Module["tunnixStorageError"] = "the data folder cannot be put in IndexedDB: " + e;
            return 0;
        }
        FS.syncfs(true, function(err) {
            if (err) Module["tunnixStorageError"] = (err.name ? err.name + ": " : "") + (err.message || String(err));
            Module["_tunnix_page_data_read"](err ? 0 : 1);
        });
        return 1;
    }, folder.c_str());
    if (!mounted) tunnix_page_data_read(0);
}

bool BrowserPage::DataReady() { return ThePage().dataReady; }

void BrowserPage::PersistData() {
    Page& p = ThePage();
    if (!p.storage) return;
    if (p.writing) {
        p.writeAgain = true;
        return;
    }
    StartWriteBack();
}

void BrowserPage::OnVisibility(std::function<void(bool hidden)> changed) {
    Page& p = ThePage();
    const bool first = !p.visibility;
    p.visibility = std::move(changed);
    if (!first) return;
    // pagehide as well: a page being closed or left is not always told it is hidden first.
    EM_ASM({
        var tell = function(hidden) { Module["_tunnix_page_visibility"](hidden ? 1 : 0); };
        document.addEventListener("visibilitychange", function() { tell(document.visibilityState === "hidden"); });
        window.addEventListener("pagehide", function() { tell(true); });
        window.addEventListener("pageshow", function(e) { if (e.persisted) tell(false); });
    });
}

bool BrowserPage::TakeSafeArea(Application::SafeInsets& insets) {
    // The page counts its measurements (Module.tunnixSafeAreaVersion); a frame asks for the four
    // numbers only when the count moved.
    Page& p = ThePage();
    const int version = EM_ASM_INT({ return Module["tunnixSafeAreaVersion"] | 0; });
    if (version == 0 || version == p.safeAreaVersion) return false;
    p.safeAreaVersion = version;
    float edges[4];
    EM_ASM({
        var a = Module["tunnixSafeArea"] || [];
        for (var i = 0; i < 4; ++i) HEAPF32[($0 >> 2) + i] = Math.max(0, Number(a[i]) || 0);
    }, edges);
    insets = {edges[0], edges[1], edges[2], edges[3]};
    return true;
}

void BrowserPage::WatchTouchCancels() {
    // SDL's own listener on the canvas turns the same event into finger ups, which the next
    // frame reads; both run before it. Ids as SDL has them: the html5 layer keeps 32 bits.
    EM_ASM({
        var cancelled = Module["tunnixCancelledTouches"] = [];
        Module["canvas"].addEventListener("touchcancel", function(e) {
            for (var i = 0; i < e.changedTouches.length; ++i) cancelled.push(e.changedTouches[i].identifier | 0);
        }, true);
    });
}

bool BrowserPage::TakeTouchCancel(long long id) {
    return EM_ASM_INT({
        var cancelled = Module["tunnixCancelledTouches"];
        var at = cancelled ? cancelled.indexOf($0) : -1;
        if (at < 0) return 0;
        cancelled.splice(at, 1);
        return 1;
    }, int(id)) != 0;
}

void BrowserPage::OpenLink(const std::string& url) {
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
}

void BrowserPage::Notice(const std::string& text) {
    EM_ASM({
        var text = UTF8ToString($0);
        console.warn("tunnix: " + text);
        if (typeof window !== "undefined" && window.tunnixNotice) window.tunnixNotice(text);
    }, text.c_str());
}

}  // namespace engine

#else  // not a browser: the desktop and headless runs have none of this

namespace engine {

bool BrowserPage::active() { return false; }
void BrowserPage::RunFrames(std::function<bool()>, bool, std::function<int()>) {}
void BrowserPage::Exit(int) {}
void BrowserPage::MountData(const std::string&) {}
bool BrowserPage::DataReady() { return true; }
void BrowserPage::PersistData() {}
void BrowserPage::OnVisibility(std::function<void(bool)>) {}
bool BrowserPage::TakeSafeArea(Application::SafeInsets&) { return false; }
void BrowserPage::WatchTouchCancels() {}
bool BrowserPage::TakeTouchCancel(long long) { return false; }
void BrowserPage::OpenLink(const std::string&) {}
void BrowserPage::Notice(const std::string&) {}

}  // namespace engine

#endif
