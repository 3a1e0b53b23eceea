#pragma once
// TransmuteScreen: the player's other aliens of the same species as the alien on the skill tree,
// as tiles to give up for it. Tiles toggle their selection; select-all selects every tile, or
// clears the selection when everything is selected; the count reads "selected/available". The
// continue button works while something is selected and no transmutation is in flight; a
// transmutation sends the selected uids in the order they were picked, refetches the aliens and
// closes the screen, which reopens the skill tree of the same alien.
//
// Template "TransmuteScreen": root "TransmuteScreen" with "AmountText", "SelectAllButton" (its
// checkmark on "SelectAllButton/Checkmark"), "ContinueButton", "BackButton" and "Scroll/Content"
// (the grid of "TransmuteSlot" tiles).

#include <string>
#include <vector>

#include "collection/skilltree/TransmuteSlot.h"
#include "core/records/OwnedAlien.h"
#include "core/screens/BaseScreen.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Text.h"

namespace vxc {

class TransmuteScreen : public BaseScreen {
public:
    static constexpr char TEMPLATE_NAME[] = "TransmuteScreen";
    // Room left below the last row.
    static constexpr float CONTENT_EXTRA_HEIGHT = 100.0f;

    void Init(const OwnedAlien& alien);
    void SelectAll();
    engine::Task<void> Confirm();
    void CloseScreen() override;

    const std::vector<std::string>& SelectedAliens() const { return _selectedAliens; }
    const std::vector<OwnedAlien>& AvailableAliens() const { return _availableAliens; }

    // Designer set-up.
    struct Widgets {
        engine::GridLayoutGroup* gridLayout = nullptr;
        engine::GameObject* contentRect = nullptr;
        engine::Button* continueButton = nullptr;
        engine::GameObject* selectAllCheckmark = nullptr;
        engine::Text* amountText = nullptr;
    };
    void SetWidgets(const Widgets& widgets);
    void SetTransmuteSlotTemplate(std::string name) { _transmuteSlotTemplate = std::move(name); }

    static void RegisterTemplate();

private:
    void SetUpSlots();
    void OnAlienSelected(TransmuteSlot& slot);
    void Refresh();
    bool IsSelected(const std::string& uid) const;

    std::string _transmuteSlotTemplate = TransmuteSlot::TEMPLATE_NAME;
    engine::Ref<engine::GridLayoutGroup> _gridLayout;
    engine::Ref<engine::GameObject> _contentRect;
    engine::Ref<engine::Button> _continueButton;
    engine::Ref<engine::GameObject> _selectAllCheckmark;
    engine::Ref<engine::Text> _amountText;
    std::vector<engine::Ref<TransmuteSlot>> _slots;
    OwnedAlien _alien;
    std::vector<OwnedAlien> _availableAliens;
    std::vector<std::string> _selectedAliens;
    bool _transmuting = false;
};

}  // namespace vxc
