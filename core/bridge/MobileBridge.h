#pragma once
// MobileBridge: the bridge of the phone build, the one PlatformBridgeManager publishes.
//
// - Device description: the engine's SystemInfo (OS description, graphics vendor and device);
//   platform "Android"; never headless.
// - CopyText / PasteText: the system clipboard; PasteText raises OnClipboardPaste with its text
//   (the empty text when it is empty). ShareOnSocialMedia opens the address through the system.
// - RequestLoginWithTwitter: ignored while the web-view sign-in is busy (WebSignInHooks).
//   Otherwise starts the sign-in with the server (ServerCallHooks::InitTwitterLogin); a reply whose redirect
//   address is an https address is opened through the system (any other address is refused and logged), a
//   reply without one does nothing, and an error is logged and shown in the Error popup
//   (ScreenManager::ShowPopup) with its text.
// - RequestLoginWithTelegram: ignored while busy; otherwise hands TelegramSignInUrl() to
//   the web-view sign-in's LoadTelegramRedirectUrl (WebSignInHooks).
// - The web-wallet operations do nothing on a phone; no callback or event follows them.

#include <optional>
#include <string>
#include <string_view>

#include "core/bridge/PlatformBridge.h"

namespace vxc {

class MobileBridge : public PlatformBridge {
public:
    static constexpr char PLATFORM_NAME[] = "Android";
    static constexpr char TELEGRAM_AUTH_PATH[] = "/auth";
    static constexpr char HTTPS_SCHEME[] = "https://";
    static constexpr char LOG_TWITTER_ERROR[] = "[MobileBridge] RequestLoginWithTwitter: ";
    static constexpr char LOG_TWITTER_NOT_HTTPS[] =
        "[MobileBridge] RequestLoginWithTwitter: the redirect address is not an https address";
    static constexpr char LOG_TWITTER_UNAVAILABLE[] =
        "[MobileBridge] RequestLoginWithTwitter: the sign-in service is not set up";

    std::string GetUserAgent() override;
    std::string GetPlatform() override;
    bool IsHeadless() override;
    std::string GetGPUVendor() override;
    std::string GetGPURenderer() override;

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

    // "<sign-in service>/auth?bot_id=<bot>&origin=E&embed=0&request_access=write&redirect_uri=E",
    // E = "<web site>/telegram-callback" percent-encoded; none when the settings are unreadable.
    std::optional<std::string> TelegramSignInUrl();
    // Percent-encodes all but the unreserved characters (letters, digits, "-", ".", "_", "~").
    static std::string EscapeQueryValue(std::string_view text);

    // The redirect address of the last Twitter start reply (none when it had none).
    const std::optional<std::string>& TwitterInitResponse() const { return _twitterInitResponse; }

private:
    void OnTwitterInitReply(const std::optional<std::string>& redirect);
    static void ShowError(const std::string& message);

    std::optional<std::string> _twitterInitResponse;
};

}  // namespace vxc
