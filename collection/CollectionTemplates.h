#pragma once
// CollectionTemplates: registers with the current engine the templates of the collection screens
// and popups, under the names the menu canvas and the aliens grid instantiate. Run after
// ScreenTemplates::Register, whose stand-in screens of the same names it replaces. Templates
// belong to one engine: register them anew for each.

namespace vxc {

class CollectionTemplates final {
public:
    CollectionTemplates() = delete;

    static void Register();
};

}  // namespace vxc
