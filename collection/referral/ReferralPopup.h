#pragma once
// ReferralPopup: the player's referral code for a crypto wallet. Connect (and Change) asks the
// hosting page for the wallet address, again every 2 s of real time until one arrives, for
// WALLET_ANSWER_TIMEOUT_SECONDS at most: then the wait ends with ERROR_WALLET_NO_ANSWER and the
// address held before, if any, is kept (a phone's bridge never answers). With the address and the
// terms toggle on, the code is asked from the server, shown, copied and shared with the fixed
// invitation text. Every address the page reports while the popup exists is kept.
//
// Share addresses are secure web addresses whose text and site address are percent-escaped as
// URI data, so the server's code cannot change what the address does.
//
// Template "ReferralPopup": root with "ConnectWalletSection" ("WalletText", "ConnectButton",
// "RewardsToggle" with "Background"), "ReferralCodeSection" ("ObtainButton", "ReferralCodeText",
// "CopyButton", "ShareButton"), "ShareCodeSection" ("ShareX", "ShareFacebook", "ShareTelegram",
// "ShareMessenger", "ShareWhatsapp") and "CloseButton".

#include <string>

#include "core/screens/Popup.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace vxc {

enum class ReferralPageType : int { ConnectWallet = 0, ShowReferralCode = 1, ShareReferralCode = 2 };
enum class ReferringSocialMedia : int { X = 0, Facebook = 1, Telegram = 2, Messenger = 3, Whatsapp = 4 };

class ReferralPopup : public Popup {
public:
    static constexpr char TEMPLATE_NAME[] = "ReferralPopup";
    static constexpr char WALLET_MISSING_TEXT[] = "MISSING";
    static constexpr char WALLET_CONNECTING_TEXT[] = "CONNECTING...";
    static constexpr char BUTTON_CONNECT_TEXT[] = "CONNECT";
    static constexpr char BUTTON_CHANGE_TEXT[] = "CHANGE";
    static constexpr char SOCIAL_MEDIA_SHARE_TEXT_PREFIX[] =
        "\U0001F30C Join the Galactic Battle! \U0001F680\r\nGet a FREE alien egg as a welcome gift! "
        "\U0001F95A\u2728 "
        "Tap the link below and enter code ";
    static constexpr char SOCIAL_MEDIA_SHARE_TEXT_SUFFIX[] =
        " to claim your egg and start your adventure now!";
    static constexpr char SHARE_TITLE[] = "VORNIX-PREVANE";
    // The share services' hosts (settings of this build).
    static constexpr char X_SHARE_HOST[] = "https://x.com";
    static constexpr char TELEGRAM_SHARE_HOST[] = "https://t.me";
    static constexpr char WHATSAPP_SHARE_HOST[] = "https://wa.me";
    static constexpr double ADDRESS_RETRY_SECONDS = 2.0;
    // The wallet waits end as the web wallet's payments do.
    static constexpr double WALLET_ANSWER_TIMEOUT_SECONDS = 120.0;
    static constexpr char ERROR_WALLET_NO_ANSWER[] = "The wallet did not answer in time. Please try again.";
    static constexpr engine::Color DEFAULT_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr engine::Color MISSING_COLOR{1.0f, 0.25f, 0.25f, 1.0f};
    static constexpr engine::Color TOGGLE_ON_COLOR{0.49f, 0.15f, 0.70f, 1.0f};

    void OnClick_ConnectWallet();
    void ChangeLabelColor(bool on);
    engine::Task<void> OnClick_GenerateCode();
    void OnClick_CopyCode();
    void OnClick_Share();
    void OnClick_ShareOnSocialMedia(int target);
    void OnAfterConnectWallet(const std::string& address);

    static std::string FormatWalletAddress(const std::string& address);
    // Percent-escapes everything but the unreserved characters A-Z a-z 0-9 - . _ ~.
    static std::string EscapeDataString(const std::string& text);
    // The site address shared with the code: the game's web site.
    static std::string WebsiteUrl();

    bool IsConnected() const { return _isConnected; }
    const std::string& UserAddress() const { return _userAddress; }

    static void RegisterTemplate();
    static ReferralPopup& Build(engine::GameObject& root);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine ConnectWalletRoutine();
    void OnWalletDidNotAnswer();
    void SetWalletText(const std::string& text, bool connected);
    void ShowPage(ReferralPageType page);

    engine::Ref<engine::Button> _obtainButton;
    engine::Ref<engine::Button> _connectButton;
    engine::Ref<engine::Text> _connectButtonTextField;
    engine::Ref<engine::Text> _referralCodeTextField;
    engine::Ref<engine::Text> _walletText;
    engine::Ref<engine::Toggle> _rewardsToggle;
    engine::Ref<engine::Image> _toggleBackground;
    engine::Color _toggleBackgroundColor = TOGGLE_ON_COLOR;
    engine::Color _missingColor = MISSING_COLOR;
    engine::Color _defaultColor = DEFAULT_COLOR;
    engine::Ref<engine::GameObject> _connectWalletSection;
    engine::Ref<engine::GameObject> _referralCodeSection;
    engine::Ref<engine::GameObject> _shareCodeSection;
    std::string _userAddress;
    // The address connected before a CHANGE, given back when the wallet does not answer.
    std::string _previousAddress;
    std::string _referralCode;
    bool _isConnected = false;
    engine::RoutineHandle _connectRoutine;
    engine::Subscription _addressReceived;
};

}  // namespace vxc
