/*
 * Asks the player to confirm giving up a match and sends the request. RegisterTemplate builds the
 * popup's objects, hands its three buttons over through SetButtons and wires their clicks. A
 * confirm click runs Surrender, which gets an id from MatchToSurrender, locks the buttons and
 * awaits the API call. OnSuccess and OnError both unlock them again, so the lock spans the wait
 * for the reply.
 */
#include "combat/ConfirmSurrender.h"

#include "client/api/APIManager.h"
#include "combat/TutorialManager.h"
#include "core/screens/ScreenManager.h"
#include "core/state/LocalDataStorage.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vxc {

void ConfirmSurrender::SetButtons(engine::Button* confirmButton, engine::Button* cancelButton,
                                  engine::Button* closeButton) {
    _confirmButton = confirmButton;
    _cancelButton = cancelButton;
    _closeButton = closeButton;
}

std::string ConfirmSurrender::MatchToSurrender() {
    if (TutorialManager::Exist() && TutorialManager::Instance()->IsTutorialEnabled) return "";
    const LocalDataStorage* storage = LocalDataStorage::Instance();
    std::string matchId = storage && storage->CachedAPIData ? storage->CachedAPIData->MatchUid : "";
    // One arm is nullptr, so the conditional yields a temporary; binding it to a const reference
    // keeps it alive until the function returns.
    const auto& live = storage && storage->FirestoreData ? storage->FirestoreData->GetMatchData() : nullptr;
    // The cached id may be left from an earlier match: it must be the followed match's.
    if (live && !live->GetUid().empty() && live->GetUid() != matchId) return "";
    // Also reached when there is no live record or its uid is empty, and the cached id then goes
    // out unchecked. Cached "A" with live uid "B" gives an empty result, cached "A" with no live
    // record gives "A".
    return matchId;
}

engine::Task<void> ConfirmSurrender::Surrender() {
    std::string matchId = MatchToSurrender();
    if (matchId.empty()) {
        engine::Debug::LogWarning("[ConfirmSurrender] no live match to surrender; nothing sent");
        ScreenManager::ShowError(NO_MATCH);
        co_return;
    }
    // Locked before the request starts, so a second confirm click can't send another surrender
    // while the first is pending. It comes after the empty check, which leaves the buttons usable
    // when nothing is sent.
    SetButtonsInteractable(false);
    // The popup may be gone when the reply comes: the callbacks hold it by handle.
    engine::Ref<ConfirmSurrender> self(this);
    // The callbacks are made in a statement of their own, so no temporary of theirs
    // lives across the wait.
    auto request = APIManager::Surrender(
        std::move(matchId),
        [self] {
            if (self) self->OnSuccess();
        },
        [self](const std::string& error) {
            if (self) self->OnError(error);
        });
    co_await request;
}

void ConfirmSurrender::OnSuccess() {
    SetButtonsInteractable(true);
    Close();
}

void ConfirmSurrender::OnError(const std::string& errorMessage) {
    SetButtonsInteractable(true);
    ScreenManager::ShowError(errorMessage);
}

void ConfirmSurrender::SetButtonsInteractable(bool interactable) {
    // The list holds copies of the three handles; one that is unset or whose button is gone is
    // skipped.
    for (const auto& button : {_confirmButton, _cancelButton, _closeButton}) {
        if (button) button->SetInteractable(interactable);
    }
}

void ConfirmSurrender::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& popup = root.AddComponent<ConfirmSurrender>();
        engine::GameObject::Create("Text", &root, true).AddComponent<engine::Text>().SetText(QUESTION);
        auto button = [&root](const char* name, const char* label) -> engine::Button& {
            auto& object = engine::GameObject::Create(name, &root, true);
            object.AddComponent<engine::Image>();
            auto& widget = object.AddComponent<engine::Button>();
            engine::GameObject::Create("Label", &object, true).AddComponent<engine::Text>().SetText(label);
            return widget;
        };
        auto& confirm = button("ConfirmButton", "SURRENDER");
        auto& cancel = button("CancelButton", "CANCEL");
        auto& close = button("CloseButton", "X");
        engine::Ref<ConfirmSurrender> self(&popup);
        confirm.onClick.Subscribe([self] {
            // The task is not awaited here: the outcome comes back to the popup through OnSuccess
            // or OnError.
            if (self) self->Surrender();
        });
        cancel.onClick.Subscribe([self] {
            if (self) self->Close();
        });
        close.onClick.Subscribe([self] {
            if (self) self->Close();
        });
        popup.SetButtons(&confirm, &cancel, &close);
        return root;
    });
}

}  // namespace vxc
