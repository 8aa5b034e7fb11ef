/*
 * Throws reward coins and later collects them, with a static list linking the two steps.
 * CreateNewCoins fills the list; Collect3DCoins credits everything still alive in it, then empties
 * it by sending each coin on its flight. A reset without victory destroys the coins still listed,
 * and Awake starts with an empty list.
 */
#include "ui/CoinManager.h"

#include "cameras/CameraManager.h"
#include "core/Coins.h"
#include "core/GameManager.h"
#include "core/SaveManager.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/sequence/SequenceWaits.h"
#include "ui/ScreenHUDLow.h"
#include "ui/UIManager.h"

#include <algorithm>

namespace Vorrel {

engine::Ref<CoinManager> CoinManager::Instance;
std::vector<engine::Ref<Coin>> CoinManager::listCoins;
int64_t CoinManager::totalCoinsNumber = 0;

const engine::FieldTable& CoinManager::Fields() {
    using F = engine::FieldsOf<CoinManager>;
    static const engine::FieldTable table = F::Table({F::Member<&CoinManager::coinTemplate>("coinTemplate")});
    return table;
}

void CoinManager::Awake() {
    Instance = this;
    listCoins.clear();
    GameManager::OnGameReset.Add(this, &CoinManager::GameManager_OnGameReset);
}

void CoinManager::DropDead() {
    std::erase_if(listCoins, [](const engine::Ref<Coin>& c) { return !c; });
}

void CoinManager::CreateNewCoins(uint32_t count) {
    if (count == 0) return;
    // Checked before the loop, which uses the Coin component of each copy without testing it.
    if (!coinTemplate || !coinTemplate->GetComponent<Coin>()) {
        engine::Log::Error("CoinManager on \"" + gameObject().name +
                           "\": coinTemplate is missing or carries no Coin component; no coins are thrown");
        return;
    }
    engine::Random& random = engine::Random::Get();
    for (uint32_t i = 0; i < count; ++i) {
        Coin* coin = engine::Instantiate(*coinTemplate, &transform()).GetComponent<Coin>();
        listCoins.push_back(coin);
        const float x = random.Range(-1.0f, 1.0f);
        const float z = random.Range(-1.0f, 1.0f);
        // Against at most 1 unit along x and z, a lift of at least 5 keeps each throw within about
        // 16 degrees of vertical.
        const float y = random.Range(5.0f, 8.0f);
        coin->AddForce({x, y, z});
    }
}

namespace {

// The coins fly into the corner of the view the player is looking through: the current rig's
// camera, or the main camera when no rig is current (a scene without the camera rig).
const engine::Camera* CollectionCamera() {
    if (const CameraController* rig = CameraManager::CurrentCameraController.Get())
        if (const engine::Camera* camera = rig->cam.Get()) return camera;
    return engine::Camera::main();
}

}  // namespace

engine::Sequence CoinManager::Collect3DCoins() {
    // Coins destroyed since the throw leave empty references; they must go before the count is
    // taken, or they would be credited too.
    DropDead();
    if (listCoins.empty()) co_return;
    glm::vec3 target = transform().position();
    std::string missing;
    // The point is computed once, so coins in flight don't follow a camera that moves afterwards.
    if (const engine::Camera* camera = CollectionCamera())
        target = camera->ViewportToWorldPoint({0.95f, 0.95f, 1.0f});
    else
        missing = "a camera (the coins fly to the manager instead)";
    UIManager* ui = UIManager::Instance.Get();
    if (!ui || !ui->hudLowScreen) missing += std::string(missing.empty() ? "" : " and ") + "the coin HUD";
    if (!missing.empty()) engine::Log::Error("CoinManager: collecting 3D coins without " + missing);

    const auto count = int64_t(listCoins.size());
    // The batch is credited before any coin flies, so a coin lost on the way costs no reward. The
    // running total restarts from the old balance: with 5 coins on a balance of 20 it starts at
    // 20, and the arrivals bring it to 25.
    const auto [before, after] = Coins::Credit(count);
    totalCoinsNumber = before;
    if (engine::Engine* e = engine::Engine::Instance)
        e->trace().Record("coins", "collect3d", {{"count", count}, {"before", before}, {"after", after}});
    engine::Random& random = engine::Random::Get();
    while (!listCoins.empty()) {
        if (Coin* coin = listCoins.back().Get()) coin->LerpToAndDestroy(target, random.Range(kMinFlight, kMaxFlight));
        // A coin leaves the list as its flight starts, so a second collection can't credit it
        // again and a reset no longer destroys it from here.
        listCoins.pop_back();
    }
    // No flight is drawn longer than this, so whoever awaits the collection resumes at about the
    // time the last coin lands.
    co_await engine::WaitSeconds(kMaxFlight);
}

void CoinManager::GameManager_OnGameReset(bool victory) {
    if (victory) return;
    while (!listCoins.empty()) {
        if (Coin* coin = listCoins.back().Get()) engine::Destroy(coin->gameObject());
        listCoins.pop_back();
    }
}

}  // namespace Vorrel
