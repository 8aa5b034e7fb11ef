#pragma once
// TunnixLevel: the bookkeeping of one maze level, on the level template's root. It counts the
// bubbles of every section, turns pops into a progression fraction shown (smoothed) on the
// progress bar every frame, hands each popped bubble its gradient colour, and remembers the locker
// of the section the player is in.
//
// Lifecycle:
//   1. Awake: becomes `Instance`, collects the active sections (depth first), subscribes to the
//      game end.
//   2. Start: sums the sections' counts into `totalBubble`; stops the current rig's glides (a
//      finish glide of the level before must not pull this one's camera) and resets it, then
//      frames the start screen (MazeFraming, traced as camera "framed"): the whole level
//      (`levelPoints`) while its cells stay at least `startCellPixels` wide on a 1080-pixel-wide
//      screen, else the start section and the way out of it (`startPoints`).
//   3. Update, every frame (also before the start and after the end): progressionLerp moves
//      clamp(frame time × 12, 0, 1) of the way to `progression` (snapping within 1e-4); the
//      progress bar is given it when it differs from what the bar was last given.
//   4. Game end: the section the player is in closes behind the player (lastLocker's exit).
//   5. OnDestroy: unsubscribes.
// Dead ends: a compiled level carries the solver's trap positions (`traps`; none for a level
// without them). Start files each bubble under its section and index; when the avatar comes to
// rest, Trapped() rebuilds the solver's position from the avatar's cell and the bubbles of its
// section and looks it up. With no traps that is one pointer test; it never allocates.
// A level without bubbles shows progress 0, and a `gradientStep` below 1 counts as 1; each is
// logged once.

#include "engine/content/FieldTable.h"
#include "engine/content/Gradient.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "maze/MazeFraming.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <cstdint>
#include <memory>
#include <vector>

class MazeTraps;
struct MazeCell;
class TunnixBubbleBehaviour;
class TunnixLevelPart;
class TunnixLocker;

class TunnixLevel : public engine::Component {
public:
    /// The most recently created level; set on creation, never cleared.
    static engine::Ref<TunnixLevel> Instance;

    /// Palette of popped bubbles; one run through it per `gradientStep` pops.
    engine::Gradient bubbleGraddient;
    int gradientStep = 0;
    std::vector<engine::Ref<TunnixLevelPart>> levelParts;
    int totalBubble = 0;
    int totalBubblePopped = 0;
    float progression = 0.0f;
    float progressionLerp = 0.0f;
    engine::Ref<TunnixLocker> lastLocker;
    /// The positions this level can no longer be won from (shared by every copy of the level);
    /// null when there are none.
    std::shared_ptr<const MazeTraps> traps;
    /// Start-screen framing (set by the maze builder): points relative to the level's root, the
    /// size of a cell, the rig's tilt, the start screen's bands (its title and tagline above)
    /// and the smallest cell width in pixels.
    std::vector<glm::vec3> levelPoints;
    std::vector<glm::vec3> startPoints;
    float cellSize = 1.5f;
    float cameraPitch = 60.0f;
    MazeFraming::Bands hudBands;
    float startCellPixels = 40.0f;

    /// The gradient colour of the current pop count: frac(totalBubblePopped / gradientStep).
    glm::vec4 GetColorBubbleColor();
    /// Adds `_bubblePopped` pops and recomputes the progression.
    void SetProgression(int _bubblePopped);
    void GameManager_OnGameEnd(bool victory);
    /// True when the avatar, at rest at `worldPosition`, can no longer win; `cell` is then its
    /// grid cell.
    bool Trapped(const glm::vec3& worldPosition, MazeCell& cell);
    /// Puts the current rig where it frames the start screen for this screen (see Start).
    void FrameStart();

    static const engine::FieldTable& Fields();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void UpdateProgression();
    void ShowProgression(float fraction);
    void FileBubbles();
    // Per section k, its bubbles as the solver numbers them: sectionBubbles_[bubbleStart_[k] + i].
    std::vector<engine::Ref<TunnixBubbleBehaviour>> sectionBubbles_;
    std::vector<size_t> bubbleStart_;
    std::vector<uint64_t> popped_;  // scratch for Trapped, sized once
    float shownProgression_ = 0.0f;  // what the bar was last given (with shown_)
    bool shown_ = false;
    bool warnedEmpty_ = false;
    bool warnedStep_ = false;
};
