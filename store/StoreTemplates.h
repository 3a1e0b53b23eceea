#pragma once
// StoreTemplates: registers with the current engine the templates of the store's screens and
// popups: "ShopScreen", "LuckyWheelScreen" and "EggInsertScreen" (replacing the foundation's
// stand-ins of those names, which the menu canvas builds), the shop's sections and tiles, the
// purchase, warning and reward popups, and the wheel's popups. Run after ScreenTemplates::Register.

namespace vxc {

class StoreTemplates final {
public:
    StoreTemplates() = delete;

    static void Register();
};

}  // namespace vxc
