#pragma once
// TransmuteSlot: a tile of the transmute grid: one of the player's aliens that can be given up,
// with its portrait, its name in upper case and a checkmark while it is selected.
//
// Template "TransmuteSlot": root "TransmuteSlot" (a Button) with "SlotIcon", "Picture",
// "AlienName" and "Checkmark" (hidden).

#include <string>

#include "core/records/OwnedAlien.h"
#include "core/widgets/BaseSlot.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vxc {

class TransmuteSlot : public BaseSlot {
public:
    static constexpr char TEMPLATE_NAME[] = "TransmuteSlot";

    engine::Event<TransmuteSlot&> OnAlienSelected;

    void Init(const OwnedAlien& alien);
    // Bound to the tile's button.
    void ClickAlien();
    void Select();
    void Unselect();

    const std::string& AlienId() const { return _alien.AlienUID; }
    bool IsSelected() const { return _checkmarkIcon && _checkmarkIcon->activeSelf(); }

    // Designer set-up.
    void SetWidgets(engine::Text* alienName, engine::GameObject* checkmarkIcon);

    static void RegisterTemplate();

private:
    engine::Ref<engine::Text> _alienName;
    engine::Ref<engine::GameObject> _checkmarkIcon;
    OwnedAlien _alien;
};

}  // namespace vxc
