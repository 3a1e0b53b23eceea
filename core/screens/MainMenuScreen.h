#pragma once
// MainMenuScreen: the full screen registered for GameScreenType MainMenu. The reward popups of
// ScreenManager wait until the active screen is one (or of a derived class). Its content belongs
// to the menu shell (menu/).

#include "core/screens/BaseScreen.h"

namespace vxc {

class MainMenuScreen : public BaseScreen {};

}  // namespace vxc
