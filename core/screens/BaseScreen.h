#pragma once
// BaseScreen: base of every full screen of the menu. A screen is created from its template by
// the canvas controller, registered under its own GameScreenType (one live instance per kind)
// and destroyed when it closes; screens are never kept hidden for reuse.

#include "core/screens/GameScreenType.h"
#include "engine/Component.h"

namespace vxc {

class BaseScreen : public engine::Component {
public:
    // Designer-set on each screen template: the kind the instance is registered under. It must
    // equal the kind for which the controller's factory makes the template.
    vxc::GameScreenType GameScreenType = vxc::GameScreenType::None;

    // Raises ScreenEvents.OnGameScreenClosed with the own kind: the controller shows the back
    // target, then destroys this screen.
    virtual void CloseScreen();
    // Raises ScreenEvents.OnGameScreenDestroyed with the own kind: the controller destroys this
    // screen and shows nothing in its place.
    virtual void DestroyScreen();

    // Activates the screen's object.
    void Open();
};

}  // namespace vxc
