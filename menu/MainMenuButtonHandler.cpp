/*
 * Keeps two button lists and switches each as a group. A button may be in both, and then the last
 * call wins: all on followed by the play group off leaves play off, while the reverse order would
 * turn it on.
 */
#include "menu/MainMenuButtonHandler.h"

namespace vxc {

void MainMenuButtonHandler::SetButtons(std::vector<engine::Ref<engine::Button>> interactableButtons,
                                       std::vector<engine::Ref<engine::Button>> allInteractableButtons) {
    _interactableButtons = std::move(interactableButtons);
    _allInteractableButtons = std::move(allInteractableButtons);
}

void MainMenuButtonHandler::SetAllButtonsInteractable(bool interactable) {
    for (const auto& button : _allInteractableButtons)
        if (button) button->SetInteractable(interactable);
}

void MainMenuButtonHandler::SetButtonsInteractable(bool interactable) {
    for (const auto& button : _interactableButtons)
        if (button) button->SetInteractable(interactable);
}

}  // namespace vxc
