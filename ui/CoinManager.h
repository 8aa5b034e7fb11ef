#pragma once
// CoinManager: rewards in the 3D world. It throws physical coins out of its own position, keeps
// them in `listCoins`, and on request collects them all into the top-right corner of the view,
// where each arrival counts one coin into the coin HUD with a light vibration. Coins still lying
// after a lost level are removed at the reset; after a won one they stay until collected.
// Gameplay code calls it; the level flow does not.
//
// Lifecycle:
//   Awake   becomes `Instance`, starts an empty `listCoins`, subscribes the reset handler.
//
// Collect3DCoins(), a sequence on game time:
//   1. no live coin listed: ends at once, the save untouched.
//   2. the target: viewport (0.95, 0.95) at distance 1 from the current camera rig's camera
//      (the main camera when no rig is current), fixed for this collection.
//   3. totalCoinsNumber = the saved total; the saved total += the number of coins (saturating);
//      an unforced save; traced as `coins` "collect3d" {count, before, after}.
//   4. from the last coin to the first: a flight of 0.75..1.25 s each, the coin taken off the list.
//   5. 1.25 s, covering the longest flight, then the end.
// Missing pieces (no camera, no coin HUD) are one error each collection; the credit and the save
// still happen. Entries are checked handles: a coin destroyed by someone else is dropped.

#include "engine/content/FieldTable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/sequence/Sequence.h"
#include "ui/Coin.h"

#include <cstdint>
#include <vector>

namespace Vorrel {

class CoinManager : public engine::Component {
public:
    /// The last manager created.
    static engine::Ref<CoinManager> Instance;
    /// Coins spawned and not yet collected or removed, in spawn order.
    static std::vector<engine::Ref<Coin>> listCoins;
    /// The number the coin HUD shows while 3D coins arrive.
    static int64_t totalCoinsNumber;

    /// One coin: a template carrying a Coin and a Body.
    engine::Ref<engine::GameObject> coinTemplate;

    static constexpr float kMinFlight = 0.75f;
    static constexpr float kMaxFlight = 1.25f;

    /// Throws `count` coins: each made under the manager, then pushed by (x, y, z) with x, then z
    /// drawn from -1..1 and y from 5..8.
    void CreateNewCoins(uint32_t count);
    engine::Sequence Collect3DCoins();

    static const engine::FieldTable& Fields();

protected:
    void Awake() override;

private:
    void GameManager_OnGameReset(bool victory);
    static void DropDead();
};

}  // namespace Vorrel
