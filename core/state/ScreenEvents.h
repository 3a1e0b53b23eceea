#pragma once
// ScreenEvents: how any code asks for a full screen of the menu to open, to close (going back
// to its back target) or to vanish (no back target). The canvas controller of the loaded
// scene listens while it is enabled. Each raiser calls the handlers in subscription order over
// the list as it was when the raise began, and does nothing without subscribers. Main thread
// only.

#include "core/screens/GameScreenType.h"
#include "engine/Event.h"

namespace vxc {

class ScreenEvents final {
public:
    ScreenEvents() = delete;

    // Show the screen of this kind.
    static inline engine::Event<GameScreenType> OnGameScreenOpened;
    // The screen of this kind closes; its back target comes in front.
    static inline engine::Event<GameScreenType> OnGameScreenClosed;
    // Remove the screen of this kind without going back.
    static inline engine::Event<GameScreenType> OnGameScreenDestroyed;

    static void OnGameScreenOpenedInvoke(GameScreenType gameScreenType);
    static void OnGameScreenClosedInvoke(GameScreenType gameScreenType);
    static void OnGameScreenDestroyedInvoke(GameScreenType gameScreenType);
};

}  // namespace vxc
