/*
 * Turns a screen's close and destroy requests into ScreenEvents calls that carry its
 * GameScreenType, while Open acts directly on its object.
 */
#include "core/screens/BaseScreen.h"

#include "core/state/ScreenEvents.h"
#include "engine/GameObject.h"

namespace vxc {

void BaseScreen::CloseScreen() { ScreenEvents::OnGameScreenClosedInvoke(GameScreenType); }

void BaseScreen::DestroyScreen() { ScreenEvents::OnGameScreenDestroyedInvoke(GameScreenType); }

void BaseScreen::Open() { gameObject().SetActive(true); }

}  // namespace vxc
