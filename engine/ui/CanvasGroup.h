#pragma once
// CanvasGroup: fades and gates a whole subtree of UI. Alphas multiply down the tree (a group at
// 0.5 inside a group at 0.5 draws at 0.25). `interactable` false makes every control below
// ignore touches (they still catch them, so nothing behind reacts); `blocksRaycasts` false makes
// the subtree transparent to touches (they reach whatever lies behind). `ignoreParentGroups`
// starts a fresh group: the groups above no longer apply below it.

#include "engine/scene/Component.h"

namespace engine {

class FieldTable;

class CanvasGroup final : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    static const FieldTable& Fields();
};

}  // namespace engine
