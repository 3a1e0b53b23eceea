#pragma once
// ErrorPopup: the one message popup of the client (errors, lost connection, outdated version,
// ban, maintenance), made by ScreenManager.ShowPopup from its template.
//
// Template "ErrorPopup": root object "ErrorPopup" (the popup; auto-hide after 3 s, destroyed on
// close), with "Text" (the message) and "CloseButton" (closes it).

#include <string>

#include "core/screens/Popup.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

namespace vxc {

class ErrorPopup : public Popup {
public:
    static constexpr char TEMPLATE_NAME[] = "ErrorPopup";
    static constexpr char CLOSE_LABEL[] = "OK";

    // Shows the message as it is (rich-text tags included).
    void Init(const std::string& errorMessage);

    // Designer set-up: the text widget of the message.
    void SetTextWidget(engine::Text* text) { _text = text; }
    engine::Text* TextWidget() const { return _text.Get(); }

    // Registers the template under TEMPLATE_NAME with the current engine.
    static void RegisterTemplate();

private:
    engine::Ref<engine::Text> _text;
};

}  // namespace vxc
