#include "app/LevelWatch.h"

#include "core/LevelManager.h"
#include "core/LevelOverride.h"
#include "engine/content/AssetCache.h"
#include "engine/platform/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>

namespace fs = std::filesystem;

namespace {

engine::RectTransform& Anchor(engine::GameObject& o, glm::vec2 min, glm::vec2 max, glm::vec2 inset) {
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.SetAnchorMin(min);
    rt.SetAnchorMax(max);
    rt.SetSizeDelta(-2.0f * inset);
    rt.SetAnchoredPosition({0.0f, 0.0f});
    return rt;
}

// Milliseconds since `file` was last written (0 when it cannot be told).
double SinceWritten(const std::string& file) {
    std::error_code ec;
    const fs::file_time_type written = fs::last_write_time(file, ec);
    if (ec) return 0.0;
    const double ms = std::chrono::duration<double, std::milli>(fs::file_time_type::clock::now() - written).count();
    return std::max(0.0, std::round(ms * 10.0) / 10.0);
}

bool Contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

}  // namespace

std::string LevelWatch::Display(const std::string& fsPath) const {
    if (fromFile_ && fsPath == key_) return fsPath;
    const std::string& root = e_.Module<engine::AssetCache>().root();
    const fs::path rel = fs::path(fsPath).lexically_relative(fs::path(root));
    if (!rel.empty() && *rel.begin() != "..") return e_.Module<engine::AssetCache>().DisplayPath(rel.generic_string());
    return fsPath;
}

void LevelWatch::Follow(const engine::GameObject& level) {
    engine::AssetCache& assets = e_.Module<engine::AssetCache>();
    bool fromFile = false;
    const std::string key = assets.PathOf(level, &fromFile);
    level_ = &level;
    if (key.empty()) return;  // not a file's level (made in code): nothing to watch
    key_ = key;
    fromFile_ = fromFile;
    gone_.clear();
    WatchSources();
    rescanIn_ = kRescanFrames;
}

// Adds the files the level is built from now; the files of earlier versions stay watched, so a
// dependency taken out and put back is still seen.
void LevelWatch::WatchSources() {
    engine::AssetCache& assets = e_.Module<engine::AssetCache>();
    std::vector<std::string> sources = assets.SourceFiles(key_, fromFile_);
    // The mesh files its renderers draw, as built (the avatar, say, is made when the level is).
    Vorrel::LevelManager* manager = Vorrel::LevelManager::Instance.Get();
    engine::Transform* built = manager ? manager->gameContainer.Get() : nullptr;
    auto addMesh = [&](const engine::AssetPath& file) {
        if (file.empty()) return;
        const std::string full = assets.FullPath(file.path);
        if (!Contains(meshes_, full)) meshes_.push_back(full);
        if (!Contains(sources, full)) sources.push_back(full);
    };
    if (built) {
        std::vector<engine::MeshRenderer*> renderers;
        built->gameObject().GetComponentsInChildren(renderers, true);
        for (const engine::MeshRenderer* r : renderers) addMesh(r->meshFile);
        std::vector<engine::SkinnedMeshRenderer*> skinned;
        built->gameObject().GetComponentsInChildren(skinned, true);
        for (const engine::SkinnedMeshRenderer* r : skinned) addMesh(r->meshFile);
    }
    for (const std::string& file : sources) {
        if (Contains(files_, file)) continue;
        std::string error;
        if (!watcher_.Watch(file, error)) {
            engine::Log::Warning("--watch: " + Display(file) + " is not watched: " + error);
            continue;
        }
        files_.push_back(file);
    }
}

void LevelWatch::Poll() {
    e_.trace().Flush();  // the last frame's lines, for whoever follows the trace while designing
    Vorrel::LevelManager* manager = Vorrel::LevelManager::Instance.Get();
    const engine::GameObject* playing = manager ? manager->currentLevelTemplate : nullptr;
    if (playing && playing != level_) Follow(*playing);  // the first build, or the catalogue moved on
    if (key_.empty()) return;
    // What a level makes at its start (the avatar) exists a frame or two after the build.
    if (rescanIn_ > 0 && --rescanIn_ == 0) WatchSources();

    changes_.clear();
    watcher_.Poll(changes_);
    if (changes_.empty()) return;
    std::vector<std::string> written;
    for (const engine::FileWatcher::Change& c : changes_) {
        if (c.gone) {
            if (!Contains(gone_, c.path)) gone_.push_back(c.path);
            e_.trace().Record("content", "gone", {{"file", Display(c.path)}});
        } else {
            gone_.erase(std::remove(gone_.begin(), gone_.end(), c.path), gone_.end());
            written.push_back(c.path);
        }
    }
    if (!written.empty() && gone_.empty()) Reload(written);
    else if (!gone_.empty())
        Show(Display(gone_.front()) + " is gone (deleted or moved away): the level plays on as it was, and is "
             "loaded again when the file is back.");
}

void LevelWatch::Reload(const std::vector<std::string>& written) {
    engine::AssetCache& assets = e_.Module<engine::AssetCache>();
    // A mesh is read by the renderers of every template that draws it, which the asset cache
    // does not know of: a new mesh loads the whole level afresh.
    bool mesh = false;
    for (const std::string& file : written)
        if (Contains(meshes_, file)) {
            e_.Module<engine::RenderSystem>().meshFiles().Forget(file);
            mesh = true;
        }
    engine::ContentErrors errors;
    const engine::GameObject* fresh = assets.ReloadTemplate(key_, fromFile_, mesh ? files_ : written, errors);
    Vorrel::LevelManager* manager = Vorrel::LevelManager::Instance.Get();
    if (fresh && manager) {
        e_.Module<Vorrel::LevelOverride>().Replace(level_, fresh);
        level_ = fresh;
        manager->CreateCurrentLevel(false);  // the level's start resets the camera to its framing
    }
    WatchSources();  // a new version may read files the old one did not
    rescanIn_ = kRescanFrames;
    const bool ok = fresh != nullptr;
    e_.trace().Record("content", "reload", {{"file", Display(written.front())}, {"ms", SinceWritten(written.front())}, {"ok", ok}});
    if (ok) {
        errors_.clear();
        Show({});
        return;
    }
    std::string text;
    int shown = 0;
    for (const std::string& line : errors.lines())
        if (shown++ < kMaxLines) text += line + "\n";
    if (shown > kMaxLines) text += "... and " + std::to_string(shown - kMaxLines) + " more\n";
    if (text.empty()) text = Display(written.front()) + ": the level could not be loaded\n";
    errors_ = text;
    Show(text + "The last good level plays on; save the file again once it is mended.");
}

void LevelWatch::Show(std::string text) {
    if (text == message_) return;
    message_ = std::move(text);
    if (!overlay_.Get()) {
        if (message_.empty()) return;
        engine::GameObject& root = engine::GameObject::Create("Level Watch");
        engine::DontDestroyOnLoad(root);
        root.AddComponent<engine::Canvas>().sortOrder = std::numeric_limits<int>::max() - 1;
        engine::GameObject& strip = engine::GameObject::Create("Strip", &root.transform());
        Anchor(strip, {0.0f, 0.72f}, {1.0f, 1.0f}, {0.0f, 0.0f});
        strip.AddComponent<engine::Image>().color = {0.1f, 0.05f, 0.05f, 0.85f};
        engine::GameObject& message = engine::GameObject::Create("Message", &strip.transform());
        Anchor(message, {0.0f, 0.0f}, {1.0f, 1.0f}, {30.0f, 24.0f});
        auto& label = message.AddComponent<engine::Label>();
        label.maxSize = 30.0f;
        label.minSize = 16.0f;
        label.alignment = engine::TextAlign::Left;
        label.verticalAlignment = engine::TextVerticalAlign::Top;
        label.color = {1.0f, 0.9f, 0.85f, 1.0f};
        overlay_ = &root;
        label_ = &label;
    }
    if (engine::Label* label = label_.Get()) label->text = message_;
    overlay_->SetActive(!message_.empty());
    nlohmann::json fields = {{"shown", !message_.empty()}};
    if (!message_.empty()) fields["text"] = message_;
    e_.trace().Record("screen", "LevelWatch", fields);
}
