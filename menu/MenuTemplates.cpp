#include "menu/MenuTemplates.h"

#include "menu/MainMenuScreen.h"
#include "menu/MatchmakingScreen.h"
#include "menu/MenuCanvasController.h"
#include "menu/TooLongInQueuePopup.h"

namespace vxc {

void MenuTemplates::Register() {
    MenuCanvasController::RegisterTemplate();
    MainMenuScreen::RegisterTemplate();
    MatchmakingScreen::RegisterTemplate();
    TooLongInQueuePopup::RegisterTemplate();
}

}  // namespace vxc
