/*
 * Closing and destroying only announce the screen's GameScreenType through ScreenEvents, while
 * opening activates the game object directly.
 */
#include "core/BaseScreen.h"

#include "core/ScreenEvents.h"
#include "engine/GameObject.h"

namespace vxc {

void BaseScreen::CloseScreen() { ScreenEvents::OnGameScreenClosedInvoke(GameScreenType); }

void BaseScreen::DestroyScreen() { ScreenEvents::OnGameScreenDestroyedInvoke(GameScreenType); }

void BaseScreen::Open() { gameObject().SetActive(true); }

}  // namespace vxc
