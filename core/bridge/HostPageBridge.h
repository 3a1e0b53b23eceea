#pragma once
// HostPageBridge: a web-build bridge that talks to a scripted hosting page, so that the store
// and sign-in code of the web build can be exercised. Each request the game makes is recorded
// as a HostPageRequest, in order; the script answers the way the page would, through the host
// callbacks of PlatformBridge (PaymentUserAddress, PaymentTransactionHash, PaymentError,
// SetAddressAndSign, SignMessageSuccess, SetRefreshToken) or with the Answer... helpers below,
// which call those same callbacks.
//
// - The device queries give the page's user agent, platform, headless flag and graphics texts,
//   as set (empty and false until set).
// - CopyText puts the text on the page's clipboard; PasteText raises OnClipboardPaste with it.
// - The sign-in starts are recorded; the page's own sign-in would follow.
// Nothing publishes this bridge: tests and the demo place and call it. Main thread only.

#include <string>
#include <vector>

#include "core/bridge/PlatformBridge.h"

namespace vxc {

struct HostPageRequest {
    // The bridge operation's name ("RequestUserAddress", "RequestMakePayment", ...).
    std::string operation;
    // Its text arguments in order (numbers written as text).
    std::vector<std::string> arguments;
    bool operator==(const HostPageRequest&) const = default;
};

class HostPageBridge : public PlatformBridge {
public:
    std::string GetUserAgent() override { return UserAgent; }
    std::string GetPlatform() override { return Platform; }
    bool IsHeadless() override { return Headless; }
    std::string GetGPUVendor() override { return GPUVendor; }
    std::string GetGPURenderer() override { return GPURenderer; }

    void RequestMakePayment(float amount, int multiplier, const std::string& txType,
                            const std::string& alienUid, const std::string& eggUid,
                            const std::string& shopUid) override;
    void SendOnRetrievedTransactionUid() override;
    void RequestLoginWithTwitter() override;
    void RequestLoginWithTelegram() override;
    void RequestUserAddress() override;
    void CopyText(const std::string& text) override;
    void PasteText() override;
    void ShareOnSocialMedia(const std::string& url) override;
    void ShareUsingNavigator(const std::string& title, const std::string& text,
                             const std::string& url) override;
    void GetWalletSignature(const std::string& userId) override;
    void GetCustomMessageSign(const std::string& message) override;

    // What the page reports about the browser.
    std::string UserAgent;
    std::string Platform;
    bool Headless = false;
    std::string GPUVendor;
    std::string GPURenderer;
    // The page's clipboard.
    std::string ClipboardText;

    const std::vector<HostPageRequest>& Requests() const { return _requests; }
    void ClearRequests() { _requests.clear(); }

    // The page's answers to a wallet payment: the address, then the transaction hash, or an error.
    void AnswerPayment(const std::string& userAddress, const std::string& txHash);
    void AnswerPaymentError(const std::string& userError) { PaymentError(userError); }
    // The page's answers one at a time: the wallet address (to RequestMakePayment or
    // RequestUserAddress), the transaction hash (to SendOnRetrievedTransactionUid), and a signing
    // result (to GetCustomMessageSign) in the page's form "address,signature".
    void AnswerUserAddress(const std::string& userAddress) { PaymentUserAddress(userAddress); }
    void AnswerTransactionHash(const std::string& txHash) { PaymentTransactionHash(txHash); }
    void AnswerSignature(const std::string& userAddress, const std::string& signature) {
        SignMessageSuccess(userAddress + "," + signature);
    }
    // How many requests of that operation the game made so far.
    int RequestCount(const std::string& operation) const;

private:
    void Record(std::string operation, std::vector<std::string> arguments = {});

    std::vector<HostPageRequest> _requests;
};

}  // namespace vxc
