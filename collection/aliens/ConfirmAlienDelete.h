#pragma once
// ConfirmAlienDelete: the delete confirmation inside the alien popups. Confirming with fewer than
// two aliens shows the only-alien notice instead and sends nothing. Otherwise the three buttons
// go off and the alien is deleted on the server (which refetches the aliens, the eggs and the
// arenas before it answers); a deletion raises OnAlienDeleted, a refusal shows its message and
// makes the buttons work again.
//
// Part of the popups' templates: "ConfirmAlienDelete" (hidden until the popup's delete button
// shows it) with "AlienImage", "DeleteButton", "CloseButton" and "DeclineButton"; the notice
// "CannotDeleteOnlyAlienPopup" is its sibling.

#include <string>

#include "core/records/OwnedAlien.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace vxc {

class ConfirmAlienDelete : public engine::Component {
public:
    engine::Event<> OnAlienDeleted;

    void Init(const OwnedAlien& alien);
    engine::Task<void> DeleteAlien();
    void OnDeleteAlienSuccess();
    void OnDeleteAlienError(const std::string& message);

    // Designer set-up.
    struct Widgets {
        engine::GameObject* cannotDeleteOnlyAlienPopup = nullptr;
        engine::Button* deleteButton = nullptr;
        engine::Button* closeButton = nullptr;
        engine::Button* declineButton = nullptr;
        engine::Image* alienImage = nullptr;
    };
    void SetWidgets(const Widgets& widgets);

    // Adds the panel and its notice to a popup's template; `deleteButtonParent` gets the button
    // that shows the panel.
    static ConfirmAlienDelete& Build(engine::GameObject& popupRoot);

private:
    void SetButtons(bool interactable);

    engine::Ref<engine::GameObject> _cannotDeleteOnlyAlienPopup;
    engine::Ref<engine::Button> _deleteButton;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _declineButton;
    engine::Ref<engine::Image> _alienImage;
    OwnedAlien _alien;
};

}  // namespace vxc
