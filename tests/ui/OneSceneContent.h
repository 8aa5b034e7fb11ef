#pragma once
// A content folder of one scene ("Only", the whole build list) and one localisation table
// (text/T.tsv), for the content checks that read both: each test writes the scene's objects and
// the table, then runs a check over the folder in an engine of its own.

#include "app/GameSetup.h"
#include "engine/content/AssetCache.h"
#include "engine/content/ContentErrors.h"
#include "engine/content/ContentRegistry.h"
#include "engine/scene/Engine.h"
#include "support/TempDir.h"
#include "ui/TextSources.h"

#include <filesystem>
#include <string>

struct OneSceneContent {
    TempDir dir;

    OneSceneContent() {
        std::filesystem::create_directories(dir.path / "scenes");
        std::filesystem::create_directories(dir.path / "text");
        dir.Write("scenes/build.json", R"(["Only"])");
    }
    /// The scene's "objects" list, without its brackets.
    void Scene(const std::string& objects) { dir.Write("scenes/Only.json", R"({"objects": [)" + objects + "]}"); }
    void Table(const std::string& text) { dir.Write("text/T.tsv", text); }

    /// `check(sources, errors)` (LanguageCheck::Run, TextFitCheck::Run) over the folder, with the
    /// game's content types registered and log echo off; returns what the check returns.
    template <class Check>
    bool Run(Check check, engine::ContentErrors& errors) const {
        engine::Engine e;
        e.log().echoProblems = false;
        GameSetup::RegisterContentTypes(e.Module<engine::ContentRegistry>());
        e.Module<engine::AssetCache>().SetRoot(dir.path.string());
        const Vorrel::TextSources sources(e.Module<engine::AssetCache>());
        return check(sources, errors);
    }
};
