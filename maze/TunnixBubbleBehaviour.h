#pragma once
// TunnixBubbleBehaviour: one poppable bubble of a maze section. When a collider whose object bears
// the bubble-popping mark (BubblePopper: a BliskPlayer, or the maze's own TunnixPlayer) enters the bubble's trigger, the bubble pops once: it counts itself in
// its section (which may open the gate and advances the level), then its dome flips inside out
// (local Y scale to -1, out-back), dome and block take the level's colour for this pop (the block
// lightened towards white by `cubeColorLerp`) and a burst plays, all over `timeForPop` seconds of
// game time. A popped bubble stays popped until the level is rebuilt. A bubble outside any
// section pops without counting.
//
// Both renderers get their own material instance before the first frame, so a pop allocates nothing.

#include "engine/content/FieldTable.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class TunnixLevelPart;

class TunnixBubbleBehaviour : public engine::Component {
public:
    engine::Ref<engine::Transform> pop;
    engine::Ref<engine::Renderer> bubbleRenderer;
    engine::Ref<engine::Renderer> cubeRenderer;
    engine::Ref<engine::ParticleSystem> particles;
    float timeForPop = 0.8f;
    float cubeColorLerp = 0.2f;
    engine::Ref<TunnixLevelPart> levelPart;
    bool popped = false;

    /// Pops the bubble (does not test `popped`).
    void Pop();
    /// The block's colour for a bubble of colour `c`: c + (white − c) × clamp(lerp, 0, 1).
    static glm::vec4 CubeColor(const glm::vec4& c, float lerp);

    static const engine::FieldTable& Fields();

protected:
    void Awake() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};
