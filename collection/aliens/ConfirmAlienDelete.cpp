/*
 * Asks for confirmation before an alien is deleted and carries the deletion out. Build creates two
 * hidden siblings under a popup, and Init later supplies the alien to act on. A tap on the panel's
 * delete button runs DeleteAlien, which checks the stored alien count, locks the buttons and sends
 * the request. The reply comes back through OnDeleteAlienSuccess or OnDeleteAlienError. Init has
 * to run before the panel is used, because the UID sent is that of the copied _alien.
 */
#include "collection/aliens/ConfirmAlienDelete.h"

#include "client/api/APIManager.h"
#include "collection/common/CollectionUi.h"
#include "core/screens/ScreenManager.h"
#include "core/screens/ScreenTemplates.h"
#include "core/state/LocalDataStorage.h"

namespace vxc {

void ConfirmAlienDelete::SetWidgets(const Widgets& widgets) {
    _cannotDeleteOnlyAlienPopup = widgets.cannotDeleteOnlyAlienPopup;
    _deleteButton = widgets.deleteButton;
    _closeButton = widgets.closeButton;
    _declineButton = widgets.declineButton;
    _alienImage = widgets.alienImage;
}

void ConfirmAlienDelete::Init(const OwnedAlien& alien) {
    _alien = alien;
    if (_alienImage) _alienImage->SetSprite(CollectionUi::IconName(alien.Name));
}

void ConfirmAlienDelete::SetButtons(bool interactable) {
    for (const auto& button : {_deleteButton, _closeButton, _declineButton}) {
        if (button) button->SetInteractable(interactable);
    }
}

engine::Task<void> ConfirmAlienDelete::DeleteAlien() {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    std::shared_ptr<AlienData> data =
        storage && storage->PlayerData ? storage->PlayerData->GetAlienData() : nullptr;
    // Absent storage, player or alien data takes the same path as a list of one alien: notice on,
    // panel off, no request.
    if (!data || data->Aliens.size() < 2) {
        if (_cannotDeleteOnlyAlienPopup) _cannotDeleteOnlyAlienPopup->SetActive(true);
        gameObject().SetActive(false);
        co_return;
    }
    SetButtons(false);
    // The reply can come after the popup is gone, so the callbacks hold a Ref and test it instead
    // of using this directly.
    engine::Ref<ConfirmAlienDelete> self(this);
    auto onSuccess = [self] {
        if (self) self->OnDeleteAlienSuccess();
    };
    // The message shows in both cases: through OnDeleteAlienError while the component exists,
    // directly once it does not.
    auto onError = [self](const std::string& message) {
        if (self) {
            self->OnDeleteAlienError(message);
        } else {
            ScreenManager::ShowError(message);
        }
    };
    engine::Task<void> deletion = APIManager::DeleteAlien(_alien.AlienUID, onSuccess, onError);
    co_await deletion.BoundTo(Lifetime());
}

void ConfirmAlienDelete::OnDeleteAlienSuccess() { OnAlienDeleted.Invoke(); }

void ConfirmAlienDelete::OnDeleteAlienError(const std::string& message) {
    SetButtons(true);
    ScreenManager::ShowError(message);
}

ConfirmAlienDelete& ConfirmAlienDelete::Build(engine::GameObject& popupRoot) {
    // A child of popupRoot and not of the panel, so it stays visible when DeleteAlien hides the
    // panel.
    auto& notice = engine::GameObject::Create("CannotDeleteOnlyAlienPopup", &popupRoot, true);
    ScreenTemplates::AddText(notice, "Text", "YOU CANNOT DELETE YOUR ONLY ALIEN");
    engine::Ref<engine::GameObject> noticeRef(notice);
    ScreenTemplates::AddButton(notice, "OkButton", "OK", [noticeRef] {
        if (noticeRef) noticeRef->SetActive(false);
    });
    notice.SetActive(false);

    auto& panel = engine::GameObject::Create("ConfirmAlienDelete", &popupRoot, true);
    auto& confirm = panel.AddComponent<ConfirmAlienDelete>();
    engine::Ref<ConfirmAlienDelete> target(confirm);
    engine::Ref<engine::GameObject> panelRef(panel);
    auto hide = [panelRef] {
        if (panelRef) panelRef->SetActive(false);
    };
    Widgets widgets;
    widgets.cannotDeleteOnlyAlienPopup = &notice;
    widgets.alienImage = &ScreenTemplates::AddImage(panel, "AlienImage");
    ScreenTemplates::AddText(panel, "Text", "DELETE THIS ALIEN?");
    widgets.deleteButton = &ScreenTemplates::AddButton(panel, "DeleteButton", "DELETE", [target] {
        if (target) target->DeleteAlien();
    });
    widgets.closeButton = &ScreenTemplates::AddButton(panel, "CloseButton", "CLOSE", hide);
    widgets.declineButton = &ScreenTemplates::AddButton(panel, "DeclineButton", "NO", hide);
    confirm.SetWidgets(widgets);
    panel.SetActive(false);
    // This button sits on the popup itself and shows the panel; the button of the same name inside
    // the panel starts the deletion.
    ScreenTemplates::AddButton(popupRoot, "DeleteButton", "DELETE", [panelRef] {
        if (panelRef) panelRef->SetActive(true);
    });
    return confirm;
}

}  // namespace vxc
