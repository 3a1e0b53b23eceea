/*
 * Maps bridge requests onto the phone's system services and starts the two social sign-ins. Both
 * sign-ins first check that the web view is not busy, then part ways: Twitter asks the server for
 * a redirect address and opens it when the reply arrives, while Telegram builds its address
 * locally and hands it to the web view. The server and web-view steps go through hooks that may be
 * unset, so each is tested before it is called.
 */
#include "core/bridge/MobileBridge.h"

#include <algorithm>
#include <cctype>

#include "core/bridge/WebSignInHooks.h"
#include "core/common/GlobalConstants.h"
#include "core/common/ServerCallHooks.h"
#include "core/screens/ScreenManager.h"
#include "engine/Application.h"
#include "engine/Clipboard.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/SystemInfo.h"

namespace vxc {
namespace {

// An unset hook counts as not busy, so sign-in can go ahead without a web view installed.
bool IsBusy() { return WebSignInHooks::IsBusy && WebSignInHooks::IsBusy(); }

bool IsHttpsAddress(const std::string& url) {
    constexpr std::string_view scheme = MobileBridge::HTTPS_SCHEME;
    if (url.size() <= scheme.size()) return false;
    return std::equal(scheme.begin(), scheme.end(), url.begin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

}  // namespace

std::string MobileBridge::GetUserAgent() { return engine::SystemInfo::operatingSystem(); }
std::string MobileBridge::GetPlatform() { return PLATFORM_NAME; }
bool MobileBridge::IsHeadless() { return false; }
std::string MobileBridge::GetGPUVendor() { return engine::SystemInfo::graphicsDeviceVendor(); }
std::string MobileBridge::GetGPURenderer() { return engine::SystemInfo::graphicsDeviceName(); }

void MobileBridge::RequestMakePayment(float, int, const std::string&, const std::string&, const std::string&,
                                      const std::string&) {}
void MobileBridge::SendOnRetrievedTransactionUid() {}
void MobileBridge::RequestUserAddress() {}
void MobileBridge::ShareUsingNavigator(const std::string&, const std::string&, const std::string&) {}
void MobileBridge::GetWalletSignature(const std::string&) {}
void MobileBridge::GetCustomMessageSign(const std::string&) {}

void MobileBridge::CopyText(const std::string& text) { engine::Clipboard::SetText(text); }

void MobileBridge::PasteText() { OnClipboardPasteInvoke(engine::Clipboard::GetText()); }

void MobileBridge::ShareOnSocialMedia(const std::string& url) { engine::Application::OpenURL(url); }

void MobileBridge::RequestLoginWithTwitter() {
    if (IsBusy()) return;
    if (!ServerCallHooks::InitTwitterLogin) {
        engine::Debug::LogWarning(LOG_TWITTER_UNAVAILABLE);
        return;
    }
    // The reply may come after this bridge is gone.
    engine::Ref<MobileBridge> self(*this);
    ServerCallHooks::InitTwitterLogin(
        [self](const std::optional<std::string>& redirect) {
            if (MobileBridge* bridge = self.Get()) bridge->OnTwitterInitReply(redirect);
        },
        [self](const std::string& error) {
            // ShowError is static and needs no bridge; the test is there to drop errors that
            // arrive after the bridge is gone.
            if (self) ShowError(error);
        });
}

void MobileBridge::OnTwitterInitReply(const std::optional<std::string>& redirect) {
    // Stored before the checks, so TwitterInitResponse() also reports a reply that is empty or
    // refused below.
    _twitterInitResponse = redirect;
    if (!redirect || redirect->empty()) return;
    // The address comes from the network: only a secure page goes to the system browser.
    if (!IsHttpsAddress(*redirect)) {
        engine::Debug::LogWarning(LOG_TWITTER_NOT_HTTPS);
        return;
    }
    engine::Application::OpenURL(*redirect);
}

void MobileBridge::ShowError(const std::string& message) {
    engine::Debug::LogWarning(std::string(LOG_TWITTER_ERROR) + message);
    ScreenManager::ShowError(message);
}

void MobileBridge::RequestLoginWithTelegram() {
    if (IsBusy()) return;
    const std::optional<std::string> url = TelegramSignInUrl();
    if (!url) return;
    // With no hook set, the request ends here without a message.
    if (WebSignInHooks::LoadTelegramRedirectUrl) WebSignInHooks::LoadTelegramRedirectUrl(*url);
}

std::optional<std::string> MobileBridge::TelegramSignInUrl() {
    const VXCSettings* settings = Settings();
    if (settings == nullptr) return std::nullopt;
    // Escaped once as a whole and used for both origin and redirect_uri, so the two values stay
    // identical. Its own separators are encoded too: ":" becomes "%3A" and "/" becomes "%2F".
    const std::string redirect =
        EscapeQueryValue(settings->GameWebsiteUrl() + "/" + GlobalConstants::AuthSettings::TELEGRAM_CALLBACK);
    return settings->TelegramAuthServiceUrl() + TELEGRAM_AUTH_PATH +
           "?bot_id=" + EscapeQueryValue(settings->TelegramBotName()) + "&origin=" + redirect +
           "&embed=0&request_access=write&redirect_uri=" + redirect;
}

std::string MobileBridge::EscapeQueryValue(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string escaped;
    // Three characters per byte is the worst case, so the string does not need to grow in the
    // loop.
    escaped.reserve(text.size() * 3);
    for (const char c : text) {
        // Made unsigned so that bytes of 0x80 and above are valid for isalnum and give a table
        // index from 0 to 15 after the shift. Byte 0xC3 splits into 12 and 3 and is written as
        // "%C3"; a multi-byte UTF-8 character is therefore encoded byte by byte.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
            escaped += c;
        } else {
            escaped += '%';
            escaped += HEX[byte >> 4];
            escaped += HEX[byte & 0x0F];
        }
    }
    return escaped;
}

}  // namespace vxc
