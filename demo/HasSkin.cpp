/*
 * Picks a look at random through the selection component on the same object, and passes the
 * walking state to whichever animator is referenced at that moment.
 */
#include "demo/HasSkin.h"

#include "demo/CharacterSkinsSelection.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"

namespace Vorrel::Demo {

const engine::FieldTable& HasSkin::Fields() {
    using F = engine::FieldsOf<HasSkin>;
    static const engine::FieldTable table = F::Table({F::Member<&HasSkin::animator>("animator")});
    return table;
}

void HasSkin::SelectRandomSkin() {
    auto* selection = GetComponent<CharacterSkinsSelection>();
    if (!selection) {
        engine::Log::Error("object \"" + gameObject().name +
                           "\": HasSkin.SelectRandomSkin needs a CharacterSkinsSelection on the same object");
        return;
    }
    selection->selectedSkin = engine::Random::Get().Range(0, int(selection->_characterSkins.size()));
    // SetUpSkins takes no argument, so the index must be stored before it is called.
    selection->SetUpSkins();
}

void HasSkin::SetWalking() {
    // Looked up on each call, because a skin change can repoint the reference.
    if (engine::Animator* a = animator.Get()) a->SetBool("isWalking", true);
}

void HasSkin::SetIdle() {
    if (engine::Animator* a = animator.Get()) a->SetBool("isWalking", false);
}

}  // namespace Vorrel::Demo
