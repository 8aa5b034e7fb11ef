#pragma once
// Controller: turns the engine's touches into four class-wide events with normalised positions
// (pixels divided by the main camera's pixel size). It follows one finger at a time, ignores
// touches in the ad-banner band at the bottom of the screen (unless ads were removed), keeps a
// one-second history of positions for swipes, and is live only between game start and game end.
//
// States: disabled (before game start, after game end) → idle (enabled, no finger) → tracking
// (a finger that began outside the banner) → idle on that finger's end. Every enter is followed
// by exactly one release, at the latest at game end. A cancelled touch counts as a release: the
// finger is gone and would otherwise stay tracked until the next game start.

#include "engine/content/FieldTable.h"
#include "engine/event/Event.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace Vorrel {

class Controller : public engine::Component {
public:
    static engine::Ref<Controller> Instance;

    static engine::Event<glm::vec2> OnTouchEnter;
    static engine::Event<glm::vec2> OnTouchDrag;
    static engine::Event<glm::vec2> OnTouchRelease;
    static engine::Event<glm::vec2> OnStartPosChanged;

    /// The camera whose pixel size normalises positions; unset means the main camera.
    engine::Ref<engine::Camera> mainCamera;
    float maxDistanceStartToDrag = 0.0f;
    /// The default banner band: touches in the bottom this many pixels are not the game's.
    static constexpr int kBannerHeight = 206;
    int bannerHeight = kBannerHeight;
    float durationSwipe = 0.25f;

    glm::vec2 startMousePos{0.0f};
    /// [0] is the newest position; each higher index is one drag frame older.
    std::vector<glm::vec2> currentMousePos;
    int fingerID = -1;
    engine::Touch touchInput;
    float currentDistanceStartToDrag = 0.0f;
    bool isInputEnabled = false;
    bool isInputStarted = false;

    void ToggleInput(bool state);
    /// Displacement over the last `durationSwipe` seconds of drag frames.
    glm::vec2 GetMouseAmplitude() const;
    /// True when a pixel position lies in the banner band.
    bool IsOutsideGameZone(const glm::vec3& position) const;

    void TouchOnStart();
    void GameManager_OnGameEnd(bool victory);

    static const engine::FieldTable& Fields();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void StartTouch();
    void DragTouch();
    void EndTouch();
    void SaveMousePositions();
    void ClearMousePositions();
    void SetUpStartMousePosition(const glm::vec2& position);
    glm::vec2 Normalised(const glm::vec2& pixels) const;
    glm::vec2 PixelSize() const;
};

}  // namespace Vorrel
