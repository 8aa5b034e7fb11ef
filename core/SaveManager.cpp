#include "core/SaveManager.h"

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

#include <filesystem>
#include <vector>

namespace Vorrel {

using engine::Log;

std::unique_ptr<SaveContainer> SaveManager::saveContainer;
float SaveManager::lastTimeSaved = 0.0f;
float SaveManager::delayBetweenSaves = 10.0f;
bool SaveManager::syncWrites = true;
bool SaveManager::droppedSinceWrite_ = false;
bool SaveManager::writesRefused_ = false;
bool SaveManager::unavailableLogged_ = false;

std::string SaveManager::FilePath() {
    const std::string& folder = engine::Application::Get().persistentDataPath();
    return folder.empty() ? std::string() : folder + "/" + filename;
}

void SaveManager::NewContainer() {
    saveContainer = std::make_unique<SaveContainer>();
    saveContainer->appVersion = engine::Application::version();
}

void SaveManager::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    LoadOrCreate();
    quitListener_ = engine::Application::Get().AddQuitListener(&SaveManager::FlushDropped);
    // A paused game may never come back (the player closes it from the task bar, the session
    // ends): the record goes to disk at once, throttle or not.
    pauseListener_ = engine::Application::Get().AddPauseListener([](bool paused) {
        if (paused) Save(true);
    });
}

void SaveManager::OnDestroy() {
    engine::Application::Get().RemoveQuitListener(quitListener_);
    engine::Application::Get().RemovePauseListener(pauseListener_);
}

void SaveManager::Update() {
    if (saveContainer) saveContainer->progression.levelDuration += engine::Time::Get().deltaTime();
}

void SaveManager::LoadOrCreate() {
    droppedSinceWrite_ = false;
    writesRefused_ = false;
    unavailableLogged_ = false;
    const std::string path = FilePath();
    if (path.empty()) {
        NewContainer();
        return;
    }
    auto loaded = std::make_unique<SaveContainer>();
    std::vector<std::string> warnings;
    std::string error;
    switch (SaveContainer::Load(path, *loaded, warnings, error)) {
        case SaveContainer::ReadResult::Ok: break;
        case SaveContainer::ReadResult::Missing: NewContainer(); return;
        case SaveContainer::ReadResult::NotARecord:
            KeepCorruptFile(path, error);
            NewContainer();
            return;
        case SaveContainer::ReadResult::Unreadable:
            // The player's progress may be intact behind a passing fault (rights, a disk error):
            // writing a new record would replace it, so this run plays on without saving.
            Log::Error("save file " + path + " cannot be read (" + error +
                       "); it is left as it is and this run will not save");
            writesRefused_ = true;
            NewContainer();
            return;
    }
    for (const std::string& w : warnings) Log::Warning("save file " + path + ": " + w);
    // A field was dropped or held in range: the next write would replace the player's own
    // text, so a copy of it is kept first (or, without one, this run does not save).
    if (!warnings.empty()) KeepCopy(path);
    saveContainer = std::move(loaded);
    saveContainer->appVersion = engine::Application::version();
    saveContainer->isFirstLaunch = false;
}

std::string SaveManager::FreeCorruptName(const std::string& path) {
    for (int n = 1; n <= kMaxCorruptCopies; ++n) {
        std::string candidate = path + ".corrupt-" + std::to_string(n);
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, ec))) return candidate;
    }
    return {};
}

void SaveManager::RefuseWrites(const std::string& path, const std::string& why) {
    Log::Error("save file " + path + " " + why + "; it is left as it is and this run will not save");
    writesRefused_ = true;
}

std::string SaveManager::SetAside(const std::string& path, bool move, std::string& failure) {
    const std::string kept = FreeCorruptName(path);
    if (kept.empty()) {
        failure = "Save.s.corrupt-1 to -" + std::to_string(kMaxCorruptCopies) + " are all taken";
        return {};
    }
    std::error_code ec;
    if (move) std::filesystem::rename(path, kept, ec);
    else std::filesystem::copy_file(path, kept, ec);
    if (!ec) return kept;
    failure = ec.message();
    return {};
}

// The player's data is never destroyed: an unreadable file is moved aside, not overwritten.
void SaveManager::KeepCorruptFile(const std::string& path, const std::string& why) {
    std::string failure;
    const std::string kept = SetAside(path, true, failure);
    if (kept.empty()) {
        RefuseWrites(path, "cannot be read as a save (" + why + ") and could not be moved aside (" + failure + ")");
        return;
    }
    Log::Error("save file " + path + " cannot be read as a save (" + why + "); kept it as " + kept +
               " and started a new save");
}

void SaveManager::KeepCopy(const std::string& path) {
    std::string failure;
    const std::string kept = SetAside(path, false, failure);
    if (kept.empty()) {
        RefuseWrites(path, "has values that were dropped or held in range, and no copy of it could be kept (" +
                               failure + ")");
        return;
    }
    Log::Warning("save file " + path + ": kept a copy as " + kept + " before its values are written back in range");
}

std::string SaveManager::WritePath() {
    // A link is followed: the file it names is the save, replaced in its own folder so the link
    // stays a link (a plain file written over it would leave the target behind for ever).
    const std::string path = FilePath();
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_symlink(path, ec)) return path;
    const std::filesystem::path target = std::filesystem::weakly_canonical(path, ec);
    return ec ? path : target.string();
}

bool SaveManager::Save(bool forceSave) {
    if (!saveContainer) return false;
    const float now = engine::Time::Get().realtimeSinceStartup();
    if (!forceSave && !(now > lastTimeSaved + delayBetweenSaves)) {
        droppedSinceWrite_ = true;
        return false;
    }
    lastTimeSaved = engine::Time::Get().realtimeSinceStartup();
    if (writesRefused_) return false;  // said once, when the file could not be read
    const std::string path = WritePath();
    if (path.empty()) {
        // Nothing will change during the run; one line says it, not one per save.
        if (!unavailableLogged_) Log::Error("cannot save: the data folder is not available; this run will not save");
        unavailableLogged_ = true;
        return false;
    }
    std::string error;
    long bytes = saveContainer->Save(path, syncWrites, error);
    if (bytes < 0) {
        Log::Error(error);
        droppedSinceWrite_ = true;  // try again at quit
        return false;
    }
    droppedSinceWrite_ = false;
    engine::Engine::Instance->trace().Record("save", filename, {{"path", filename}, {"forced", forceSave}, {"bytes", bytes}});
    engine::Application::Get().PersistData();  // a browser keeps the folder in IndexedDB
    return true;
}

void SaveManager::FlushDropped() {
    if (droppedSinceWrite_) Save(true);
}

}  // namespace Vorrel
