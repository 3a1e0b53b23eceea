#pragma once
// WebGLBridge: the bridge of a browser build as this client ships it: every operation does
// nothing; the text queries give "" and IsHeadless false, so its token's metadata text is
// "||False||". The host callbacks of PlatformBridge work as on every bridge.

#include <string>

#include "core/bridge/PlatformBridge.h"

namespace vxc {

class WebGLBridge : public PlatformBridge {
public:
    std::string GetUserAgent() override { return {}; }
    std::string GetPlatform() override { return {}; }
    bool IsHeadless() override { return false; }
    std::string GetGPUVendor() override { return {}; }
    std::string GetGPURenderer() override { return {}; }

    void RequestMakePayment(float, int, const std::string&, const std::string&, const std::string&,
                            const std::string&) override {}
    void SendOnRetrievedTransactionUid() override {}
    void RequestLoginWithTwitter() override {}
    void RequestLoginWithTelegram() override {}
    void RequestUserAddress() override {}
    void CopyText(const std::string&) override {}
    void PasteText() override {}
    void ShareOnSocialMedia(const std::string&) override {}
    void ShareUsingNavigator(const std::string&, const std::string&, const std::string&) override {}
    void GetWalletSignature(const std::string&) override {}
    void GetCustomMessageSign(const std::string&) override {}
};

}  // namespace vxc
