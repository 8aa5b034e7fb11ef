#pragma once
// ScreenUI: the base of every screen. A screen's visible content hangs under one direct child of
// the screen's own object, named "Parent" (the content root): showing the screen activates that
// child, hiding it deactivates it. The screen's own object stays active, so the screen keeps
// running its sequences (bouncy buttons, countdowns) while it is hidden.
//
// Lifecycle:
//   Awake   finds the content root; a screen without a "Parent" child logs one error naming its
//           object and then ignores show and hide (nothing else breaks).
//   ShowScreen(show)   sets the content root's state, then, when `bouncyButtons` is not empty,
//           starts "BouncyButtons": every button's scale goes to 0, then each pops in with
//           UIManager::ObjectPop(0.3 s), one after another, each awaited. This runs on hide too.
//
// Every change of a content root's state is traced as `screen` {"name", "shown"}.

#include "engine/content/FieldTable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/sequence/Sequence.h"

#include <string>
#include <vector>

namespace Vorrel {

class ScreenUI : public engine::Component {
public:
    /// The content root (the direct child "Parent"), found on creation.
    engine::Ref<engine::GameObject> parentGO;
    /// The registry name (compared exactly, case-sensitive).
    std::string screenName;
    /// Buttons that pop in one after another on every ShowScreen (may be empty).
    std::vector<engine::Ref<engine::Transform>> bouncyButtons;

    /// Seconds each bouncy button takes to pop in.
    static constexpr float kBouncyPopDuration = 0.3f;

    /// Shows or hides the screen (content root, then the bouncy buttons).
    virtual void ShowScreen(bool show);
    /// True while the content root is active.
    bool IsShown() const;

    static const engine::FieldTable& Fields();

protected:
    void Awake() override;
    /// Activates or deactivates the content root, tracing the change under `traceName()`.
    void SetContentActive(bool active);
    /// The name the trace uses: the registry name, else the object's name.
    const std::string& traceName() const;

private:
    engine::Sequence BouncyButtons();
};

}  // namespace Vorrel
