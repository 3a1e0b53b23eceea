#pragma once
// UserRewardPopup: a pending reward in the game's token. The player claims it with a wallet
// signature of the account id (the page answers "address,signature"; anything but exactly two
// parts leaves both empty, and the claim then sends nothing) or declines it. Claiming and
// declining turn their buttons off while the request runs; a success clears the reward in the
// account record, a failure shows its message and makes the buttons work again.
//
// Template "UserRewardPopup": root with "InitPage" ("GlimbReward", "TryClaimButton",
// "TrySkipButton"), "WalletNotConnectedPage" ("ConnectWalletButton"), "ConfirmSkipPage"
// ("SkipButton"), "ConnectWalletPage" (the wallet state of an embedded referral popup, with
// "SignButton", "ClaimButton" and "ReconnectButton"), "SuccessfulClaimPage" and "CloseButton".

#include <optional>
#include <string>

#include "collection/referral/ReferralPopup.h"
#include "core/bridge/PlatformBridge.h"
#include "core/screens/Popup.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace vxc {

class UserRewardPopup : public Popup {
public:
    static constexpr char TEMPLATE_NAME[] = "UserRewardPopup";
    static constexpr char GLIMB_REWARDS_SUFFIX[] = " $GLIMB";

    void Init(int amount);
    void TryClaimReward();
    void TrySkip();
    void TryConnectWallet();
    void ConnectWallet();
    engine::Task<void> Claim();
    engine::Task<void> Skip();

    const std::string& WalletAddress() const { return _walletAddress; }
    const std::string& Signature() const { return _signature; }

    static void RegisterTemplate();

protected:
    void OnDestroy() override;

private:
    void OnSignature(const std::string& result);
    void StopListening();
    static void ClearAvailableReward();

    engine::Ref<engine::GameObject> _initPage;
    engine::Ref<engine::Text> _glimbReward;
    engine::Ref<engine::GameObject> _walletNotConnectedPage;
    engine::Ref<engine::GameObject> _confirmSkipPage;
    engine::Ref<engine::Button> _skipButton;
    engine::Ref<engine::Button> _connectWalletButton;
    engine::Ref<ReferralPopup> _connectWalletPage;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _claimButton;
    engine::Ref<engine::Button> _reconnectButton;
    engine::Ref<engine::GameObject> _successfulClaimPage;
    std::string _walletAddress;
    std::string _signature;
    engine::Ref<PlatformBridge> _signingBridge;
    std::optional<engine::SubscriptionId> _signatureSubscription;
};

}  // namespace vxc
