/*
 * Builds the two account popups in code: each template callback creates a root under the given
 * holder, adds the popup component and wires its buttons to it.
 */
#include "collection/settings/AccountPopups.h"

#include "core/screens/ScreenTemplates.h"
#include "engine/Templates.h"

namespace vxc {

void DeleteAccountPopup::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& popup = root.AddComponent<DeleteAccountPopup>();
        ScreenTemplates::AddText(root, "Text", "TO DELETE YOUR ACCOUNT, PLEASE CONTACT SUPPORT");
        // The click handler holds a checked reference instead of a raw pointer, so a click that
        // arrives after the popup is destroyed does nothing.
        engine::Ref<DeleteAccountPopup> target(popup);
        ScreenTemplates::AddButton(root, "CloseButton", "CLOSE", [target] {
            if (target) target->Close();
        });
        return root;
    });
}

void ChangeUsernamePopup::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& popup = root.AddComponent<ChangeUsernamePopup>();
        auto& input = engine::GameObject::Create("InputField", &root, true);
        // Kept on the component so that its methods can reach the typed text.
        popup._inputField = &input.AddComponent<engine::InputField>();
        engine::Ref<ChangeUsernamePopup> target(popup);
        // Confirming leaves the popup open, as only the close button calls Close.
        ScreenTemplates::AddButton(root, "ConfirmButton", "CONFIRM", [target] {
            if (target) target->ChangeUsername();
        });
        ScreenTemplates::AddButton(root, "CloseButton", "CLOSE", [target] {
            if (target) target->Close();
        });
        return root;
    });
}

}  // namespace vxc
