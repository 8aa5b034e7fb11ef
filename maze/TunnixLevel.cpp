/*
 * Runs a maze level as a whole: it counts pops into a progress fraction, picks the bubble colours,
 * frames the camera at the start and tells whether a position is a trap. Awake gathers the parts,
 * and Start sums their bubbles, files the bubbles by section and sets the camera. Later pops raise
 * one shared counter, which drives both the eased progress bar and the gradient colour. Trapped
 * rebuilds the solver's view of a section from the live bubbles and looks it up in the stored
 * traps.
 */
#include "maze/TunnixLevel.h"

#include "cameras/CameraManager.h"
#include "core/GameManager.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "maze/MazeSolver.h"
#include "maze/TunnixBubbleBehaviour.h"
#include "maze/TunnixLevelPart.h"
#include "maze/TunnixLocker.h"
#include "ui/ScreenHUDHigh.h"
#include "ui/UIManager.h"

#include <algorithm>
#include <cmath>

engine::Ref<TunnixLevel> TunnixLevel::Instance;

const engine::FieldTable& TunnixLevel::Fields() {
    using F = engine::FieldsOf<TunnixLevel>;
    static const engine::FieldTable table = F::Table({
        F::Member<&TunnixLevel::bubbleGraddient>("bubbleGraddient"),
        F::Member<&TunnixLevel::gradientStep>("gradientStep"),
    });
    return table;
}

// The parts must be gathered here because Start sums their bubble counts. The game end
// subscription is undone in OnDestroy.
void TunnixLevel::Awake() {
    Instance = this;
    std::vector<TunnixLevelPart*> parts;
    gameObject().GetComponentsInChildren(parts);
    levelParts.assign(parts.begin(), parts.end());
    Vorrel::GameManager::OnGameEnd.Add(this, &TunnixLevel::GameManager_OnGameEnd);
}

void TunnixLevel::Start() {
    for (const engine::Ref<TunnixLevelPart>& part : levelParts)
        if (part) totalBubble += part->bubbleCount;
    UpdateProgression();
    FileBubbles();
    if (Vorrel::CameraController* rig = Vorrel::CameraManager::CurrentCameraController.Get()) {
        // Running glides are stopped and the rig is reset first, so that FrameStart measures from
        // a rig at rest.
        rig->StopGlides();
        rig->ResetCamera();
    }
    FrameStart();
}

// Tries to show the whole level first, and falls back to the start points when a far cell would
// look too small. Without a rig or level points the camera stays as Start left it.
void TunnixLevel::FrameStart() {
    Vorrel::CameraController* rig = Vorrel::CameraManager::CurrentCameraController.Get();
    if (!rig || levelPoints.empty()) return;
    const MazeFraming::View view = MazeFraming::RigView(*rig, hudBands);
    auto world = [&](const std::vector<glm::vec3>& local) {
        std::vector<glm::vec3> out(local.size());
        for (size_t i = 0; i < local.size(); ++i) out[i] = transform().TransformPoint(local[i]);
        return out;
    };
    std::vector<glm::vec3> points = world(levelPoints);
    MazeCameraPose pose = MazeFraming::Frame(points, cameraPitch, view);
    // The smallest cell on screen is at the far edge of the floor.
    glm::vec3 far = points[0];
    for (const glm::vec3& p : points)
        if (p.y <= far.y && p.z >= far.z) far = p;
    const glm::vec3 across = far + glm::vec3(cellSize, 0.0f, 0.0f);
    const glm::vec4 a = MazeFraming::Project(std::span(&far, 1), pose, view);
    const glm::vec4 b = MazeFraming::Project(std::span(&across, 1), pose, view);
    // The projected width of one cell is scaled to a 1080 pixel wide screen: a difference of 0.05
    // makes 54 pixels. Without start points the whole level is kept, however small its cells.
    const bool whole = std::fabs(b.x - a.x) * 1080.0f >= startCellPixels || startPoints.empty();
    if (!whole) {
        points = world(startPoints);
        pose = MazeFraming::Frame(points, cameraPitch, view);
    }
    MazeFraming::FrameRig(*rig, points, pose, view, 0.0f, whole ? "level" : "start");
}

// Maps each live bubble to the solver's section and bubble index by its position, so Trapped can
// build its bit set without searching the tree. It does nothing when the level holds no traps
// object.
void TunnixLevel::FileBubbles() {
    const MazeTraps* t = traps.get();
    if (!t) return;
    std::vector<TunnixBubbleBehaviour*> bubbles;
    gameObject().GetComponentsInChildren(bubbles);
    std::vector<std::pair<int, int>> slots(bubbles.size());  // section, index
    int sections = 0;
    for (size_t b = 0; b < bubbles.size(); ++b) {
        const MazeCell c = t->CellAt(transform().InverseTransformPoint(bubbles[b]->transform().position()));
        slots[b] = {t->SectionOf(c), t->BubbleOf(c)};
        sections = std::max(sections, slots[b].first + 1);
    }
    std::vector<size_t> count(size_t(sections), 0);
    // The size of a section is its highest index plus one, so an index with no live bubble leaves
    // a null entry, which Trapped skips.
    for (const auto& [k, i] : slots)
        if (k >= 0 && i >= 0) count[size_t(k)] = std::max(count[size_t(k)], size_t(i) + 1);
    bubbleStart_.assign(size_t(sections) + 1, 0);
    // Running offsets into one flat array: sections of 0, 3 and 2 bubbles give 0, 0, 3, 5, so
    // bubble 1 of section 2 sits at 3 + 1 = 4.
    for (size_t k = 0; k < count.size(); ++k) bubbleStart_[k + 1] = bubbleStart_[k] + count[k];
    sectionBubbles_.assign(bubbleStart_.back(), nullptr);
    for (size_t b = 0; b < bubbles.size(); ++b)
        if (slots[b].first >= 0 && slots[b].second >= 0)
            sectionBubbles_[bubbleStart_[size_t(slots[b].first)] + size_t(slots[b].second)] = bubbles[b];
    // Sized once here to the words IsTrap reads, so Trapped can reuse it on each call.
    popped_.assign(t->words(), 0);
}

// `cell` is written whenever traps exist, even if the answer is false. The cheap per-cell flag is
// tested before any bubble is read.
bool TunnixLevel::Trapped(const glm::vec3& worldPosition, MazeCell& cell) {
    const MazeTraps* t = traps.get();
    if (!t) return false;
    cell = t->CellAt(transform().InverseTransformPoint(worldPosition));
    if (!t->AnyTrapOn(cell)) return false;
    // The solver's position: the bubbles of the cell's section that have popped (a section
    // without bubbles, the start's, has none).
    std::fill(popped_.begin(), popped_.end(), 0);
    const int k = t->SectionOf(cell);
    // A section beyond the last one filed has no offsets, so its set stays all zero.
    if (k >= 0 && size_t(k) + 1 < bubbleStart_.size())
        for (size_t i = 0, n = bubbleStart_[size_t(k) + 1] - bubbleStart_[size_t(k)]; i < n; ++i) {
            const TunnixBubbleBehaviour* b = sectionBubbles_[bubbleStart_[size_t(k)] + i].Get();
            // Same bit layout as the solver's keys: bubble 70 is bit 6 of word 1.
            if (b && b->popped) popped_[i / 64] |= 1ull << (i % 64);
        }
    return t->IsTrap(cell, popped_.data());
}

void TunnixLevel::Update() {
    // The bar is written only when what it shows moves: a level waiting on its start screen
    // costs the bar nothing. The last hundredth of a percent is not eased: it would never end.
    const float t = std::clamp(engine::Time::Get().deltaTime() * 12.0f, 0.0f, 1.0f);
    // At 1/60 s a frame closes a fifth of the gap: towards 0.5 the bar goes 0, 0.1, 0.18. The
    // clamp keeps a frame longer than 1/12 s from overshooting.
    progressionLerp += (progression - progressionLerp) * t;
    if (std::fabs(progression - progressionLerp) < 1e-4f) progressionLerp = progression;
    if (shown_ && progressionLerp == shownProgression_) return;
    shown_ = true;
    shownProgression_ = progressionLerp;
    ShowProgression(progressionLerp);
}

void TunnixLevel::OnDestroy() { Vorrel::GameManager::OnGameEnd.Remove(this, &TunnixLevel::GameManager_OnGameEnd); }

// Adds to the count rather than setting it: the argument is the number of newly popped bubbles.
void TunnixLevel::SetProgression(int _bubblePopped) {
    totalBubblePopped += _bubblePopped;
    UpdateProgression();
}

void TunnixLevel::UpdateProgression() {
    // Guards the division below, and warns only once per level.
    if (totalBubble <= 0) {
        if (!warnedEmpty_)
            engine::Log::Warning("level \"" + gameObject().name + "\" counts no bubble; its progress stays 0");
        warnedEmpty_ = true;
        progression = 0.0f;
        return;
    }
    progression = std::clamp(float(totalBubblePopped) / float(totalBubble), 0.0f, 1.0f);
}

glm::vec4 TunnixLevel::GetColorBubbleColor() {
    int step = gradientStep;
    if (step < 1) {
        if (!warnedStep_)
            engine::Log::Warning("level \"" + gameObject().name + "\" has gradientStep " + std::to_string(gradientStep) +
                                 "; bubbles step through the gradient as with 1");
        warnedStep_ = true;
        step = 1;
    }
    // The gradient repeats every `step` pops: with a step of 10, 23 pops give 2.3, which fmod cuts
    // to 0.3, and 30 pops are back at 0.
    const float s = float(totalBubblePopped) / float(step);
    return bubbleGraddient.Evaluate(std::fmod(s, 1.0f));
}

void TunnixLevel::GameManager_OnGameEnd(bool /*victory*/) {
    if (TunnixLocker* locker = lastLocker.Get()) locker->PlayerExitLevelPart();
}

// A level played without the UI scene (tests, tools) has no bar to feed.
void TunnixLevel::ShowProgression(float fraction) {
    Vorrel::UIManager* ui = Vorrel::UIManager::Instance.Get();
    Vorrel::ScreenHUDHigh* hud = ui ? ui->hudHighScreen.Get() : nullptr;
    if (hud) hud->SetProgression(fraction);
}
