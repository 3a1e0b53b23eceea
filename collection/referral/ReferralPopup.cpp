/*
 * Runs a three-step popup: get a wallet address, fetch a referral code for it, then copy or share
 * that code. The address does not come back from the request itself: a subscription made in Awake
 * writes it to _userAddress, and the connect routine polls that field frame by frame. An empty
 * _userAddress therefore means that an answer is still awaited. The button that fetches the code
 * is gated by both _isConnected and the rewards toggle, and ShowPage moves between the steps.
 * Build makes the widgets on a given root, so another popup can embed the same sections.
 */
#include "collection/referral/ReferralPopup.h"

#include <utility>

#include "client/api/APIManager.h"
#include "collection/common/CollectionUi.h"
#include "core/bridge/PlatformBridgeManager.h"
#include "core/screens/ScreenManager.h"
#include "core/screens/ScreenTemplates.h"
#include "core/state/TransactionEvents.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "store/TransactionManager.h"

namespace vxc {

void ReferralPopup::Awake() {
    Popup::Awake();
    // Subscribed in Awake, so the handler is in place before a click can ask for an address. The
    // lambda holds a plain this, which is why OnDestroy resets the subscription before the base
    // class cleans up.
    _addressReceived = engine::Subscription(TransactionEvents::OnReceivedUserAddress,
                                            [this](const std::string& address) { _userAddress = address; });
}

void ReferralPopup::OnDestroy() {
    _addressReceived.Reset();
    Popup::OnDestroy();
}

// Puts the widgets in the unconnected state: no code can be requested, CONNECT can be pressed, and
// the wallet section is the one shown.
void ReferralPopup::Start() {
    _isConnected = false;
    if (_obtainButton) _obtainButton->SetInteractable(false);
    SetWalletText(WALLET_MISSING_TEXT, false);
    if (_connectButtonTextField) _connectButtonTextField->SetText(BUTTON_CONNECT_TEXT);
    if (_connectButton) _connectButton->SetInteractable(true);
    ShowPage(ReferralPageType::ConnectWallet);
}

void ReferralPopup::SetWalletText(const std::string& text, bool connected) {
    if (!_walletText) return;
    // The colour travels inside the string as a rich-text tag, so text and colour change together
    // in one SetText call.
    _walletText->SetText("<color=#" + CollectionUi::Rgb(connected ? _defaultColor : _missingColor) + ">" +
                         text + "</color>");
}

// Each section is compared with the same page value, so showing one hides the other two.
void ReferralPopup::ShowPage(ReferralPageType page) {
    if (_connectWalletSection) _connectWalletSection->SetActive(page == ReferralPageType::ConnectWallet);
    if (_referralCodeSection) _referralCodeSection->SetActive(page == ReferralPageType::ShowReferralCode);
    if (_shareCodeSection) _shareCodeSection->SetActive(page == ReferralPageType::ShareReferralCode);
}

std::string ReferralPopup::FormatWalletAddress(const std::string& address) {
    // Twelve characters or fewer would lose nothing between the first six and last six, so they
    // are returned whole. From 13 on the middle is dropped: a 42-character address becomes 6 + 3 +
    // 6 = 15 characters.
    if (address.size() < 13) return address;
    return address.substr(0, 6) + "..." + address.substr(address.size() - 6);
}

std::string ReferralPopup::EscapeDataString(const std::string& text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string escaped;
    // Works on bytes, not characters, so a multi-byte UTF-8 character gives one escape per byte:
    // C3 A9 becomes "%C3%A9". The unsigned type matters, as a negative char shifted right by 4
    // would index outside HEX.
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            escaped += static_cast<char>(c);
        } else {
            escaped += '%';
            escaped += HEX[c >> 4];
            escaped += HEX[c & 0x0F];
        }
    }
    return escaped;
}

std::string ReferralPopup::WebsiteUrl() { return CollectionUi::WebsiteAddress(); }

void ReferralPopup::OnClick_ConnectWallet() {
    // Ending the earlier routine first keeps a single wait running. An inactive popup then returns
    // before the held address or the buttons are touched.
    StopCoroutine(_connectRoutine);
    if (!IsActiveAndEnabled()) return;
    // CONNECT and CHANGE both ask the wallet: the address held is kept only until a new one comes
    // (or given back when none does), and no code is asked for meanwhile.
    if (!_userAddress.empty()) _previousAddress = _userAddress;
    // Emptying the address is what makes the routine wait, since its loops run while it is empty.
    // The check above keeps an already saved address from being overwritten with an empty one when
    // a connect starts again before an answer.
    _userAddress.clear();
    _isConnected = false;
    if (_obtainButton) _obtainButton->SetInteractable(false);
    _connectRoutine = StartCoroutine(ConnectWalletRoutine());
}

// The outer loop sends the request and the inner one waits up to ADDRESS_RETRY_SECONDS before the
// next, which gives about 60 requests within the 120 s limit. Both counters add unscaled time, so
// slowing or pausing game time does not stretch the wait.
engine::Routine ReferralPopup::ConnectWalletRoutine() {
    // The page is asked again every 2 s until it answers, as long as a wallet payment waits for
    // it; a phone's bridge never answers.
    double total = 0.0;
    while (_userAddress.empty() && total < WALLET_ANSWER_TIMEOUT_SECONDS) {
        if (_connectButton) _connectButton->SetInteractable(false);
        SetWalletText(WALLET_CONNECTING_TEXT, false);
        if (PlatformBridge* bridge = PlatformBridgeManager::Instance()) bridge->RequestUserAddress();
        double waited = 0.0;
        while (_userAddress.empty() && waited < ADDRESS_RETRY_SECONDS &&
               total < WALLET_ANSWER_TIMEOUT_SECONDS) {
            co_await engine::NextFrame{};
            waited += engine::Time::unscaledDeltaTime();
            total += engine::Time::unscaledDeltaTime();
        }
    }
    // The test is on the address, not on the elapsed time, so an answer that arrives in the very
    // frame the limit is passed still counts.
    if (_userAddress.empty()) {
        OnWalletDidNotAnswer();
        co_return;
    }
    _previousAddress.clear();
    if (TransactionPlatform* store = TransactionManager::Instance().get()) store->ResetTransactionState();
    OnAfterConnectWallet(_userAddress);
}

void ReferralPopup::OnWalletDidNotAnswer() {
    // Takes the saved address back and leaves the saved copy empty. With an address to return to,
    // the popup goes through the normal connected path again; without one it goes back to the
    // CONNECT state. The error is shown in both cases.
    _userAddress = std::exchange(_previousAddress, std::string());
    if (!_userAddress.empty()) {
        OnAfterConnectWallet(_userAddress);
    } else {
        SetWalletText(WALLET_MISSING_TEXT, false);
        if (_connectButtonTextField) _connectButtonTextField->SetText(BUTTON_CONNECT_TEXT);
        if (_connectButton) _connectButton->SetInteractable(true);
    }
    ScreenManager::ShowError(ERROR_WALLET_NO_ANSWER);
}

void ReferralPopup::OnAfterConnectWallet(const std::string& address) {
    // The toggle may have been switched on before the wallet answered, so it is read here;
    // ChangeLabelColor covers the opposite order.
    if (_obtainButton && _rewardsToggle && _rewardsToggle->isOn()) _obtainButton->SetInteractable(true);
    _isConnected = true;
    SetWalletText(FormatWalletAddress(address), true);
    if (_connectButtonTextField) _connectButtonTextField->SetText(BUTTON_CHANGE_TEXT);
    if (_connectButton) _connectButton->SetInteractable(true);
    // Ends a wait still in progress when the call comes from outside the routine. When the routine
    // itself made the call, its callers still have steps to run after this returns, such as the
    // error in OnWalletDidNotAnswer.
    StopCoroutine(_connectRoutine);
}

void ReferralPopup::ChangeLabelColor(bool on) {
    if (_toggleBackground) _toggleBackground->SetColor(on ? _toggleBackgroundColor : _defaultColor);
    // Switching the toggle off disables the button even with a wallet connected, and switching it
    // on is not enough without one.
    if (_obtainButton) _obtainButton->SetInteractable(on && _isConnected);
}

// The button is disabled for the length of the request so that a second press cannot send another.
// The outcome is handled in the two callbacks, and the awaited task only carries the request,
// bound to this popup's lifetime. An error enables the button again for another try.
engine::Task<void> ReferralPopup::OnClick_GenerateCode() {
    if (_obtainButton) _obtainButton->SetInteractable(false);
    engine::Ref<ReferralPopup> self(this);
    auto onSuccess = [self](const std::shared_ptr<ReferrerRequest>& reply) {
        if (!self || !reply) return;
        self->ShowPage(ReferralPageType::ShowReferralCode);
        // A reply without a code is stored as an empty string, which OnClick_CopyCode ignores.
        self->_referralCode = reply->ReferrerCode.value_or("");
        if (self->_referralCodeTextField) self->_referralCodeTextField->SetText(self->_referralCode);
    };
    auto onError = [self](const std::string& message) {
        if (self && self->_obtainButton) self->_obtainButton->SetInteractable(true);
        ScreenManager::ShowError(message);
    };
    engine::Task<void> request =
        engine::DropResult(APIManager::PatchReferralCode(_userAddress, onSuccess, onError));
    co_await request.BoundTo(Lifetime());
}

void ReferralPopup::OnClick_CopyCode() {
    if (_referralCode.empty()) return;
    if (PlatformBridge* bridge = PlatformBridgeManager::Instance()) bridge->CopyText(_referralCode);
}

void ReferralPopup::OnClick_Share() { ShowPage(ReferralPageType::ShareReferralCode); }

void ReferralPopup::OnClick_ShareOnSocialMedia(int target) {
    PlatformBridge* bridge = PlatformBridgeManager::Instance();
    if (!bridge) return;
    // The displayed text comes first and the stored code is the fallback when there is no text
    // field.
    const std::string code = _referralCodeTextField ? _referralCodeTextField->text() : _referralCode;
    const std::string text = SOCIAL_MEDIA_SHARE_TEXT_PREFIX + code + SOCIAL_MEDIA_SHARE_TEXT_SUFFIX;
    const std::string site = WebsiteUrl();
    const std::string t = EscapeDataString(text);
    const std::string u = EscapeDataString(site);
    switch (static_cast<ReferringSocialMedia>(target)) {
        case ReferringSocialMedia::X:
            bridge->ShareOnSocialMedia(std::string(X_SHARE_HOST) + "/intent/tweet?text=" + t + "&url=" + u);
            break;
        case ReferringSocialMedia::Facebook:
        // These two targets hand over the raw text and site, because no address is put together
        // here; the other services need the escaped forms in their query strings.
        case ReferringSocialMedia::Messenger:
            bridge->ShareUsingNavigator(SHARE_TITLE, text, site);
            break;
        case ReferringSocialMedia::Telegram:
            bridge->ShareOnSocialMedia(std::string(TELEGRAM_SHARE_HOST) + "/share/url?url=" + u +
                                       "&text=" + t);
            break;
        case ReferringSocialMedia::Whatsapp:
            // Text and site share one parameter here, so an already escaped space separates them.
            bridge->ShareOnSocialMedia(std::string(WHATSAPP_SHARE_HOST) + "/send?text=" + t + "%20" + u);
            break;
        default:
            bridge->ShareOnSocialMedia("");
            break;
    }
}

ReferralPopup& ReferralPopup::Build(engine::GameObject& root) {
    auto& popup = root.AddComponent<ReferralPopup>();
    engine::Ref<ReferralPopup> target(popup);
    auto& connect = engine::GameObject::Create("ConnectWalletSection", &root, true);
    popup._connectWalletSection = &connect;
    popup._walletText = &ScreenTemplates::AddText(connect, "WalletText");
    popup._connectButton =
        &ScreenTemplates::AddButton(connect, "ConnectButton", BUTTON_CONNECT_TEXT, [target] {
            if (target) target->OnClick_ConnectWallet();
        });
    // AddButton has to give the button a child named "Label"; its Text is what later changes
    // between CONNECT and CHANGE.
    popup._connectButtonTextField =
        popup._connectButton->gameObject().FindChild("Label")->GetComponent<engine::Text>();
    auto& toggleObject = engine::GameObject::Create("RewardsToggle", &connect, true);
    popup._rewardsToggle = &toggleObject.AddComponent<engine::Toggle>();
    popup._toggleBackground = &ScreenTemplates::AddImage(toggleObject, "Background");
    popup._rewardsToggle->onValueChanged.Subscribe([target](bool on) {
        if (target) target->ChangeLabelColor(on);
    });
    popup._obtainButton = &ScreenTemplates::AddButton(connect, "ObtainButton", "GET CODE", [target] {
        if (target) target->OnClick_GenerateCode();
    });

    auto& code = engine::GameObject::Create("ReferralCodeSection", &root, true);
    popup._referralCodeSection = &code;
    popup._referralCodeTextField = &ScreenTemplates::AddText(code, "ReferralCodeText");
    ScreenTemplates::AddButton(code, "CopyButton", "COPY", [target] {
        if (target) target->OnClick_CopyCode();
    });
    ScreenTemplates::AddButton(code, "ShareButton", "SHARE", [target] {
        if (target) target->OnClick_Share();
    });

    auto& share = engine::GameObject::Create("ShareCodeSection", &root, true);
    popup._shareCodeSection = &share;
    // The index is cast to ReferringSocialMedia on click, so the names must stay in the enum's
    // order: ShareTelegram is third and passes 2. Each lambda copies the index before it is
    // raised.
    int index = 0;
    for (const char* name : {"ShareX", "ShareFacebook", "ShareTelegram", "ShareMessenger", "ShareWhatsapp"}) {
        ScreenTemplates::AddButton(share, name, name, [target, index] {
            if (target) target->OnClick_ShareOnSocialMedia(index);
        });
        ++index;
    }
    return popup;
}

void ReferralPopup::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& popup = Build(root);
        engine::Ref<ReferralPopup> target(popup);
        // The close button is added here and not in Build, so a page that embeds these sections
        // does not get a second one.
        ScreenTemplates::AddButton(root, "CloseButton", "CLOSE", [target] {
            if (target) target->Close();
        });
        return root;
    });
}

}  // namespace vxc
