#pragma once
// TunnixWall: marks what the maze avatar slides up to. Every collider on the walls' physics layer
// (TunnixPlayer::kWallLayer) belongs to an object that bears one, on itself or an ancestor; the
// slide ends 1.5 units in front of the wall object's position. Arriving in front of a wall with
// `isArrival` wins the level.

#include "engine/content/FieldTable.h"
#include "engine/scene/Component.h"

class TunnixWall : public engine::Component {
public:
    bool isArrival = false;

    static const engine::FieldTable& Fields();
};
