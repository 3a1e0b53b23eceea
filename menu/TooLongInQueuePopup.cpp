/*
 * Ends a fruitless wait in the queue by taking the player back to the main menu, and registers the
 * popup's template. Init should come before Close, which otherwise has no matchmaking screen to
 * remove.
 */
#include "menu/TooLongInQueuePopup.h"

#include "core/screens/ScreenTemplates.h"
#include "core/state/ScreenEvents.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "menu/MatchmakingScreen.h"

namespace vxc {

void TooLongInQueuePopup::Init(MatchmakingScreen* screen) { _screen = screen; }

void TooLongInQueuePopup::Close() {
    // The Ref is empty if the screen has already gone, and the rest of the closing still runs.
    if (MatchmakingScreen* screen = _screen.Get()) engine::Object::Destroy(&screen->gameObject());
    ScreenEvents::OnGameScreenOpenedInvoke(GameScreenType::MainMenu);
    Popup::Close();
}

void TooLongInQueuePopup::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& popup = root.AddComponent<TooLongInQueuePopup>();
        ScreenTemplates::AddText(root, "Text", MESSAGE);
        // The button holds a Ref, so a click that arrives after the popup's destruction does
        // nothing.
        engine::Ref<TooLongInQueuePopup> target(popup);
        ScreenTemplates::AddButton(root, "CloseButton", "OK", [target] {
            if (TooLongInQueuePopup* self = target.Get()) self->Close();
        });
        return root;
    });
}

}  // namespace vxc
