/*
 * Registers a factory that builds the popup with its message text, auto-hide and close button;
 * Init later puts the message into that text.
 */
#include "core/screens/ErrorPopup.h"

#include "core/screens/ScreenTemplates.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"

namespace vxc {

void ErrorPopup::Init(const std::string& errorMessage) {
    if (_text) _text->SetText(errorMessage);
}

void ErrorPopup::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& popup = root.AddComponent<ErrorPopup>();
        popup.SetAutoHide(true, DEFAULT_AUTO_HIDE_TIME);
        popup.SetTextWidget(&ScreenTemplates::AddText(root, "Text"));
        // The close handler tests this Ref at each press, so it does nothing once the popup it
        // refers to is gone.
        engine::Ref<ErrorPopup> target(popup);
        ScreenTemplates::AddButton(root, "CloseButton", CLOSE_LABEL, [target] {
            if (target) target->Close();
        });
        return root;
    });
}

}  // namespace vxc
