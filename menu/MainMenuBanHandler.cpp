/*
 * Checks the stored account record for a ban and, on finding one, also shows the popup and sets
 * the buttons, so the call is more than a query.
 */
#include "menu/MainMenuBanHandler.h"

#include "core/screens/ScreenManager.h"
#include "core/state/LocalDataStorage.h"

namespace vxc {

bool MainMenuBanHandler::IsBanned() {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    if (storage == nullptr || !storage->PlayerData) return false;
    const std::shared_ptr<PlayerOnboardData> account = storage->PlayerData->GetPlayerOnboardData();
    // A missing flag reads as empty text and means not banned; "True" or "1" would not count
    // either.
    if (!account || account->IsBanned().value_or("") != "true") return false;
    if (ScreenManager* screens = ScreenManager::Instance())
        screens->ShowPopup(ScreenManager::PopupType::Banned, account->CustomBanMessage().value_or(""));
    if (MainMenuButtonHandler* buttons = _buttonHandler.Get()) {
        buttons->SetAllButtonsInteractable(true);
        buttons->SetButtonsInteractable(false);
    }
    return true;
}

}  // namespace vxc
