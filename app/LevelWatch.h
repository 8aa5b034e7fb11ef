#pragma once
// LevelWatch: `tunnix --watch`, the designer's loop. It watches the files of the level being
// played (the .maze file, or a template and the templates and settings it was built from) and,
// when one is written, loads the level again and rebuilds it in place from its start: the screens
// stay as they are, the level's own start resets the camera to the new framing, and a `content`
// trace line `reload` {file, ms, ok} tells how long it took from the file's write. Mesh files
// drawn by the level's renderers are watched too. A level with
// errors is not built: the last good one stays playable and a line across the top of the screen
// shows the errors (file:line:col: message) until a save mends them. A watched file removed
// leaves the level as it is, says so on screen, and the level is loaded again when the file comes
// back. The watch follows the catalogue: a new level being played is watched in its turn.
//
// Poll() runs once a frame, before the frame; a burst of writes seen by one poll (an editor's
// save through a temporary file renamed over the original included) is one reload. It also
// writes the trace through, a frame at a time, so a tool can follow the run as it goes.

#include "engine/platform/FileWatcher.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Label.h"

#include <string>
#include <vector>

class LevelWatch {
public:
    explicit LevelWatch(engine::Engine& e) : e_(e) {}

    /// Follows the level being played and rebuilds it when one of its files changed.
    void Poll();
    /// The text of the on-screen line; empty while it is hidden.
    const std::string& message() const { return message_; }
    /// The files watched, as file system paths.
    const std::vector<std::string>& files() const { return files_; }

    /// At most this many error lines are shown; the rest are counted.
    static constexpr int kMaxLines = 8;

private:
    void Follow(const engine::GameObject& level);
    void WatchSources();
    void Reload(const std::vector<std::string>& written);
    void Show(std::string text);
    std::string Display(const std::string& fsPath) const;

    engine::Engine& e_;
    engine::FileWatcher watcher_;
    std::string key_;     // the level's asset: a content path, or a file system path (fromFile_)
    bool fromFile_ = false;
    const engine::GameObject* level_ = nullptr;  // the latest good template of the level
    std::vector<std::string> files_;
    std::vector<std::string> meshes_;  // of files_, the mesh files
    static constexpr int kRescanFrames = 3;
    int rescanIn_ = 0;  // polls until the built level's meshes are looked for again
    std::vector<std::string> gone_;
    std::vector<engine::FileWatcher::Change> changes_;
    engine::Ref<engine::GameObject> overlay_;
    engine::Ref<engine::Label> label_;
    std::string message_;
    std::string errors_;  // the last reload's errors; empty after a good one
};
