/*
 * Hands the registry the component types of the screens, one AddComponent call per type. Register
 * keeps no state and returns nothing, so the registry passed in holds the whole result.
 * VirtualStick has no call here because it is a plain record with a field table, not an
 * engine::Component. A new UI component needs both its include and its call before content files
 * can use it.
 */
#include "ui/UIContent.h"

#include "ui/Coin.h"
#include "ui/CoinManager.h"
#include "ui/LevelProgressionStep.h"
#include "ui/ScreenEnd.h"
#include "ui/ScreenFade.h"
#include "ui/ScreenHUDLow.h"
#include "ui/ScreenSettings.h"
#include "ui/ScreenHUDHigh.h"
#include "ui/ScreenUI.h"
#include "ui/StartScreen.h"
#include "ui/LanguageClient.h"
#include "ui/LanguageManager.h"
#include "ui/UIButtonAction.h"
#include "ui/UIIdleAnimation.h"
#include "ui/UIKeyboard.h"
#include "ui/UIManager.h"
#include "ui/UITutoHand.h"

namespace Vorrel {

void UIContent::Register(engine::ContentRegistry& registry) {
    registry.AddComponent<UIManager>();
    registry.AddComponent<ScreenUI>();
    registry.AddComponent<ScreenFade>();
    registry.AddComponent<StartScreen>();
    registry.AddComponent<ScreenHUDHigh>();
    registry.AddComponent<ScreenHUDLow>();
    registry.AddComponent<ScreenEnd>();
    registry.AddComponent<ScreenSettings>();
    registry.AddComponent<CoinManager>();
    registry.AddComponent<Coin>();
    registry.AddComponent<LevelProgressionStep>();
    registry.AddComponent<UIButtonAction>();
    registry.AddComponent<UIIdleAnimation>();
    registry.AddComponent<UIKeyboard>();
    registry.AddComponent<UITutoHand>();
    registry.AddComponent<LanguageManager>();
    registry.AddComponent<LanguageClient>();
}

}  // namespace Vorrel
