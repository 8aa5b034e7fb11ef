// Fuzz target: scenes, templates and settings assets from one JSON text, with every content type
// the game registers. The text is loaded as a scene, as a template and as a settings asset; each
// load succeeds or gives errors naming the file, never a crash. A scene that loads is dumped and
// the dump loads again.

#include "FuzzCheck.h"
#include "app/GameSetup.h"
#include "engine/content/AssetCache.h"
#include "engine/content/ContentSceneSource.h"
#include "engine/base/JsonWriter.h"
#include "engine/content/SceneDumper.h"
#include "engine/platform/Log.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

struct World {
    engine::Engine engine;
    std::filesystem::path root;
    World() {
        engine.log().echoProblems = false;
        root = std::filesystem::temp_directory_path() / ("tunnix-fuzz-content-" + std::to_string(::getpid()));
        for (const char* folder : {"scenes", "prefabs", "settings"}) std::filesystem::create_directories(root / folder);
        GameSetup::RegisterContentTypes(engine.Module<engine::ContentRegistry>());
    }
    ~World() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    void Write(const char* path, const uint8_t* data, size_t size) {
        std::ofstream(root / path, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
};

void CheckErrors(const engine::ContentErrors& errors) {
    for (const std::string& line : errors.lines()) FUZZ_CHECK(line.rfind("content/", 0) == 0, "errors name a content file");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World w;
    engine::AssetCache& assets = w.engine.Module<engine::AssetCache>();
    for (const char* path : {"scenes/F.json", "prefabs/F.json", "settings/F.json"}) w.Write(path, data, size);
    assets.SetRoot(w.root.string());  // forget what the previous input loaded

    engine::ContentSceneSource scenes(assets);
    engine::ContentErrors errors;
    std::vector<engine::TemplateObject> roots;
    if (scenes.Build("F", roots, errors)) {
        std::vector<const engine::GameObject*> view;
        for (const engine::TemplateObject& r : roots) view.push_back(r.get());
        const std::string dump = engine::JsonWriter::Write(engine::SceneDumper::DumpScene(view, &assets), true);
        std::ofstream(w.root / "scenes/Dump.json", std::ios::binary) << dump;
        std::vector<engine::TemplateObject> again;
        engine::ContentErrors dumpErrors;
        FUZZ_CHECK(scenes.Build("Dump", again, dumpErrors), "a dumped scene loads again");
        FUZZ_CHECK(again.size() == roots.size(), "the dump keeps every root object");
    }
    CheckErrors(errors);

    std::string problem;
    engine::ContentErrors templateErrors, settingsErrors;
    (void)assets.Template("prefabs/F.json", templateErrors, problem);
    (void)assets.Settings("settings/F.json", settingsErrors, problem);
    CheckErrors(templateErrors);
    CheckErrors(settingsErrors);
    return 0;
}
