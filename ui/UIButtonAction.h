#pragma once
// UIButtonAction: wires the Button on its object to a screen action, from content: start the game
// (the start control), or show or hide a registry screen by name. Subscribed on creation.

#include "engine/content/FieldTable.h"
#include "engine/scene/Component.h"

#include <string>

namespace Vorrel {

class UIButtonAction : public engine::Component {
public:
    enum class Action { StartGame, ShowScreen, HideScreen };
    friend const engine::EnumTable& EnumNames(Action);

    Action action = Action::StartGame;
    /// The screen ShowScreen and HideScreen name.
    std::string screenName;

    /// What a click does (also callable from code).
    void Run();

    static const engine::FieldTable& Fields();

protected:
    void Awake() override;
};

}  // namespace Vorrel
