/*
 * Runs a warning panel whose close button only deactivates the panel's object, so the same
 * instance can be shown again. The button subscription follows the enabled state: it is made on
 * enable and dropped on disable, with `_listener` recording whether one exists.
 */
#include "store/SimpleWarningUI.h"

#include "core/screens/ScreenTemplates.h"
#include "engine/Templates.h"

namespace vxc {

void SimpleWarningUI::Enable(bool enable) { gameObject().SetActive(enable); }

void SimpleWarningUI::OnEnable() {
    // An id already held means the handler is bound, so a repeated enable cannot make one click
    // run it twice.
    if (closeButton && !_listener)
        _listener = closeButton->onClick.Subscribe([this] { OnCloseButtonClicked(); });
}

void SimpleWarningUI::OnDisable() {
    if (closeButton && _listener) closeButton->onClick.Unsubscribe(*_listener);
    _listener.reset();
}

SimpleWarningUI& SimpleWarningUI::Build(engine::GameObject& parent, const std::string& name,
                                        const std::string& text) {
    auto& root = engine::GameObject::Create(name, &parent, true);
    ScreenTemplates::AddText(root, "Text", text);
    auto& close = engine::GameObject::Create("CloseButton", &root, true);
    ScreenTemplates::AddText(close, "Label", "OK");
    auto& warning = root.AddComponent<SimpleWarningUI>();
    warning.closeButton = &close.AddComponent<engine::Button>();
    return warning;
}

void SimpleWarningUI::RegisterTemplate() {
    engine::Templates::Register(
        PAYMENT_FAILED_TEMPLATE, [](engine::GameObject& holder) -> engine::GameObject& {
            return Build(holder, PAYMENT_FAILED_TEMPLATE, PAYMENT_FAILED_TEXT).gameObject();
        });
}

}  // namespace vxc
