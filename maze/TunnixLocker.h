#pragma once
// TunnixLocker: the gate of one maze section. It shows how many bubbles are left on a label over
// the gate, opens when the section's count reaches zero, and when the player moves on it closes
// the section behind (exit wall on) and lets the section's bridges fall away.
//
// States (columns change independently as their events occur):
//   waiting  label hidden; gate shown and blocking; exit wall off; bridges in place
//   current  the player entered the section's camera trigger: label shown, bouncing per pop
//   open     the last bubble popped: label hidden, gate shrinks to nothing in 0.3 s, collider off
//   left     the player entered another section, or the game ended here: exit wall on, bridges
//            fall 15 units over 4 s, bridge i after 0.2 + 0.05 i s
// The start section's locker (`isStartPlatform`) has no gate and is the level's first lastLocker.
// Every reference may be empty (the start section has no gate and no label): it is then skipped.

#include "engine/content/FieldTable.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/WorldText.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

#include <vector>

class TunnixLocker : public engine::Component {
public:
    bool isStartPlatform = false;
    engine::Ref<engine::GameObject> lockerObject;
    engine::Ref<engine::Collider> wallCollider;
    engine::Ref<engine::Transform> bubbleTextParent;
    engine::Ref<engine::WorldText> countText;
    std::vector<engine::Ref<engine::GameObject>> bridgeObjects;
    engine::Ref<engine::GameObject> wallExit;
    engine::Ref<engine::ParticleSystem> unlockParticle;

    /// Shows `_bubbleCount` on the label; with `_doBounce` the label springs from 0.8 back to 1.
    void SetCountText(int _bubbleCount, bool _doBounce);
    /// Opens the gate: label hidden, gate shrinks and goes, particles, collider off at once.
    void DoUnlock();
    /// Shows the label (the player entered this section).
    void PlayerEnterOnLevelPart();
    /// Closes the section behind the player and drops its bridges.
    void PlayerExitLevelPart();

    static const engine::FieldTable& Fields();

protected:
    void Start() override;

private:
    const std::string& SectionName() const;
};
