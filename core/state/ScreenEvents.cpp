/*
 * Forwards requests to open, close or destroy a screen to the matching event; subscribers do the
 * work, and no screen state is kept here.
 */
#include "core/state/ScreenEvents.h"

namespace vxc {

void ScreenEvents::OnGameScreenOpenedInvoke(GameScreenType gameScreenType) {
    OnGameScreenOpened.Invoke(gameScreenType);
}

void ScreenEvents::OnGameScreenClosedInvoke(GameScreenType gameScreenType) {
    OnGameScreenClosed.Invoke(gameScreenType);
}

void ScreenEvents::OnGameScreenDestroyedInvoke(GameScreenType gameScreenType) {
    OnGameScreenDestroyed.Invoke(gameScreenType);
}

}  // namespace vxc
