/*
 * Leads the player through claiming or declining a reward, as a set of pages of which the handlers
 * hide one and show the next. To claim, ConnectWallet asks the platform bridge for a signature,
 * OnSignature splits the answer into _walletAddress and _signature, and Claim sends both to the
 * server. Skip declines the reward instead and closes the popup once the server accepts. Either
 * success also clears the reward from the locally stored account. The signature listener is tied
 * to one request: it is dropped when an answer comes, when a new request starts, or when the popup
 * is destroyed.
 */
#include "collection/referral/UserRewardPopup.h"

#include "client/api/APIManager.h"
#include "core/bridge/PlatformBridgeManager.h"
#include "core/screens/ScreenManager.h"
#include "core/screens/ScreenTemplates.h"
#include "core/state/LocalDataStorage.h"
#include "engine/Templates.h"

namespace vxc {
namespace {

// Accepts an unset page and does nothing, so the page handlers need no checks of their own.
void Show(const engine::Ref<engine::GameObject>& page, bool shown) {
    if (page) page->SetActive(shown);
}

}  // namespace

void UserRewardPopup::Init(int amount) {
    if (_glimbReward) _glimbReward->SetText(std::to_string(amount) + GLIMB_REWARDS_SUFFIX);
}

void UserRewardPopup::TryClaimReward() {
    Show(_initPage, false);
    Show(_walletNotConnectedPage, true);
}

// Serves the skip button of the wallet page; the one on the first page has its own handler in
// RegisterTemplate, because it has a different page to hide.
void UserRewardPopup::TrySkip() {
    Show(_walletNotConnectedPage, false);
    Show(_confirmSkipPage, true);
}

void UserRewardPopup::TryConnectWallet() {
    Show(_walletNotConnectedPage, false);
    // Hiding both possible earlier pages gives the same result whichever of them was open.
    Show(_confirmSkipPage, false);
    if (_connectWalletPage) _connectWalletPage->gameObject().SetActive(true);
}

void UserRewardPopup::ConnectWallet() {
    PlatformBridge* bridge = PlatformBridgeManager::Instance();
    if (!bridge) return;
    // Drops the listener of an earlier press, so that one answer is not handled twice.
    StopListening();
    // The bridge is remembered because the subscription must later be removed from the same object
    // it was made on. Subscribing comes before the request, so an answer given during the
    // GetWalletSignature call is heard too.
    _signingBridge = bridge;
    engine::Ref<UserRewardPopup> self(this);
    _signatureSubscription = bridge->OnSignatureSuccess.Subscribe([self](const std::string& result) {
        if (self) self->OnSignature(result);
    });
    LocalDataStorage* storage = LocalDataStorage::Instance();
    auto account = storage && storage->PlayerData ? storage->PlayerData->GetPlayerOnboardData() : nullptr;
    // The account's UID goes with the request; if the storage, player data, account or UID is
    // absent, an empty string is sent in its place.
    bridge->GetWalletSignature(account && account->UID() ? *account->UID() : "");
}

// Can be called at any time and repeatedly: after the first call both fields are empty and nothing
// more is unsubscribed. The fields are cleared last because unsubscribing needs them both.
void UserRewardPopup::StopListening() {
    if (_signingBridge && _signatureSubscription)
        _signingBridge->OnSignatureSuccess.Unsubscribe(*_signatureSubscription);
    _signatureSubscription.reset();
    _signingBridge = nullptr;
}

void UserRewardPopup::OnSignature(const std::string& result) {
    StopListening();
    std::size_t comma = result.find(',');
    // Accepts exactly one comma. "abc,xyz" gives address "abc" and signature "xyz", while "abc" or
    // "a,b,c" leaves both empty, which also wipes the values of an earlier signing.
    bool twoParts = comma != std::string::npos && result.find(',', comma + 1) == std::string::npos;
    _walletAddress = twoParts ? result.substr(0, comma) : "";
    _signature = twoParts ? result.substr(comma + 1) : "";
    if (_connectWalletPage) _connectWalletPage->OnAfterConnectWallet(_walletAddress);
}

// Shared by the success handlers of Claim and Skip, so local data stops offering a reward the
// server has already settled.
void UserRewardPopup::ClearAvailableReward() {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    auto account = storage && storage->PlayerData ? storage->PlayerData->GetPlayerOnboardData() : nullptr;
    if (account) account->AvailableReward.reset();
}

// Locks the close, claim and reconnect buttons while the request runs, and both callbacks unlock
// them. The callbacks hold a checked reference, since the popup may be gone when they run.
engine::Task<void> UserRewardPopup::Claim() {
    auto setButtons = [](const engine::Ref<UserRewardPopup>& popup, bool on) {
        if (!popup) return;
        for (const auto& button : {popup->_closeButton, popup->_claimButton, popup->_reconnectButton}) {
            if (button) button->SetInteractable(on);
        }
    };
    engine::Ref<UserRewardPopup> self(this);
    setButtons(self, false);
    auto onSuccess = [self, setButtons] {
        setButtons(self, true);
        // Stands before the check on self, because the stored reward has to be cleared even if the
        // popup no longer exists.
        ClearAvailableReward();
        if (!self) return;
        Show(self->_walletNotConnectedPage, false);
        Show(self->_successfulClaimPage, true);
    };
    auto onError = [self, setButtons](const std::string& message) {
        setButtons(self, true);
        ScreenManager::ShowError(message);
    };
    engine::Task<void> claim = APIManager::ClaimUserReward(_walletAddress, _signature, onSuccess, onError);
    co_await claim.BoundTo(Lifetime());
}

engine::Task<void> UserRewardPopup::Skip() {
    auto setButtons = [](const engine::Ref<UserRewardPopup>& popup, bool on) {
        if (!popup) return;
        for (const auto& button : {popup->_skipButton, popup->_connectWalletButton}) {
            if (button) button->SetInteractable(on);
        }
    };
    engine::Ref<UserRewardPopup> self(this);
    setButtons(self, false);
    // The flag is shared because the callback captures by copy: a plain bool would be changed in
    // the callback's copy and stay false here.
    auto declined = std::make_shared<bool>(false);
    auto onSuccess = [self, setButtons, declined] {
        setButtons(self, true);
        ClearAvailableReward();
        *declined = true;
    };
    auto onError = [self, setButtons](const std::string& message) {
        setButtons(self, true);
        ScreenManager::ShowError(message);
    };
    engine::Task<void> decline = APIManager::DeclineUserReward(onSuccess, onError);
    co_await decline.BoundTo(Lifetime());
    // Closing waits until the request has finished and needs the flag set by the success handler.
    // After an error it is still false, so the popup stays open and the skip can be tried again.
    if (*declined) Close();
}

void UserRewardPopup::OnDestroy() {
    // Comes before the base cleanup, so the bridge keeps no handler for a destroyed popup.
    StopListening();
    Popup::OnDestroy();
}

void UserRewardPopup::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& popup = root.AddComponent<UserRewardPopup>();
        engine::Ref<UserRewardPopup> target(popup);
        // Turns a method without arguments or result into a click handler that does nothing once
        // the popup is gone. Claim and Skip return tasks, so they do not fit this signature and
        // get lambdas of their own.
        auto bind = [target](void (UserRewardPopup::*action)()) {
            return [target, action] {
                if (target) (target.Get()->*action)();
            };
        };
        auto& init = engine::GameObject::Create("InitPage", &root, true);
        popup._initPage = &init;
        popup._glimbReward = &ScreenTemplates::AddText(init, "GlimbReward");
        ScreenTemplates::AddButton(init, "TryClaimButton", "CLAIM", bind(&UserRewardPopup::TryClaimReward));
        ScreenTemplates::AddButton(init, "TrySkipButton", "SKIP", [target] {
            if (!target) return;
            Show(target->_initPage, false);
            Show(target->_confirmSkipPage, true);
        });
        auto& notConnected = engine::GameObject::Create("WalletNotConnectedPage", &root, true);
        popup._walletNotConnectedPage = &notConnected;
        popup._connectWalletButton = &ScreenTemplates::AddButton(
            notConnected, "ConnectWalletButton", "CONNECT WALLET", bind(&UserRewardPopup::TryConnectWallet));
        ScreenTemplates::AddButton(notConnected, "SkipInsteadButton", "SKIP",
                                   bind(&UserRewardPopup::TrySkip));
        auto& confirmSkip = engine::GameObject::Create("ConfirmSkipPage", &root, true);
        popup._confirmSkipPage = &confirmSkip;
        popup._skipButton = &ScreenTemplates::AddButton(confirmSkip, "SkipButton", "SKIP", [target] {
            if (target) target->Skip();
        });
        auto& connectPage = engine::GameObject::Create("ConnectWalletPage", &root, true);
        // Reuses the referral popup's wallet widgets as a component on this page; OnSignature
        // reports the address to it.
        popup._connectWalletPage = &ReferralPopup::Build(connectPage);
        ScreenTemplates::AddButton(connectPage, "SignButton", "SIGN", bind(&UserRewardPopup::ConnectWallet));
        popup._claimButton = &ScreenTemplates::AddButton(connectPage, "ClaimButton", "CLAIM", [target] {
            if (target) target->Claim();
        });
        popup._reconnectButton = &ScreenTemplates::AddButton(connectPage, "ReconnectButton", "RECONNECT",
                                                             bind(&UserRewardPopup::ConnectWallet));
        auto& success = engine::GameObject::Create("SuccessfulClaimPage", &root, true);
        popup._successfulClaimPage = &success;
        ScreenTemplates::AddText(success, "Text", "REWARD CLAIMED");
        popup._closeButton =
            &ScreenTemplates::AddButton(root, "CloseButton", "CLOSE", bind(&UserRewardPopup::Close));
        // The first page is left out of the list, so it alone is visible when the popup opens.
        for (engine::GameObject* page : {&notConnected, &confirmSkip, &connectPage, &success})
            page->SetActive(false);
        return root;
    });
}

}  // namespace vxc
