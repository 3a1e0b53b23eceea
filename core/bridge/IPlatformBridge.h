#pragma once
// IPlatformBridge: what the game asks of the world outside the engine (operating system,
// sign-in pages, a web build's hosting page), in slot order. See PlatformBridge.h.

#include <optional>
#include <string>

namespace vxc {

class IPlatformBridge {
public:
    virtual ~IPlatformBridge() = default;

    // The signed device-metadata token, or none when it cannot be built.
    virtual std::optional<std::string> CollectMetadata() = 0;
    virtual std::string GetUserAgent() = 0;
    virtual std::string GetPlatform() = 0;
    virtual bool IsHeadless() = 0;
    virtual std::string GetGPUVendor() = 0;
    virtual std::string GetGPURenderer() = 0;
    virtual void RequestMakePayment(float amount, int multiplier, const std::string& txType,
                                    const std::string& alienUid, const std::string& eggUid,
                                    const std::string& shopUid) = 0;
    virtual void SendOnRetrievedTransactionUid() = 0;
    virtual void RequestLoginWithTwitter() = 0;
    virtual void RequestLoginWithTelegram() = 0;
    virtual void RequestUserAddress() = 0;
    virtual void CopyText(const std::string& text) = 0;
    virtual void PasteText() = 0;
    virtual void ShareOnSocialMedia(const std::string& url) = 0;
    virtual void ShareUsingNavigator(const std::string& title, const std::string& text,
                                     const std::string& url) = 0;
    virtual void GetWalletSignature(const std::string& userId) = 0;
};

}  // namespace vxc
