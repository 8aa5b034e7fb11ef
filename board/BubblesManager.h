#pragma once
// BubblesManager: the bubble board. It lays a grid of bubbles on the floor of the level, tracks
// each pop colour's trail (PoppedBubbleState) and, when a trail closes a loop, floods the area
// from the loop's centre: the bubble there pops at once and every 0.05 s of game time the fill
// spreads one step to the four side neighbours (row below, row above, column left, column right),
// stopped only by popped bubbles (of any colour) and the border.
//
// Lifecycle:
//   Awake   becomes Instance; raises the tween capacity to 1250 tweens and 125 chains
//   Start   CreateZone: the grid, its bubbles under the level manager's game container
//   (the bubbles and every fill step in flight go with the level: the steps are chains owned by
//   the board, and a step whose bubble is gone is skipped)
//
// Grid: `allBubbles[x][y]` is column x (world x ascending) and row y (world z ascending); the cell
// pitch is half the bubble template's visual scale, and the grid is centred on the origin (half a
// pitch towards negative x and z). Counts are compared as floats: 20.5 gives 21, <= 0 gives none.
//
// The fill starts from the loop's centre when that cell lies inside the loop (an even-odd test on
// the closed trail), which is always the case for a convex loop. For a U- or L-shaped loop whose
// centre falls outside, it starts from the nearest unpopped cell inside the loop instead, and not
// at all when there is none, so a concave loop never floods the board.

#include "board/Bubble.h"
#include "board/PoppedBubbleState.h"
#include "engine/content/FieldTable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <span>
#include <utility>
#include <vector>

class BubblesManager : public engine::Component {
public:
    static engine::Ref<BubblesManager> Instance;

    /// x = columns (world x), y = rows (world z).
    glm::vec2 bubbleNumber{20.0f, 20.0f};
    /// Instantiated for every cell; must carry a Bubble.
    engine::Ref<engine::GameObject> bubbleTemplate;
    /// The grid: allBubbles[column][row].
    std::vector<std::vector<engine::Ref<Bubble>>> allBubbles;
    /// World distance within which a trail closes a loop (handed to every colour's state).
    int distanceToCloseLoop = 1;
    /// One trail state per pop colour; colours are equal only when all four channels are (bit for
    /// bit). A short list: a board sees a handful of colours.
    std::vector<std::pair<glm::vec4, PoppedBubbleState>> poppedBubbles;

    /// Builds the grid; runs once, before the first frame.
    void CreateZone();
    /// The board's reaction to a player's pop: trail, loop test, fill.
    void Bubble_OnPopped(Bubble& bubble, const glm::vec4& color);
    /// Mean position (y = 0) of the loop's bubbles that are not in `oldList`, divided by the whole
    /// loop's count; an empty loop gives the origin (the board never asks for one).
    glm::vec3 GetCenter(std::span<const engine::Ref<Bubble>> bubbles,
                        std::span<const engine::Ref<Bubble>> oldList);
    /// Starts a fill at the cell nearest `pos` (x and z; ties to the later column and row).
    void FillFrom(const glm::vec3& pos, const glm::vec4& color);
    /// Pops `bubble` as part of a fill and schedules the spread; false when it was already popped
    /// or is not on this board (then it stays popped and nothing spreads).
    bool FillFrom(Bubble& bubble, const glm::vec4& color);

    /// The state of `color`, or null before its first pop.
    PoppedBubbleState* StateOf(const glm::vec4& color);
    /// The cell nearest `pos` as (column, row); (-1, -1) on an empty board.
    std::pair<int, int> NearestCell(const glm::vec3& pos) const;
    /// Bubbles on the grid, and how many of them the player and the fills have popped.
    size_t bubbleCount() const { return bubbleCount_; }
    size_t poppedCount() const { return poppedCount_; }
    /// Seconds between two waves of a fill.
    static constexpr float kFillStepSeconds = 0.05f;

    static const engine::FieldTable& Fields();

protected:
    void Awake() override;
    void Start() override;

private:
    Bubble* At(int column, int row) const;
    void ReserveForFill();
    bool FillCell(Bubble& bubble, const glm::vec4& color, int wave);
    void SpreadFrom(int column, int row, const glm::vec4& color, int wave);
    /// Where a closed loop's fill starts: the centre's cell, or the nearest unpopped cell inside.
    Bubble* FillStart(std::span<const engine::Ref<Bubble>> loop, const glm::vec3& centre);

    size_t bubbleCount_ = 0;
    size_t poppedCount_ = 0;
    std::vector<const Bubble*> oldScratch_;  // sorted copy of an old list (GetCenter)
    std::vector<float> crossings_;           // scanline crossings (FillStart)
};
