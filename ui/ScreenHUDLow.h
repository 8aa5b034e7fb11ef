#pragma once
// ScreenHUDLow: the lower heads-up display, "HUDLow": the coin counter and the coin flight. When
// the end-of-level reward is collected, a burst of coin images pops up around
// `parentCoinAnimation`, each grows in, then all fly one after another into `endPositionCoins`
// (the counter's icon), shrinking to half size. The counter's number is written by the end
// screen's count and by arriving 3D coins; this screen only sets it at start-up and never during
// a flight.
//
// Lifecycle:
//   Awake   the content-root lookup (ScreenUI).
//   Start   InstantiateCoin(): `coinQuantity` coin images made from `pieceTemplate` under
//           `parentCoinAnimation`, inactive; then the saved coin total is written to the counter.
//           The pool is never resized: a flight makes no objects.
//
// CoinMoveAnimation(), on game time (time scale 0 halts it):
//   1. the frame it starts, per coin in order: anchored position (x, y), x then y whole numbers
//      drawn from -500..499; MoveDuration then DisplayDuration drawn from their bounds; scale 0;
//      StartPosition = the image's world position; image activated.
//   2. per coin: AppearCoin started on this screen, then a wait of 0.01 s (about one a frame).
//   3. per coin: MoveCoin started on this screen, then a wait of 0.01 s. The sequence ends here,
//      with the last flights still under way.
// AppearCoin: scale = animCurveDisplay(elapsed / DisplayDuration) until DisplayDuration, then 1.
// MoveCoin: every frame until `maxMoveDurationSpeed` (the same end for every coin):
//   f = clamp(animCurveMove(elapsed / MoveDuration), 0, 1) (a MoveDuration <= 0 is at the target
//   at once), position = StartPosition + (target's current position - StartPosition) * f,
//   scale = 1 - 0.5 f; then the image is hidden. The first frame f reaches 1 (or, for a coin
//   whose curve never gets there, the end of its flight) the coin has arrived: "Coin" sounds and
//   a throttled LightImpact plays.

#include "engine/content/Curve.h"
#include "engine/content/FieldTable.h"
#include "engine/scene/Ref.h"
#include "engine/sequence/Sequence.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "ui/ScreenUI.h"

#include <glm/vec3.hpp>
#include <vector>

namespace Vorrel {

class ScreenHUDLow : public ScreenUI {
public:
    /// One coin image of the pool.
    struct CurrentCoin {
        engine::Ref<engine::RectTransform> CoinRect;
        glm::vec3 StartPosition{0.0f};
        float MoveDuration = 0.0f;     // seconds
        float DisplayDuration = 0.0f;  // seconds
    };

    /// The coin counter.
    engine::Ref<engine::Label> totalCoinsText;
    /// Parent of the coin images; their anchored positions are relative to it.
    engine::Ref<engine::Transform> parentCoinAnimation;
    /// One coin image (a template with a RectTransform).
    engine::Ref<engine::GameObject> pieceTemplate;
    /// Where the coins fly (the counter's icon); read every frame.
    engine::Ref<engine::Transform> endPositionCoins;
    /// Appear scale against normalised time 0..1.
    engine::Curve animCurveDisplay = engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    /// Flight progress against normalised time 0..1 (clamped to 0..1 when read).
    engine::Curve animCurveMove = engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    /// The coin pool, built before the first frame.
    std::vector<CurrentCoin> liCurrentCoin;
    int32_t coinQuantity = 30;
    float minMoveDurationSpeed = 0.3f;
    /// Also the time after which every coin of a flight is hidden.
    float maxMoveDurationSpeed = 1.0f;
    float minDisplaySpeed = 0.1f;
    float maxDisplaySpeed = 0.5f;

    /// Builds the pool (once, before the first frame).
    void InstantiateCoin();
    /// The coin flight; the end screen's collection starts it on the UI manager and waits.
    engine::Sequence CoinMoveAnimation();
    engine::Sequence AppearCoin(size_t coin);
    engine::Sequence MoveCoin(size_t coin);
    /// Writes `coins` into the counter (plain decimal).
    void SetTotalCoins(int64_t coins);

    static const engine::FieldTable& Fields();

protected:
    void Start() override;

private:
    void PrepareCoin(CurrentCoin& coin);
    static void CoinArrived();
};

}  // namespace Vorrel
