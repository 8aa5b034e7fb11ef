#pragma once
// HasSkin: the character's handle on its current look. CharacterSkinsSelection points `animator`
// at the animator of the shown skin type, so the character sets its walking parameters there
// whichever look is on.

#include "engine/content/FieldTable.h"
#include "engine/render/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Vorrel::Demo {

class HasSkin : public engine::Component {
public:
    /// The animator of the shown look; set by CharacterSkinsSelection (or authored).
    engine::Ref<engine::Animator> animator;

    /// Draws a variant uniformly among the current labels of the CharacterSkinsSelection on this
    /// object (variant 0 when there are none) and applies the skin again. Without a selection on
    /// the object: one error naming it, nothing changes.
    void SelectRandomSkin();
    /// The animator's "isWalking" bool, true or false; nothing without an animator.
    void SetWalking();
    void SetIdle();

    static const engine::FieldTable& Fields();
};

}  // namespace Vorrel::Demo
