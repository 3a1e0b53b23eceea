/*
 * Shows the link state held in the local player data and repeats a server request until that state
 * turns to linked. Both texts are drawn from the stored details, so a reply is stored first and
 * drawn afterwards. Each polling round waits, sends one request and ends; only a reply that still
 * says not linked starts the next, so rounds never overlap. The two button handlers work apart
 * from the polling.
 */
#include "account/AccountLinkScreen.h"

#include <fmt/format.h>

#include "client/api/APIManager.h"
#include "core/assets/VXCSettings.h"
#include "core/bridge/PlatformBridge.h"
#include "core/bridge/PlatformBridgeManager.h"
#include "core/screens/ScreenTemplates.h"
#include "core/state/LocalDataStorage.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Templates.h"

namespace vxc {
namespace {

// Null when the storage, its player data or the details themselves are missing; the callers treat
// that as not linked with an empty id.
std::shared_ptr<UserDetails> StoredDetails() {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    return storage && storage->PlayerData ? storage->PlayerData->GetUserDetails() : nullptr;
}

}  // namespace

void AccountLinkScreen::SetWidgets(engine::Text* accountLinkedText, engine::Text* accountId,
                                   engine::Button* linkAccountButton) {
    _accountLiknedText = accountLinkedText;
    _accountId = accountId;
    _linkAccountButton = linkAccountButton;
}

void AccountLinkScreen::Start() {
    UpdateUI();
    const auto details = StoredDetails();
    // Missing details count as not linked, so the polling also covers a screen opened before any
    // were stored. An account already linked starts no request.
    if (!details || !details->IsConnected) {
        _polling = true;
        StartCoroutine(RefreshCo());
    }
}

void AccountLinkScreen::UpdateUI() {
    const auto details = StoredDetails();
    if (engine::Text* linked = _accountLiknedText.Get())
        linked->SetText(details && details->IsConnected ? LINKED : NOT_LINKED);
    if (engine::Text* id = _accountId.Get()) id->SetText(details ? details->AccountId : "");
}

engine::Routine AccountLinkScreen::RefreshCo() {
    // The wait comes before the request, so two requests are at least 5 s apart, plus the time the
    // reply takes.
    co_await engine::WaitForSecondsRealtime(REFRESH_SECONDS);
    // The reply may come after the screen went: it then finds no screen.
    engine::Ref<AccountLinkScreen> self(*this);
    APIManager::OnResult<UserDetails> onSuccess = [self](const std::shared_ptr<UserDetails>& details) {
        if (AccountLinkScreen* screen = self.Get()) screen->OnGetUserDetailSuccess(details);
    };
    APIManager::OnError onError = [self](const std::string& error) {
        engine::Debug::LogError(LOG_USER_DETAIL_FAILED + error);
        if (AccountLinkScreen* screen = self.Get()) screen->OnGetUserDetailError(error);
    };
    // The reply is handled in the two callbacks, so the returned result is not needed.
    engine::DropResult(APIManager::GetUserDetail(onSuccess, onError));
}

void AccountLinkScreen::OnGetUserDetailSuccess(const std::shared_ptr<UserDetails>& details) {
    if (!details) return;
    engine::Debug::Log(fmt::format(fmt::runtime(LOG_USER_DETAIL), details->IsConnected, details->AccountId));
    // This compares pointers, not contents: the set is skipped only when the storage already holds
    // this very object.
    if (LocalDataStorage* storage = LocalDataStorage::Instance();
        storage && storage->PlayerData && storage->PlayerData->GetUserDetails() != details)
        storage->PlayerData->SetUserDetails(details);
    // Has to follow the store above, because UpdateUI reads the storage and not this reply.
    UpdateUI();
    _polling = !details->IsConnected;
    if (_polling) StartCoroutine(RefreshCo());
}

void AccountLinkScreen::OnGetUserDetailError(const std::string&) { _polling = false; }

void AccountLinkScreen::OnClick_LinkAccount() {
    // Built on the first click and kept for later ones; an address given through SetLinkAccountUrl
    // before that is used as it is.
    if (_linkAccountUrl.empty()) _linkAccountUrl = VXCSettings::Load().GetCurrentDomain() + LINK_ACCOUNT_PATH;
    engine::Application::OpenURL(_linkAccountUrl);
}

void AccountLinkScreen::OnClick_CopyCode() {
    const auto details = StoredDetails();
    if (PlatformBridge* bridge = PlatformBridgeManager::Instance())
        bridge->CopyText(details ? details->AccountId : "");
}

void AccountLinkScreen::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& screen = root.AddComponent<AccountLinkScreen>();
        screen.GameScreenType = vxc::GameScreenType::AccountLink;
        auto& linked = ScreenTemplates::AddText(root, "AccountLinkedText");
        auto& id = ScreenTemplates::AddText(root, "AccountIdText");
        // The buttons hold a Ref and look the screen up on each click, so a click that outlives
        // the screen does nothing.
        engine::Ref<AccountLinkScreen> target(screen);
        auto& link = ScreenTemplates::AddButton(root, "LinkAccountButton", "LINK ACCOUNT", [target] {
            if (AccountLinkScreen* self = target.Get()) self->OnClick_LinkAccount();
        });
        ScreenTemplates::AddButton(root, "CopyCodeButton", "COPY", [target] {
            if (AccountLinkScreen* self = target.Get()) self->OnClick_CopyCode();
        });
        ScreenTemplates::AddButton(root, "BackButton", "BACK", [target] {
            if (AccountLinkScreen* self = target.Get()) self->CloseScreen();
        });
        screen.SetWidgets(&linked, &id, &link);
        return root;
    });
}

}  // namespace vxc
