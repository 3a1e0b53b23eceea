#pragma once
// MenuCanvasController: the canvas controller of the menu scene. Its factory makes each screen
// kind from that kind's designer-set template (MainMenu to AccountLink; both equipping kinds
// have their own template), created active under SpawnTransform; None and other values give no
// screen. Its back table names the screen that comes back when one closes; None (show nothing)
// for MainMenu, SkillTree, None and any other value.
//
// Template "MenuCanvas": root "Canvas" with the controller and "Spawn", the parent of every
// screen and popup of the menu.

#include <map>
#include <string>

#include "core/screens/BaseCanvasController.h"

namespace vxc {

class MenuCanvasController : public BaseCanvasController {
public:
    static constexpr char TEMPLATE_NAME[] = "MenuCanvas";

    MenuCanvasController();

    BaseScreen* GetRelevantScreen(GameScreenType gameScreenType) override;
    GameScreenType GetActiveGameScreen(GameScreenType gameScreenType) override;

    // The designer's template of each kind; the defaults are DefaultScreenTemplate's names.
    void SetScreenTemplate(GameScreenType gameScreenType, std::string templateName);
    // The default template name of a kind ("MainMenuScreen", "EggSelectionScreen" for Incubator,
    // "EquippingScreenOne"...), or "" for None and other values.
    static std::string DefaultScreenTemplate(GameScreenType gameScreenType);

    static void RegisterTemplate();

private:
    std::map<GameScreenType, std::string> _screenTemplates;
};

}  // namespace vxc
