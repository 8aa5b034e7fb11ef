/*
 * Gives each service test its own engine, data folder and save record, and collects what the
 * engine traces. A test calls the services or steps frames, then reads the outcome from the trace,
 * the logs or Names. The save record and the hub pointer are static, so the constructor replaces
 * what an earlier test left.
 */
#pragma once
// A running engine with a loaded save record, for the service tests: the trace is recorded and
// log lines are kept as "error: text".

#include "core/GameManager.h"
#include "core/SaveManager.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "support/Headless.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

struct ServicesFixture : ::testing::Test {
    TempDir dir;
    std::vector<nlohmann::json> trace;
    std::vector<std::string> logs;
    std::unique_ptr<engine::Engine> e = std::make_unique<engine::Engine>();

    ServicesFixture() {
        e->log().echoProblems = false;
        e->app().SetPersistentDataPath(dir.path.string());
        e->time().SetTargetFrameRate(60);
        e->trace().listener = [this](const nlohmann::json& l) {
            trace.push_back(l);
            if (l["kind"] == "log") logs.push_back(l["name"].get<std::string>() + ": " + l["text"].get<std::string>());
        };
        Vorrel::SaveManager::NewContainer();
        Vorrel::SaveManager::syncWrites = false;
        Vorrel::GameManager::Instance = nullptr;
    }
    ~ServicesFixture() override {
        // The engine goes first, while the save record and the vectors its listener fills still
        // exist.
        e.reset();
        Vorrel::SaveManager::saveContainer.reset();
    }
    // Needs a live save record, so not usable once a test has reset it.
    Vorrel::SaveContainer::Settings& settings() { return Vorrel::SaveManager::saveContainer->settings; }
    // Creates the hub on first use; AddComponent must have set Instance by the time it is
    // dereferenced.
    Vorrel::GameManager& Hub() {
        if (!Vorrel::GameManager::Instance) engine::GameObject::Create("GameManager").AddComponent<Vorrel::GameManager>();
        return *Vorrel::GameManager::Instance;
    }
    void Frames(int n) { StepFrames(*e, n); }
    /// Trace lines of `kind`, as "name" strings.
    std::vector<std::string> Names(std::string_view kind) const {
        std::vector<std::string> out;
        for (const auto& l : trace)
            if (l["kind"] == kind) out.push_back(l["name"]);
        return out;
    }
};
