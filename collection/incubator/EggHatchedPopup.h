#pragma once
// EggHatchedPopup: the server's verdict on a claimed egg. Hatched: the alien's fight picture,
// "CONGRATULATIONS", "<NAME> HATCHED" and a button that refetches the aliens, the arenas, the eggs
// and the daily tasks before closing. Not hatched (false or no verdict): the egg's picture,
// "URGH GROSS!!!", "<NAME> DID NOT HATCH" and a button that refetches the eggs and the daily tasks
// before closing. A failed refetch shows its message and makes the button work again; the chain
// goes on and the popup closes at its end all the same.
//
// The loading wheel is an object of the template, put back to its start rotation and hidden.
//
// Template "EggHatchedPopup": root "EggHatchedPopup" with "AlienImage", "UpperText", "LowerText",
// "Button" (its caption on "Button/Label") and "LoadingWheel".

#include "core/records/Egg.h"
#include "core/screens/Popup.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vxc {

class EggHatchedPopup : public Popup {
public:
    static constexpr char TEMPLATE_NAME[] = "EggHatchedPopup";
    static constexpr char HATCH_SUCCESS[] = "CONGRATULATIONS";
    static constexpr char HATCH_FAIL[] = "URGH GROSS!!!";
    static constexpr char HATCH_SUCCESS_SUFFIX[] = " HATCHED";
    static constexpr char HATCH_FAIL_SUFFIX[] = " DID NOT HATCH";
    static constexpr char HATCH_SUCCESS_BUTTON[] = "ADD TO <br>MY ALIENS";
    static constexpr char HATCH_FAIL_BUTTON[] = "BETTER LUCK NEXT TIME";

    void Init(const Egg& egg);
    engine::Task<void> AddToAliens();
    engine::Task<void> Continue();

    static void RegisterTemplate();

private:
    engine::Ref<engine::Image> _alienImage;
    engine::Ref<engine::Text> _upperText;
    engine::Ref<engine::Text> _lowerText;
    engine::Ref<engine::Text> _buttonText;
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::GameObject> _loadingWheel;
    Egg _egg;
};

}  // namespace vxc
