#pragma once
// MenuTemplates: registers with the current engine the templates of the menu shell: the menu
// canvas, and the menu's screens in place of the framework's stand-ins of the same names. Run
// after ScreenTemplates::Register.

namespace vxc {

class MenuTemplates final {
public:
    MenuTemplates() = delete;

    static void Register();
};

}  // namespace vxc
