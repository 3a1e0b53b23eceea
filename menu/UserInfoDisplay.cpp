/*
 * Writes the player's name, in the set colour, into the login label.
 */
#include "menu/UserInfoDisplay.h"

#include "core/common/Helpers.h"
#include "core/state/LocalDataStorage.h"

namespace vxc {

void UserInfoDisplay::SetUserInfo() {
    engine::Text* label = _username.Get();
    if (!label) return;
    std::string name;
    if (LocalDataStorage* storage = LocalDataStorage::Instance();
        storage && storage->PlayerData && storage->PlayerData->GetPlayerOnboardData()) {
        name = storage->PlayerData->GetPlayerOnboardData()->Name().value_or("");
    }
    // Six digits are kept because the tag takes RRGGBB: "00FF88FF" becomes "00FF88", without its
    // alpha.
    const std::string color = Helpers::ToHexString(_nameColor).substr(0, 6);
    label->SetText(std::string(LOGGED_IN_AS_TEXT) + "<color=#" + color + ">" + name + "</color>");
}

}  // namespace vxc
