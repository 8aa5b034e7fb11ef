/*
 * The scene objects of one gate are switched and tweened here in answer to calls from outside;
 * apart from its references, the component keeps no record of which state it is in. Start hides
 * what must not show yet, SetCountText and DoUnlock follow the bubble count, and the two Player
 * methods follow the avatar. The label is shown on entry alone, so a count set earlier is already
 * on it by then.
 */
#include "maze/TunnixLocker.h"

#include "engine/tween/Tweens.h"
#include "maze/MazeTrace.h"
#include "maze/TunnixLevel.h"
#include "maze/TunnixLevelPart.h"
#include "services/HapticManager.h"
#include "services/SoundManager.h"

#include <cstdio>

const engine::FieldTable& TunnixLocker::Fields() {
    using F = engine::FieldsOf<TunnixLocker>;
    static const engine::FieldTable table = F::Table({
        F::Member<&TunnixLocker::isStartPlatform>("isStartPlatform"),
        F::Member<&TunnixLocker::lockerObject>("lockerObject"),
        F::Member<&TunnixLocker::wallCollider>("wallCollider"),
        F::Member<&TunnixLocker::bubbleTextParent>("bubbleTextParent"),
        F::Member<&TunnixLocker::countText>("countText"),
        F::Member<&TunnixLocker::bridgeObjects>("bridgeObjects"),
        F::Member<&TunnixLocker::wallExit>("wallExit"),
        F::Member<&TunnixLocker::unlockParticle>("unlockParticle"),
    });
    return table;
}

void TunnixLocker::Start() {
    // The label reads the same way in every section, whatever the section's rotation.
    if (engine::WorldText* text = countText.Get())
        if (engine::Transform* holder = text->transform().parent()) holder->SetRotation(glm::quat(1, 0, 0, 0));
    if (engine::GameObject* exit = wallExit.Get()) exit->SetActive(false);
    if (engine::Transform* label = bubbleTextParent.Get()) label->gameObject().SetActive(false);
    if (isStartPlatform) {
        // Registering here means the start section closes when another section is entered, even if
        // its own trigger never fired.
        if (TunnixLevel* level = TunnixLevel::Instance.Get()) level->lastLocker = this;
        if (engine::GameObject* gate = lockerObject.Get()) gate->SetActive(false);
    }
}

void TunnixLocker::SetCountText(int _bubbleCount, bool _doBounce) {
    if (engine::WorldText* text = countText.Get()) {
        // The longest int, -2147483648, takes 11 characters and the terminator, so 16 bytes are
        // enough.
        char digits[16];
        std::snprintf(digits, sizeof digits, "%d", _bubbleCount);
        text->text = digits;
    }
    engine::Transform* label = bubbleTextParent.Get();
    if (!label) return;
    // Two pops can come closer together than one bounce lasts. The running bounce is stopped and
    // the scale put back to 1 first, because ReturnToCurrent springs back to the scale it starts
    // from; starting at 0.9 would leave the label at 0.9.
    engine::CancelTweens(*label);
    label->SetLocalScale(glm::vec3(1.0f));
    if (_doBounce) engine::TweenScale(*label, 0.8f, 0.6f).ReturnToCurrent().WithEase(engine::Ease::OutElastic);
}

void TunnixLocker::DoUnlock() {
    if (engine::Transform* label = bubbleTextParent.Get()) label->gameObject().SetActive(false);
    if (engine::GameObject* gate = lockerObject.Get()) {
        // The gate is looked up again when the shrink ends 0.3 s later, so a reference that has
        // become empty by then is skipped.
        engine::Ref<engine::GameObject> ref(gate);
        engine::TweenScale(gate->transform(), 0.0f, 0.3f).WhenDone([ref] {
            if (engine::GameObject* g = ref.Get()) g->SetActive(false);
        });
    }
    if (engine::ParticleSystem* burst = unlockParticle.Get()) burst->Play();
    // The collider goes off now and not in the callback above, so the shrinking gate does not
    // block the way.
    if (engine::Collider* collider = wallCollider.Get()) collider->SetEnabled(false);
    MazeTrace::Record("gate", [&] { return nlohmann::json{{"section", SectionName()}}; });
    Vorrel::SoundManager::PlaySoundEffect("Gate");
    Vorrel::Haptic::HapticManager::CallHaptic(Vorrel::Haptic::HapticTypes::MediumImpact);
}

void TunnixLocker::PlayerEnterOnLevelPart() {
    if (engine::Transform* label = bubbleTextParent.Get()) label->gameObject().SetActive(true);
}

void TunnixLocker::PlayerExitLevelPart() {
    if (engine::GameObject* exit = wallExit.Get()) exit->SetActive(true);
    for (size_t i = 0; i < bridgeObjects.size(); ++i) {
        engine::GameObject* bridge = bridgeObjects[i].Get();
        if (!bridge) continue;
        engine::CancelTweens(bridge->transform());
        // The fall is relative to the height the bridge has by then, so a second call would drop
        // it further. An empty entry is skipped but keeps its index, leaving a gap in the rhythm:
        // bridges 0 and 2 start after 0.2 s and 0.3 s.
        engine::TweenPositionY(bridge->transform(), -15.0f, 4.0f).Relative().AfterDelay(0.2f + 0.05f * float(i));
    }
    MazeTrace::Record("leave", [&] { return nlohmann::json{{"section", SectionName()}}; });
}

const std::string& TunnixLocker::SectionName() const {
    const TunnixLevelPart* part = GetComponentInParent<TunnixLevelPart>(true);
    return part ? part->name() : name();
}
