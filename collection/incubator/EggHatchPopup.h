#pragma once
// EggHatchPopup: the egg chosen on the incubator screen, with its incubation time and hatch
// chance, and the button that starts the incubation on the server. On success the egg moves from
// the available eggs to those in progress (the change event rebuilds the incubator and creates
// the hatch timer), the popup closes and the incubator screen closes back to my aliens; on error
// the button works again and the message shows.
//
// Template "EggHatchPopup": root "EggHatchPopup" with "EggImage", "AlienNameText",
// "IncubatingText", "HatchChanceText", "StartButton" and "CloseButton".

#include <optional>

#include "core/records/Egg.h"
#include "core/screens/Popup.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vxc {

class EggHatchPopup : public Popup {
public:
    static constexpr char TEMPLATE_NAME[] = "EggHatchPopup";
    static constexpr char INCUBATING_TIME_PREFIX[] = "DURATION OF INCUBATION: ";
    static constexpr char HATCH_CHANCE_PREFIX[] = "CHANCE OF HATCH: ";
    static constexpr char HATCH_CHANCE_SUFFIX[] = "%";

    void Init(const Egg& egg);
    engine::Task<void> StartIncubation();

    static void RegisterTemplate();

private:
    void OnStartIncubatingSuccess(const Egg& incubated);

    engine::Ref<engine::Image> _eggImage;
    engine::Ref<engine::Text> _alienNameText;
    engine::Ref<engine::Text> _incubatingText;
    engine::Ref<engine::Text> _hatchChanceText;
    engine::Ref<engine::Button> _startIncubatingButton;
    Egg _egg;
    std::optional<Egg> _incubatedEgg;
};

}  // namespace vxc
