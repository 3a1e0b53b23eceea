#pragma once
// EggInsertScreen: the grid of the player's available eggs (GameScreenType EggInsert), from which
// one is chosen to pay the next lucky-wheel spin. A tap selects an egg (a second tap on it clears
// the selection); confirming without a selection shows ERROR_NO_EGG; with one, the screen closes
// (the menu goes back to the wheel) and the wheel keeps the egg for its next spin.
//
// Template "EggInsertScreen": "ErrorText" (hidden), "Scroll" with "Content" (the slots),
// "SelectButton", "BackButton".

#include <optional>

#include "core/records/Egg.h"
#include "core/screens/EggSelectionScreen.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

namespace vxc {

class EggInsertScreen : public EggSelectionScreen {
public:
    static constexpr char TEMPLATE_NAME[] = "EggInsertScreen";
    static constexpr char ERROR_NO_EGG[] = "PLEASE SELECT AN EGG TO CONSUME";

    void OnEggSelected(const Egg& egg, EggSelectSlot& slot) override;
    void SelectEgg();

    const std::optional<Egg>& SelectedEgg() const { return _selectedEgg; }

    static void RegisterTemplate();

private:
    engine::Ref<engine::Text> _errorText;
    std::optional<Egg> _selectedEgg;
    engine::Ref<EggSelectSlot> _selectedSlot;
};

}  // namespace vxc
