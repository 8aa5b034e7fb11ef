#pragma once
// A tiny UI world for tests: an engine with a portrait 1080 x 1920 screen (so canvas units equal
// pixels), one canvas, helpers that build elements, and a finger driver that feeds touches
// through the engine's input like a platform does.

#include "engine/content/AssetCache.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace uitest {

/// Delivers queued raw events on the next frame.
class FingerBackend final : public engine::InputBackend {
public:
    std::vector<engine::InputEvent> pending;
    void Poll(long, engine::Input& input) override {
        for (const engine::InputEvent& e : pending) input.Apply(e);
        pending.clear();
    }
};

struct UiWorld : ::testing::Test {
    engine::Engine e;
    FingerBackend fingers;
    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;

    UiWorld() {
        e.app().screenWidth = 1080;
        e.app().screenHeight = 1920;
        e.Module<engine::AssetCache>().SetRoot(TUNNIX_SOURCE_DIR "/content");
        e.SetInputBackend(&fingers);
        canvasObject = &engine::GameObject::Create("Canvas");
        canvas = &canvasObject->AddComponent<engine::Canvas>();
    }

    engine::UiSystem& ui() { return e.Module<engine::UiSystem>(); }

    /// An element with a RectTransform under `parent` (the canvas by default).
    engine::RectTransform& Element(const std::string& name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                                   glm::vec2 pivot, glm::vec2 position, glm::vec2 size,
                                   engine::GameObject* parent = nullptr) {
        engine::GameObject& go =
            engine::GameObject::Create(name, &(parent ? parent : canvasObject)->transform());
        auto& rt = go.AddComponent<engine::RectTransform>();
        rt.SetAnchorMin(anchorMin);
        rt.SetAnchorMax(anchorMax);
        rt.SetPivot(pivot);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(position);
        return rt;
    }
    /// A centred-pivot element at canvas point `center`, or, under a `parent` element, at
    /// `center` from the parent's centre.
    engine::RectTransform& Box(const std::string& name, glm::vec2 center, glm::vec2 size,
                               engine::GameObject* parent = nullptr) {
        bool inCanvas = !parent || parent->GetComponent<engine::Canvas>();
        glm::vec2 anchor = inCanvas ? glm::vec2(0.0f) : glm::vec2(0.5f);
        return Element(name, anchor, anchor, {0.5f, 0.5f}, center, size, parent);
    }
    engine::Button& ButtonAt(const std::string& name, glm::vec2 center, glm::vec2 size,
                             engine::GameObject* parent = nullptr) {
        engine::GameObject& go = Box(name, center, size, parent).gameObject();
        go.AddComponent<engine::Image>();
        return go.AddComponent<engine::Button>();
    }

    /// The element's rect in canvas units, after a layout pass (no rotation or scale).
    engine::Rect CanvasRect(engine::RectTransform& rt) {
        ui().BuildDrawList();
        glm::vec2 p(rt.transform().position());
        engine::Rect r = rt.rect();
        return {r.min + p, r.max + p};
    }

    // Fingers: each call is one frame.
    void Down(int finger, glm::vec2 pixels) { Frame(engine::InputVerb::Down, finger, pixels); }
    void Move(int finger, glm::vec2 pixels) { Frame(engine::InputVerb::Move, finger, pixels); }
    void Up(int finger, glm::vec2 pixels) { Frame(engine::InputVerb::Up, finger, pixels); }
    void Cancel(int finger) { Frame(engine::InputVerb::Cancel, finger, {}); }
    void Tap(glm::vec2 pixels) {
        Down(0, pixels);
        Up(0, pixels);
    }
    void Frame(engine::InputVerb verb, int finger, glm::vec2 pixels) {
        engine::InputEvent ev;
        ev.verb = verb;
        ev.finger = finger;
        ev.position = pixels;
        fingers.pending.push_back(ev);
        e.StepHeadless();
    }
};

}  // namespace uitest
