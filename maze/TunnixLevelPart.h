#pragma once
// TunnixLevelPart: one section of a maze. It counts the section's bubbles that are still whole,
// keeps the locker's count label up to date and opens the locker when the count reaches zero.
// Awake finds the locker (first one on itself or its active descendants) and counts the bubbles
// below it; the label starts with that count, without a bounce.

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class TunnixLocker;

class TunnixLevelPart : public engine::Component {
public:
    engine::Ref<TunnixLocker> locker;
    int bubbleCount = 0;

    /// Records one popped bubble: count down, label bounce, gate opens at zero, level counts.
    void SetBubbleCount();

protected:
    void Awake() override;
};
