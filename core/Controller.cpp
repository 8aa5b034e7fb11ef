/*
 * Polls the touch list and passes the followed finger through StartTouch, DragTouch and EndTouch,
 * which work on the copy held in touchInput. Start has to size currentMousePos before a touch is
 * handled, because dragging and ending write its entry 0. The game start and end handlers and
 * ToggleInput drop the finger and close an open touch with a release, so listeners get enter and
 * release in pairs. GetMouseAmplitude reads the same history to measure a swipe.
 */
#include "core/Controller.h"

#include "core/GameManager.h"
#include "core/SaveManager.h"
#include "engine/platform/Application.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace Vorrel {

using engine::TouchPhase;

engine::Ref<Controller> Controller::Instance;
engine::Event<glm::vec2> Controller::OnTouchEnter;
engine::Event<glm::vec2> Controller::OnTouchDrag;
engine::Event<glm::vec2> Controller::OnTouchRelease;
engine::Event<glm::vec2> Controller::OnStartPosChanged;

const engine::FieldTable& Controller::Fields() {
    using F = engine::FieldsOf<Controller>;
    static const engine::FieldTable table = F::Table({
        F::Member<&Controller::mainCamera>("mainCamera"),
        F::Member<&Controller::maxDistanceStartToDrag>("maxDistanceStartToDrag"),
        F::Member<&Controller::bannerHeight>("bannerHeight"),
        F::Member<&Controller::durationSwipe>("durationSwipe"),
    });
    return table;
}

void Controller::Awake() { Instance = this; }

void Controller::Start() {
    // One second of frames at the target rate; at least one entry even when no rate is set.
    int frames = engine::Time::Get().targetFrameRate();
    // The length is fixed here, so a target rate changed later leaves the history at its old size.
    currentMousePos.assign(size_t(frames > 0 ? frames : 1), glm::vec2(0.0f));
    startMousePos = {0.0f, 0.0f};
    ClearMousePositions();
}

void Controller::OnEnable() {
    GameManager::OnGameStart.Add(this, &Controller::TouchOnStart);
    GameManager::OnGameEnd.Add(this, &Controller::GameManager_OnGameEnd);
}

// Only the start handler goes: the end handler stays, and running it again is harmless.
void Controller::OnDisable() { GameManager::OnGameStart.Remove(this, &Controller::TouchOnStart); }

glm::vec2 Controller::PixelSize() const {
    const engine::Camera* camera = mainCamera ? mainCamera.Get() : engine::Camera::main();
    // With neither an assigned nor a main camera, the screen size serves as the divisor.
    if (camera) return {float(camera->pixelWidth()), float(camera->pixelHeight())};
    const engine::Application& app = engine::Application::Get();
    return {float(app.screenWidth), float(app.screenHeight)};
}

glm::vec2 Controller::Normalised(const glm::vec2& pixels) const { return pixels / PixelSize(); }

bool Controller::IsOutsideGameZone(const glm::vec3& position) const {
    if (SaveManager::saveContainer && SaveManager::saveContainer->noads) return false;
    const float screenHeight = float(engine::Application::Get().screenHeight);
    // Both sides are fractions of a height. With bannerHeight 206 and screen and camera both 1030
    // pixels high, y = 200 gives 0.194 against 0.2 and is in the band; y = 206 is just outside.
    return position.y / screenHeight < float(bannerHeight) / PixelSize().y;
}

void Controller::Update() {
    const engine::Input& input = engine::Input::Get();
    for (const engine::Touch& t : input.touches()) {
        const bool tracked = t.fingerId == fingerID;
        if (fingerID == -1) {
            if (t.phase != TouchPhase::Began || !isInputEnabled) continue;
            // Picking up a finger needs the Began phase, so one that lands in the band is not
            // followed when it slides out later.
            if (IsOutsideGameZone(glm::vec3(t.position, 0.0f))) return;
            fingerID = t.fingerId;
            touchInput = t;
            StartTouch();
            return;
        }
        if (!tracked || !isInputEnabled || !isInputStarted) continue;
        if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) {
            // The finger stays tracked while it is over the band; only the drag is held back, and
            // it resumes once the finger leaves.
            if (IsOutsideGameZone(glm::vec3(t.position, 0.0f))) return;
            touchInput = t;
            DragTouch();
            return;
        }
        // touchInput is not refreshed here, so the release reports the last position taken by a
        // start or a drag.
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            fingerID = -1;
            EndTouch();
            return;
        }
    }
}

void Controller::StartTouch() {
    startMousePos = Normalised(touchInput.position);
    SetUpStartMousePosition(startMousePos);
    isInputStarted = true;
    OnTouchEnter.Raise(startMousePos);
}

void Controller::DragTouch() {
    // The history must shift before entry 0 is overwritten, or the previous position would be
    // lost.
    SaveMousePositions();
    currentMousePos[0] = Normalised(touchInput.position);
    // The excess beyond the allowed reach. With the origin at (0.2, 0.5), the finger at (0.6, 0.5)
    // and a reach of 0.3 it is 0.1, and the origin moves to (0.3, 0.5).
    currentDistanceStartToDrag = glm::length(currentMousePos[0] - startMousePos) - maxDistanceStartToDrag;
    if (currentDistanceStartToDrag > 0.0f) {
        // Pull the origin along the line to the finger until it is exactly within reach.
        glm::vec2 towards = currentMousePos[0] - startMousePos;
        startMousePos += towards / glm::length(towards) * currentDistanceStartToDrag;
        OnStartPosChanged.Raise(startMousePos);
    }
    OnTouchDrag.Raise(currentMousePos[0]);
}

void Controller::EndTouch() {
    currentMousePos[0] = Normalised(touchInput.position);
    // Cleared before the event, so a handler that switches input off does not cause a second
    // release.
    isInputStarted = false;
    OnTouchRelease.Raise(currentMousePos[0]);
}

void Controller::SaveMousePositions() {
    // Copies from the old end towards the new one, so an entry is read before it is overwritten.
    for (size_t i = currentMousePos.size() - 1; i >= 1; --i) currentMousePos[i] = currentMousePos[i - 1];
}

void Controller::ClearMousePositions() { SetUpStartMousePosition({0.0f, 0.0f}); }

void Controller::SetUpStartMousePosition(const glm::vec2& position) {
    // Filling the whole history keeps a swipe measured early in a touch from reaching back into
    // the previous one.
    for (glm::vec2& p : currentMousePos) p = position;
}

glm::vec2 Controller::GetMouseAmplitude() const {
    if (currentMousePos.empty()) return {0.0f, 0.0f};
    const float dt = engine::Time::Get().deltaTime();
    // Turns the swipe time into a number of entries: 0.25 s at 60 frames per second gives 15. A
    // zero frame time gives 0, and so no displacement.
    long k = dt > 0.0f ? std::lrint(durationSwipe / dt) : 0;  // nearest, halves to even
    k = std::clamp(k, 0L, long(currentMousePos.size()) - 1);
    return currentMousePos[0] - currentMousePos[size_t(k)];
}

void Controller::ToggleInput(bool state) {
    // Done when enabling too: a finger already down has to lift and touch again before it is
    // followed.
    fingerID = -1;
    isInputEnabled = state;
    if (isInputStarted) EndTouch();
}

void Controller::TouchOnStart() {
    fingerID = -1;
    isInputEnabled = true;
    if (isInputStarted) EndTouch();
}

void Controller::GameManager_OnGameEnd(bool /*victory*/) {
    fingerID = -1;
    isInputEnabled = false;
    if (isInputStarted) EndTouch();
}

}  // namespace Vorrel
