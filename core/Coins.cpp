/*
 * Credits the loaded save record in place and reports the balance before and after, whose
 * difference can differ from the amount when Add clamps.
 */
#include "core/Coins.h"

#include "core/SaveManager.h"

namespace Vorrel {

Coins::Credited Coins::Credit(int64_t amount, bool forceSave) {
    Credited credited;
    if (!SaveManager::saveContainer) return credited;
    int64_t& saved = SaveManager::saveContainer->progression.coins;
    credited.before = saved;
    saved = Add(saved, amount);
    credited.after = saved;
    SaveManager::Save(forceSave);
    return credited;
}

}  // namespace Vorrel
