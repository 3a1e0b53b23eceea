#pragma once
// IncubatorScreen: the grid of the player's available eggs, opened from an empty incubator
// tile; choosing an egg opens its hatch popup under the screen.
//
// Template "EggSelectionScreen" (the menu's template of the Incubator kind): root
// "EggSelectionScreen" with "BackButton" and "Scroll/Content" (the grid of "EggSelectSlot").

#include <string>

#include "core/screens/EggSelectionScreen.h"

namespace vxc {

class IncubatorScreen : public EggSelectionScreen {
public:
    static constexpr char TEMPLATE_NAME[] = "EggSelectionScreen";
    static constexpr char EGG_HATCH_POPUP[] = "EggHatchPopup";

    void OnEggSelected(const Egg& egg, EggSelectSlot& slot) override;

    static void RegisterTemplate();

private:
    std::string _eggHatchPopup = EGG_HATCH_POPUP;
};

}  // namespace vxc
