#pragma once
// CharacterPlayer: the touch-steered runner, the one the follow camera (GameCameraController)
// tracks. Sliding a finger sideways swerves it: each drag event sets the sideways speed to the
// finger's horizontal travel since the previous event times `inputSensibility`, so the runner
// follows the finger's motion and drifts straight again when the finger rests. After release the
// sideways speed decays by 10 x frame time of its value per frame.
//
// Lifecycle: Awake sets Instance and the follow camera's runner; Start = Character's Start, then the three touch handlers
// (enter, drag, release); OnDestroy removes them and the hub handlers. Arrived() = Character's
// arrival, then the touch handlers are removed and the Success haptic requested (on every call).

#include "cameras/GameCameraController.h"
#include "demo/Character.h"
#include "demo/DemoHud.h"

#include <glm/vec2.hpp>

class CharacterPlayer : public Character {
public:
    /// The newest runner; set on creation.
    static engine::Ref<CharacterPlayer> Instance;

    /// Sideways speed per normalised unit of finger travel in one drag event.
    float inputSensibility = 0.5f;
    /// The finger position of the previous touch event (normalised).
    glm::vec2 inputStartPos{0.0f};

    void Move() override;
    void Arrived() override;

    void Controller_OnTouchEnter(glm::vec2 p);
    void Controller_OnTouchDrag(glm::vec2 p);
    void Controller_OnTouchRelease(glm::vec2 p);

    static const engine::FieldTable& Fields();

protected:
    void Awake() override {
        Instance = this;
        GameCameraController::runner = this;
    }
    void Start() override;
    void Update() override { Character::Update(); }
    void OnDestroy() override;

private:
    void RemoveTouchHandlers();

    Vorrel::Demo::DemoHud hud_;
};
