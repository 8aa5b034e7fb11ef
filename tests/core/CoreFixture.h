#pragma once
// A running engine with a loaded save record and a game hub, for the game-core tests. Records
// hub events, touch events and log lines as text so tests compare whole sequences.

#include "core/Controller.h"
#include "core/GameManager.h"
#include "core/SaveManager.h"
#include "engine/input/InputScript.h"
#include "engine/scene/Engine.h"
#include "support/Headless.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>

struct CoreFixture : ::testing::Test {
    TempDir dir;
    std::vector<std::string> events;  // "enter 0.5,0.25", "OnGameEnd true", ...
    std::vector<nlohmann::json> trace;
    std::unique_ptr<engine::Engine> e = std::make_unique<engine::Engine>();
    engine::InputScript script;

    CoreFixture() {
        e->log().echoProblems = false;
        e->app().SetPersistentDataPath(dir.path.string());
        e->app().screenWidth = 1000;
        e->app().screenHeight = 2000;
        e->time().SetTargetFrameRate(60);
        e->trace().listener = [this](const nlohmann::json& l) {
            trace.push_back(l);
            if (l["kind"] == "log") events.push_back(l["name"].get<std::string>() + ": " + l["text"].get<std::string>());
        };
        Vorrel::SaveManager::NewContainer();
        Vorrel::SaveManager::lastTimeSaved = 0.0f;
        Vorrel::SaveManager::syncWrites = false;
        Vorrel::GameManager::Instance = nullptr;
    }
    ~CoreFixture() override {
        for (engine::EventToken t : gameEndTokens_) Vorrel::GameManager::OnGameEnd.Remove(t);
        e.reset();
        Vorrel::SaveManager::saveContainer.reset();
        for (engine::EventToken t : tokens_) {
            Vorrel::Controller::OnTouchEnter.Remove(t);
            Vorrel::Controller::OnTouchDrag.Remove(t);
            Vorrel::Controller::OnTouchRelease.Remove(t);
            Vorrel::Controller::OnStartPosChanged.Remove(t);
        }
    }

    Vorrel::GameManager& Hub() {
        if (!Vorrel::GameManager::Instance) engine::GameObject::Create("GameManager").AddComponent<Vorrel::GameManager>();
        return *Vorrel::GameManager::Instance;
    }

    /// Calls `f` at every end of a game while this test runs; the handler is removed with the
    /// fixture, so it never outlives what it captured.
    template <class F> void WhenGameEnds(F f) { gameEndTokens_.push_back(Vorrel::GameManager::OnGameEnd.Add(std::move(f))); }

    /// Records the controller's four events into `events`.
    void RecordTouches() {
        auto rec = [this](const char* what) {
            return [this, what](const glm::vec2& p) {
                char buf[64];
                std::snprintf(buf, sizeof buf, "%s %g,%g", what, p.x, p.y);
                events.push_back(buf);
            };
        };
        tokens_.push_back(Vorrel::Controller::OnTouchEnter.Add(rec("enter")));
        tokens_.push_back(Vorrel::Controller::OnTouchDrag.Add(rec("drag")));
        tokens_.push_back(Vorrel::Controller::OnTouchRelease.Add(rec("release")));
        tokens_.push_back(Vorrel::Controller::OnStartPosChanged.Add(rec("origin")));
    }

    void Script(const std::string& text) { UseScript(*e, script, text); }
    void Frames(int n) { StepFrames(*e, n); }
    std::vector<std::string> Take() { return std::exchange(events, {}); }

private:
    std::vector<engine::EventToken> tokens_;
    std::vector<engine::EventToken> gameEndTokens_;
};
