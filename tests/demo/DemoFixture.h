#pragma once
// A small world for the demo characters: the game-core fixture (engine, save record, hub, log
// lines in `events`) plus a floor, builders for the humanoid, the runner and what they meet, and
// readers for the hub's end events and the `player` trace lines.

#include "core/CoreFixture.h"
#include "demo/CharacterPlayer.h"
#include "demo/HasSkin.h"
#include "demo/HumanoidePlayer.h"
#include "engine/physics/Body.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"

struct DemoFixture : CoreFixture {
    static constexpr float kFeet = 1.011f;  // centre height of a 2 m mover standing on y = 0

    DemoFixture() { Hub(); }

    engine::BoxCollider& Floor(const glm::vec3& size = {40, 1, 400}) {
        auto& box = engine::GameObject::Create("Floor").AddComponent<engine::BoxCollider>();
        box.transform().SetPosition({0, -0.5f, 0});
        box.SetSize(size);
        return box;
    }
    engine::BoxCollider& Block(const std::string& name, const glm::vec3& position, bool trigger = false,
                               const std::string& tag = "Untagged", const glm::vec3& size = {2, 2, 1}) {
        engine::GameObject& o = engine::GameObject::Create(name);
        o.tag = tag;
        o.transform().SetPosition(position);
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.SetSize(size);
        box.SetIsTrigger(trigger);
        return box;
    }
    engine::CharacterMover& Mover(engine::GameObject& o) {
        auto& m = o.AddComponent<engine::CharacterMover>();
        m.SetRadius(0.4f);
        m.SetHeight(2.0f);
        return m;
    }

    /// "Player": mover, a skin child with an animator, the humanoid (facing +z).
    Vorrel::Demo::HumanoidePlayer& Humanoid(const glm::vec3& feet = {0, 0, 0}) {
        engine::GameObject& o = engine::GameObject::Create("Player");
        o.transform().SetPosition(feet + glm::vec3(0, kFeet, 0));
        Mover(o);
        engine::GameObject& look = engine::GameObject::Create("Skin", &o.transform());
        auto& skin = o.AddComponent<Vorrel::Demo::HasSkin>();
        skin.animator = &look.AddComponent<engine::Animator>();
        auto& h = o.AddComponent<Vorrel::Demo::HumanoidePlayer>();
        h.skin = &skin;
        return h;
    }

    /// "Runner": mover, animator and the touch-steered runner.
    CharacterPlayer& Runner(const glm::vec3& feet = {0, 0, 0}) {
        engine::GameObject& o = engine::GameObject::Create("Runner");
        o.transform().SetPosition(feet + glm::vec3(0, kFeet, 0));
        auto& mover = Mover(o);
        auto& animator = o.AddComponent<engine::Animator>();
        auto& r = o.AddComponent<CharacterPlayer>();
        r.controller = &mover;
        r.animator = &animator;
        return r;
    }

    /// The victory flags of the hub's OnGameEnd lines, in order.
    std::vector<bool> Ends() const {
        std::vector<bool> out;
        for (const auto& l : trace)
            if (l["kind"] == "hub" && l["name"] == "OnGameEnd") out.push_back(l["victory"].get<bool>());
        return out;
    }
    /// "complete 0,4" style lines of the `player` trace kind (x and z rounded to 0.1).
    std::vector<std::string> PlayerLines() const {
        std::vector<std::string> out;
        for (const auto& l : trace)
            if (l["kind"] == "player") {
                char buf[96];
                std::snprintf(buf, sizeof buf, "%s %.1f,%.1f", l["name"].get<std::string>().c_str(),
                              l["x"].get<double>(), l["z"].get<double>());
                out.push_back(buf);
            }
        return out;
    }
    /// Log lines ("error: ...") that mention `text`.
    int LogsMentioning(const std::string& text) const {
        int n = 0;
        for (const std::string& line : events)
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }
};
