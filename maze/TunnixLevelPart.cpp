/*
 * Keeps one section's bubble count and turns each pop into label text, gate opening and level
 * progress. The count is taken once in Awake and here changes afterwards through SetBubbleCount
 * alone.
 */
#include "maze/TunnixLevelPart.h"

#include "engine/scene/GameObject.h"
#include "maze/MazeTrace.h"
#include "maze/TunnixBubbleBehaviour.h"
#include "maze/TunnixLevel.h"
#include "maze/TunnixLocker.h"

void TunnixLevelPart::Awake() {
    locker = GetComponentInChildren<TunnixLocker>();
    std::vector<TunnixBubbleBehaviour*> bubbles;
    gameObject().GetComponentsInChildren(bubbles);
    bubbleCount = int(bubbles.size());
    if (TunnixLocker* l = locker.Get()) l->SetCountText(bubbleCount, false);
}

void TunnixLevelPart::SetBubbleCount() {
    bubbleCount -= 1;
    TunnixLocker* l = locker.Get();
    if (l) l->SetCountText(bubbleCount, true);
    // Tested after the decrement: with 3 bubbles, the third call takes the count from 1 to 0 and
    // opens the gate.
    if (l && bubbleCount <= 0) l->DoUnlock();
    TunnixLevel* level = TunnixLevel::Instance.Get();
    if (level) level->SetProgression(1);
    MazeTrace::Record("pop", [&] {
        return nlohmann::json{{"section", name()},
                              {"left", bubbleCount},
                              {"popped", level ? level->totalBubblePopped : 0},
                              {"total", level ? level->totalBubble : 0}};
    });
}
