#pragma once
// MainMenuButtonHandler: the main menu's two designer-set button groups: the play group and every
// main-menu button. Buttons that are gone are skipped.

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"

namespace vxc {

class MainMenuButtonHandler : public engine::Component {
public:
    void SetButtons(std::vector<engine::Ref<engine::Button>> interactableButtons,
                    std::vector<engine::Ref<engine::Button>> allInteractableButtons);

    void SetAllButtonsInteractable(bool interactable);
    void SetButtonsInteractable(bool interactable);

private:
    std::vector<engine::Ref<engine::Button>> _interactableButtons;
    std::vector<engine::Ref<engine::Button>> _allInteractableButtons;
};

}  // namespace vxc
