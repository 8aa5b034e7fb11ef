#pragma once
// A running engine with a save record, a hub, a level manager (its catalogue made in the test)
// and a canvas, plus builders for screens. The trace is recorded as compact strings so tests
// compare whole sequences: "screen StartScreen shown=true", "analytics Level1 Start", ...

#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "core/SaveManager.h"
#include "engine/content/AssetCache.h"
#include "engine/input/InputScript.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/TempDir.h"
#include "ui/LanguageManager.h"
#include "ui/ScreenUI.h"
#include "ui/UIManager.h"
#include "support/Headless.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

struct ScreensFixture : ::testing::Test {
    TempDir dir;
    std::unique_ptr<engine::Engine> e = std::make_unique<engine::Engine>();
    std::vector<std::string> trace;  // screen, hub and analytics records, and log lines
    Vorrel::LevelSettings catalogue;
    engine::InputScript script;
    engine::GameObject* canvas = nullptr;
    Vorrel::UIManager* manager = nullptr;
    Vorrel::LevelManager* levels = nullptr;

    ScreensFixture() {
        e->log().echoProblems = false;
        e->app().SetPersistentDataPath(dir.path.string());
        e->app().screenWidth = 1080;
        e->app().screenHeight = 1920;
        e->time().SetTargetFrameRate(60);
        e->Module<engine::AssetCache>().SetRoot(TUNNIX_SOURCE_DIR "/content");
        e->trace().listener = [this](const nlohmann::json& l) { Record(l); };
        Vorrel::SaveManager::NewContainer();
        Vorrel::SaveManager::syncWrites = false;
        Vorrel::GameManager::Instance = nullptr;
        Vorrel::UIManager::Instance = nullptr;
        Vorrel::LevelManager::Instance = nullptr;
        engine::GameObject::Create("GameManager").AddComponent<Vorrel::GameManager>();
        // The level manager only answers questions here: it is disabled so it builds nothing.
        engine::GameObject& lm = engine::GameObject::Create("LevelManager");
        lm.SetActive(false);
        levels = &lm.AddComponent<Vorrel::LevelManager>();
        levels->levelSettings = &catalogue;
        levels->SetEnabled(false);
        lm.SetActive(true);
        canvas = &engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        // The shipped table, as the game scenes read it.
        engine::GameObject& lang = engine::GameObject::Create("LanguageManager");
        lang.SetActive(false);
        Vorrel::LanguageManager& texts = lang.AddComponent<Vorrel::LanguageManager>();
        texts.localizationText = {"text/Localization.tsv"};
        texts.columnSeparator = '\t';
        lang.SetActive(true);
    }
    ~ScreensFixture() override {
        e.reset();
        Vorrel::SaveManager::saveContainer.reset();
    }

    void Record(const nlohmann::json& l) {
        const std::string kind = l["kind"];
        std::string s = kind + " " + l["name"].get<std::string>();
        if (kind == "screen") {
            for (const char* key : {"shown", "timer", "display"})
                if (l.contains(key)) s += std::string(" ") + key + "=" + (l[key].is_string() ? l[key].get<std::string>() : l[key].dump());
        } else if (kind == "analytics") {
            s += " " + l["status"].get<std::string>();
        } else if (kind == "log") {
            s += ": " + l["text"].get<std::string>();
        } else if (kind != "hub") {
            return;
        }
        trace.push_back(s);
    }
    std::vector<std::string> Take() { return std::exchange(trace, {}); }

    /// A full-canvas element under `parent`.
    static engine::GameObject& Element(const std::string& name, engine::GameObject& parent) {
        engine::GameObject& o = engine::GameObject::Create(name, &parent.transform());
        auto& rt = o.AddComponent<engine::RectTransform>();
        rt.SetAnchorMin({0, 0});
        rt.SetAnchorMax({1, 1});
        rt.SetSizeDelta({0, 0});
        return o;
    }
    /// A screen of type T named `name` with its content root "Parent" (hidden, as laid out).
    template <class T = Vorrel::ScreenUI>
    T& Screen(const std::string& name) {
        engine::GameObject& o = Element(name, *canvas);
        Element("Parent", o).SetActive(false);
        T& screen = o.AddComponent<T>();
        screen.screenName = name;
        return screen;
    }
    Vorrel::UIManager& Manager(std::vector<Vorrel::ScreenUI*> screens) {
        engine::GameObject& o = engine::GameObject::Create("UIManager");
        manager = &o.AddComponent<Vorrel::UIManager>();
        for (Vorrel::ScreenUI* s : screens) manager->screens.push_back(s);
        manager->animationPop = engine::Curve::Linear(0, 0, 1, 1);
        return *manager;
    }
    /// Touches for the coming frames, in the --input format (frames count from the next one).
    void Script(const std::string& text) { UseScript(*e, script, text); }
    void Frames(int n) { StepFrames(*e, n); }
};
