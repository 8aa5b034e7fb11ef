#pragma once
// TunnixPlayer: the maze avatar, steered by swipes. A fast enough drag picks one of four world
// directions (screen right = +X, screen up = +Z, whatever the camera), a ray along it on the
// walls' layer finds the first wall, and the avatar slides in a straight line at `speed` to 1.5
// units in front of it, on game time, ignoring touches until it arrives. Arriving in front of an
// arrival wall ends the game with victory. Coming to rest where the level can no longer be won
// (TunnixLevel::Trapped) loses it: touches stay ignored, the model sags and springs back and a
// failure haptic plays, and `kStuckSeconds` later the game ends in defeat (unless it has ended
// meanwhile). Shown as a man, a ball or a finger. On the desktop the arrow keys and WASD swipe
// too, through the same swipe path (same gate, same trace, same rules) as a drag.
// Feedback: "Swipe" as a slide starts; "Pop" for each bubble it pops, a semitone higher for each
// one along the same slide (up to an octave); "Wall" with a LightImpact as it stops at a wall;
// Success as it arrives.
// It bears the BubblePopper mark: the maze's bubbles pop for it.
//
// Lifecycle:
//   1. Awake: becomes `Instance`; subscribes to the game start and end.
//   2. Start: subscribes to the touch events, then shows the chosen model.
//   3. Update: swipe keys, walking flag, trail and the ball's roll.
//   4. Game end: touch handlers off, turn to the camera (not the ball), and "dance" on a win
//      only. A slide in progress still finishes.
//   5. OnDestroy: every subscription off.
// A swipe is refused, with input left live, when `speed` is not a positive number (logged once,
// naming the level) or when the wall hit has no TunnixWall (logged once, as no hit).
// Trace: kind "maze", "slide" {dir, to: [x, z]} when a slide starts, "stop" {arrival} when it ends,
// "stuck" {cell: [col, row]} (the level file's grid cell) when that rest is a dead end.

#include "board/BubblePopper.h"
#include "engine/content/FieldTable.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/sequence/Sequence.h"

#include <glm/vec2.hpp>
#include <optional>
#include <glm/vec3.hpp>

class TunnixWall;

enum class eAvatarType : int32_t { Man = 0, Ball = 1, Finger = 2 };
const engine::EnumTable& EnumNames(eAvatarType);

class TunnixPlayer : public engine::Component, public BubblePopper {
public:
    /// The physics layer of everything the avatar slides up to.
    static constexpr int kWallLayer = 25;
    /// A slide ends this far in front of its wall (one cell of a compiled maze).
    static constexpr float kStopDistance = 1.5f;
    /// A wall this close already stands next to the avatar.
    static constexpr float kAtWallDistance = 2.0f;
    /// From coming to rest in a dead end to the defeat, in seconds of game time: the last slide
    /// reads before the end screen comes.
    static constexpr float kStuckSeconds = 0.6f;

    static engine::Ref<TunnixPlayer> Instance;

    eAvatarType avatarType = eAvatarType::Man;
    engine::Ref<engine::GameObject> manModel, ballModel, fingerModel;
    engine::Ref<engine::Animator> manAnimator, ballAnimator, fingerAnimator;
    /// The chosen model's animator, picked before the first frame.
    engine::Ref<engine::Animator> animator;
    /// World units per second; expected above 0.
    float speed = 0.0f;
    /// Drag speed threshold in normalised units per second.
    float onTouchDragMinimumDistance = 0.1f;
    engine::Ref<engine::ParticleSystem> walkingParticle;

    glm::vec3 direction{0.0f};
    glm::vec3 positionTarget{0.0f};
    glm::vec3 lastPosition{0.0f};
    glm::vec2 lastUpdateTouchPosition{0.0f};
    bool onInputMovement = false;
    bool isWalking = false;
    bool lastIsWalking = false;
    engine::Ref<TunnixWall> wallToGo;

    void Controller_OnTouchEnter(glm::vec2 _pos);
    void Controller_OnTouchDrag(glm::vec2 _pos);
    void Controller_OnTouchRelease(glm::vec2 _pos);
    void GameManager_OnGameStart();
    void GameManager_OnGameEnd(bool victory);

    /// The world direction of a drag by `delta` (normalised units): the larger axis wins, an
    /// exact tie goes to +X.
    static glm::vec3 SwipeDirection(const glm::vec2& delta);

    engine::Sequence MovementOnTarget();
    /// The place of the next popped bubble along the current slide (0 for the first): the pops
    /// of one slide rise in pitch.
    int TakePopStep();

    static const engine::FieldTable& Fields();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Swipe(const glm::vec2& pos);
    /// Arrow keys and WASD swipe like a drag in their direction (up = away from the player).
    void ReadKeys();
    static std::optional<glm::vec2> KeySwipe();
    bool SpeedUsable();
    TunnixWall* WallAhead();
    void SelectAvatar();
    engine::GameObject* ChosenModel();
    void SubscribeTouches(bool on);
    bool warnedSpeed_ = false;
    bool warnedWall_ = false;
    bool gameOver_ = false;
    int popsThisSlide_ = 0;
};
