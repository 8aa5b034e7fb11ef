#pragma once
// Coin: one physical reward coin, thrown by CoinManager and collected into the coin HUD.
//
// Lifecycle:
//   Awake   `rb` and `collider` are taken from the coin's own object when the template left them
//           empty.
//   AddForce(impulse)   a random orientation, then `impulse` at the point one unit below the coin
//           (world down): thrown mostly upwards and set spinning.
//   LerpToAndDestroy(target, duration)   starts LerpAndDestroy on the coin: each frame (game
//           time) position, rotation and scale move from where they were towards `target`, a
//           random end rotation and `scaleCurve`; the body is left alone, the flight overrides
//           the position. On arrival the running total goes up by one (saturating) and is
//           written into the coin HUD's counter, a LightImpact haptic plays and the coin is
//           destroyed. A duration <= 0 arrives at once. A coin destroyed on the way (a level
//           rebuild) never arrives and is never counted.

#include "engine/content/Curve.h"
#include "engine/content/FieldTable.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/sequence/Sequence.h"

#include <glm/vec3.hpp>

namespace Vorrel {

class Coin : public engine::Component {
public:
    engine::Ref<engine::Body> rb;
    engine::Ref<engine::Collider> collider;
    /// Scale factor against normalised flight time.
    engine::Curve scaleCurve = engine::Curve::Linear(0.0f, 1.0f, 1.0f, 0.4f);

    void AddForce(const glm::vec3& impulse);
    void LerpToAndDestroy(const glm::vec3& target, float duration);
    engine::Sequence LerpAndDestroy(glm::vec3 target, float duration);

    static const engine::FieldTable& Fields();

protected:
    void Awake() override;

private:
    void Arrive();
};

}  // namespace Vorrel
