#pragma once
// MainMenuBanHandler: the ban gate of the main menu. IsBanned: when the account record's IsBanned
// is the text "true", shows the Banned popup with the record's CustomBanMessage, turns every
// button on and then the play group off, and answers true.

#include "engine/Component.h"
#include "engine/Ref.h"
#include "menu/MainMenuButtonHandler.h"

namespace vxc {

class MainMenuBanHandler : public engine::Component {
public:
    void SetButtonHandler(MainMenuButtonHandler* handler) { _buttonHandler = handler; }
    bool IsBanned();

private:
    engine::Ref<MainMenuButtonHandler> _buttonHandler;
};

}  // namespace vxc
