/*
 * Registers the templates of the menu canvas and of the screens, popup and slot used with it, by
 * calling each class's own registration in turn.
 */
#include "menu/MenuTemplates.h"

#include "menu/AcceptGameScreen.h"
#include "menu/AvailableAliensScreen.h"
#include "menu/BattleArenaAlienSlot.h"
#include "menu/ChooseModeScreen.h"
#include "menu/EquippingScreen.h"
#include "menu/MainMenuScreen.h"
#include "menu/MatchmakingScreen.h"
#include "menu/MenuCanvasController.h"
#include "menu/TooLongInQueuePopup.h"
#include "menu/WaitingForOpponentScreen.h"

namespace vxc {

// Has to run before the menu canvas is instantiated by name; the canvas in turn looks up its
// screens' templates when they are first opened.
void MenuTemplates::Register() {
    MenuCanvasController::RegisterTemplate();
    MainMenuScreen::RegisterTemplate();
    MatchmakingScreen::RegisterTemplate();
    TooLongInQueuePopup::RegisterTemplate();
    ChooseModeScreen::RegisterTemplate();
    BattleArenaAlienSlot::RegisterTemplate();
    AvailableAliensScreen::RegisterTemplate();
    AcceptGameScreen::RegisterTemplate();
    EquippingScreen::RegisterTemplates();
    WaitingForOpponentScreen::RegisterTemplate();
}

}  // namespace vxc
