#pragma once
// PlatformBridge: base of the bridge components (MobileBridge, WebGLBridge, HostPageBridge).
// Game code reaches the platform only through PlatformBridgeManager::Instance().
//
// Device-metadata token (CollectMetadata): the metadata text
//   "<user agent>|<platform>|<True or False headless>|<GPU vendor>|<GPU renderer>"
// is signed as a compact JSON web signature H.P.S: H = Base64url of {"alg":"HS256","typ":"JWT"},
// P = Base64url of {"metadata":"<text as a JSON string>"} (no other claim), both over their
// UTF-8 bytes, S = Base64url of HMAC-SHA256 keyed with the signing key's UTF-8 bytes over
// "H.P"; Base64url without "=" padding. Any failure (no readable settings, an empty key, a text
// that is not UTF-8) yields no token and logs the reason; the key itself is never logged.
//
// Settings (signing key, Telegram and web-site addresses): designer-set through SetSettings,
// else read once from the settings asset at first use.
//
// Host callbacks are what a web build's hosting page calls by name; they raise the payment and
// sign-in hubs (TransactionEvents, AuthEvents) or the bridge's own events. Raising an event
// with no subscriber does nothing. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/assets/VXCSettings.h"
#include "core/bridge/IPlatformBridge.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "platform/crypto/Bytes.h"

namespace vxc {

class PlatformBridge : public engine::Component, public IPlatformBridge {
public:
    static constexpr char JWT_HEADER[] = R"({"alg":"HS256","typ":"JWT"})";
    static constexpr char METADATA_FORMAT[] = "{0}|{1}|{2}|{3}|{4}";
    static constexpr char LOG_NO_SETTINGS[] =
        "[PlatformBridge] Settings: the settings asset could not be read: ";
    static constexpr char LOG_NO_KEY[] = "[PlatformBridge] CollectMetadata: signing key is not configured";
    static constexpr char LOG_ENCODE_FAILED[] = "[PlatformBridge] EncodeMetadata: ";

    // Raised with the pasted text, with a signing result, and with the page's message when the
    // wallet did not sign.
    engine::Event<const std::string&> OnClipboardPaste;
    engine::Event<const std::string&> OnSignatureSuccess;
    engine::Event<const std::string&> OnSignatureError;

    std::optional<std::string> CollectMetadata() override;

    virtual void GetCustomMessageSign(const std::string& message) = 0;

    // The token for a metadata text, or none (see the top of this file).
    std::optional<std::string> EncodeMetadata(const std::string& metadata);
    // Base64url of HMAC-SHA256(UTF-8 of secretKey, headerBase64 + "." + payloadBase64).
    static std::string CreateSignature(std::string_view headerBase64, std::string_view payloadBase64,
                                       std::string_view secretKey);
    static std::string Base64UrlEncode(std::string_view text);
    static std::string Base64UrlEncode(platform::crypto::ByteView bytes);

    // Host callbacks.
    void PaymentError(const std::string& userError);
    void PaymentUserAddress(const std::string& userAddress);
    void PaymentTransactionHash(const std::string& txHash);
    void SetRefreshToken(const std::string& refreshToken);
    void SetAddressAndSign(const std::string& result);
    void SignMessageSuccess(const std::string& result);
    void OnSignMessageError(const std::string& message);
    void OnClipboardPasteInvoke(const std::string& pastedText);

    void SetSettings(std::shared_ptr<const VXCSettings> settings) { _settings = std::move(settings); }

protected:
    // The settings, read from the asset when none were set; null (logged) when unreadable.
    const VXCSettings* Settings();

private:
    std::shared_ptr<const VXCSettings> _settings;
};

}  // namespace vxc
