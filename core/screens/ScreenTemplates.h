#pragma once
// ScreenTemplates: registers with the current engine the templates of the screen framework: the
// plain canvas, the message and reward popups and one screen per
// GameScreenType (stand-ins until the screen folders (combat, menu, account, store, collection) register
// theirs under the same names; the menu canvas is the menu's). Templates belong to one engine, so the
// app and each test register them anew.
//
// Also the small builders the templates share; each returns the widget it made on a new child.

#include <functional>
#include <string>

#include "core/screens/GameScreenType.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vxc {

class ScreenTemplates final {
public:
    ScreenTemplates() = delete;

    static void Register();

    // The template name of each screen kind ("MainMenuScreen", "EggSelectionScreen" for Incubator,
    // "EquippingScreenOne"...), or "" for None and other values.
    static std::string DefaultScreenTemplate(GameScreenType gameScreenType);

    static engine::Text& AddText(engine::GameObject& parent, const std::string& name,
                                 const std::string& text = "");
    static engine::Image& AddImage(engine::GameObject& parent, const std::string& name);
    // A button with its label in a "Label" child; `onClick` runs on every press.
    static engine::Button& AddButton(engine::GameObject& parent, const std::string& name,
                                     const std::string& label, std::function<void()> onClick);

    // The upper-case form the popups show titles and names in: ASCII letters only, so the bytes
    // of other UTF-8 characters stay as they are.
    static std::string ToUpper(std::string text);
};

}  // namespace vxc
