#pragma once
// The account popups of the settings and profile screens, designer content without a server
// request: DeleteAccountPopup, and ChangeUsernamePopup with its input field, whose confirm does
// nothing.
//
// Templates: "DeleteAccountPopup" with "Text" and "CloseButton"; "ChangeUsernamePopup" with
// "InputField", "ConfirmButton" and "CloseButton".

#include "core/screens/Popup.h"
#include "engine/Ref.h"
#include "engine/ui/InputField.h"

namespace vxc {

class DeleteAccountPopup : public Popup {
public:
    static constexpr char TEMPLATE_NAME[] = "DeleteAccountPopup";
    static void RegisterTemplate();
};

class ChangeUsernamePopup : public Popup {
public:
    static constexpr char TEMPLATE_NAME[] = "ChangeUsernamePopup";

    // Bound to the confirm button; there is no username change on the server.
    void ChangeUsername() {}

    static void RegisterTemplate();

private:
    engine::Ref<engine::InputField> _inputField;
};

}  // namespace vxc
