#include "app/ContentTools.h"

#include "app/ExitCode.h"
#include "app/GameSetup.h"
#include "engine/content/ContentCheck.h"
#include "engine/base/JsonWriter.h"
#include "engine/content/SceneDumper.h"
#include "engine/text/FontFace.h"
#include "maze/MazeLevelCheck.h"
#include "ui/LanguageCheck.h"
#include "ui/TextFitCheck.h"

#include <cstdio>

namespace {

int Report(const engine::ContentErrors& errors) {
    for (const std::string& line : errors.lines()) std::fprintf(stderr, "%s\n", line.c_str());
    std::fprintf(stderr, "tunnix: %zu content error%s\n", errors.size(), errors.size() == 1 ? "" : "s");
    return Code(ExitCode::ContentError);
}

}  // namespace

int CheckContent(const std::string& dir, const std::string& shownAs) {
    engine::Engine e;
    engine::ContentErrors errors;
    engine::AssetCache& assets = GameSetup::OpenContent(e, dir, shownAs);
    // Every face a label or the fallback list names must open as a font, not merely exist.
    for (const char* extension : {".ttf", ".otf", ".ttc"}) assets.SetFileCheck(extension, &engine::FontFace::Check);
    const bool loaded = engine::ContentCheck::Run(assets, errors);
    const Vorrel::TextSources sources(assets);
    const bool texts = Vorrel::LanguageCheck::Run(sources, errors);  // the tables the scenes name
    const bool mazes = MazeLevelCheck::Run(assets, errors);          // every level won, at its par
    const bool fits = Vorrel::TextFitCheck::Run(sources, errors);    // every text fits where it shows
    if (loaded && texts && mazes && fits) return Code(ExitCode::Ok);
    return Report(errors);
}

int DumpScene(const std::string& dir, const std::string& name, const std::string& shownAs) {
    engine::Engine e;
    engine::AssetCache& assets = GameSetup::OpenContent(e, dir, shownAs);
    engine::ContentSceneSource source(assets);
    engine::ContentErrors errors;
    std::vector<engine::TemplateObject> roots;
    std::vector<const engine::GameObject*> view;
    if (name.find('/') != std::string::npos) {
        // A template by its content path ("levels/01.maze", "prefabs/Coin.json"), checked as
        // every content path is: nothing outside the content folder is read.
        if (std::string bad = engine::AssetCache::CheckPath(name); !bad.empty()) {
            errors.AddLine("tunnix: --dump-scene " + bad);
            return Report(errors);
        }
        std::string problem;
        const engine::GameObject* tpl = assets.Template(name, errors, problem);
        if (!tpl) {
            if (!problem.empty() && errors.empty()) errors.AddLine("tunnix: " + problem);
            return Report(errors);
        }
        view.push_back(tpl);
    } else {
        if (!source.Build(name, roots, errors)) return Report(errors);
        for (const engine::TemplateObject& r : roots) view.push_back(r.get());
    }
    std::fputs(engine::JsonWriter::Write(engine::SceneDumper::DumpScene(view, &assets), true).c_str(), stdout);
    return Code(ExitCode::Ok);
}
