/*
 * Builds the signed device-metadata token and passes the host callbacks on as events.
 * CollectMetadata formats the text from the queries that a derived bridge answers; EncodeMetadata
 * then gets the key through Settings and joins header, body and signature. The one piece of state
 * is the shared settings object, filled on first need unless SetSettings supplied it earlier. The
 * callbacks store nothing and hand their text on unchanged.
 */
#include "core/bridge/PlatformBridge.h"

#include <fmt/format.h>

#include <exception>
#include <nlohmann/json.hpp>

#include "core/assets/Assets.h"
#include "core/state/AuthEvents.h"
#include "core/state/TransactionEvents.h"
#include "engine/Log.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Hmac.h"

namespace vxc {

std::optional<std::string> PlatformBridge::CollectMetadata() {
    const std::string metadata =
        fmt::format(METADATA_FORMAT, GetUserAgent(), GetPlatform(), IsHeadless() ? "True" : "False",
                    GetGPUVendor(), GetGPURenderer());
    return EncodeMetadata(metadata);
}

std::optional<std::string> PlatformBridge::EncodeMetadata(const std::string& metadata) {
    const VXCSettings* settings = Settings();
    // Settings has already logged the reason, so this exit stays silent.
    if (settings == nullptr) return std::nullopt;
    const std::string& key = settings->DeviceTokenSigningKey();
    if (key.empty()) {
        engine::Debug::LogError(LOG_NO_KEY);
        return std::nullopt;
    }
    try {
        nlohmann::ordered_json payload;
        payload["metadata"] = metadata;
        // Strict: a text that is not UTF-8 throws and gives no token.
        const std::string payloadText = payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
        // The string_view ends at the array's terminating zero, so that byte is not encoded.
        const std::string header = Base64UrlEncode(std::string_view(JWT_HEADER));
        const std::string body = Base64UrlEncode(std::string_view(payloadText));
        // The signature covers the very strings that are sent, so the token and its signing input
        // cannot differ.
        return header + "." + body + "." + CreateSignature(header, body, key);
    } catch (const std::exception& error) {
        engine::Debug::LogError(std::string(LOG_ENCODE_FAILED) + error.what());
        return std::nullopt;
    }
}

std::string PlatformBridge::CreateSignature(std::string_view headerBase64, std::string_view payloadBase64,
                                            std::string_view secretKey) {
    std::string signingInput;
    // The 1 is room for the dot.
    signingInput.reserve(headerBase64.size() + 1 + payloadBase64.size());
    signingInput.append(headerBase64).append(".").append(payloadBase64);
    const auto digest = platform::crypto::HmacSha256(platform::crypto::AsBytes(secretKey),
                                                     platform::crypto::AsBytes(signingInput));
    // The digest is encoded as its 32 raw bytes, not as hex text, which gives 43 characters
    // without padding.
    return Base64UrlEncode(platform::crypto::ByteView(digest));
}

std::string PlatformBridge::Base64UrlEncode(std::string_view text) {
    return platform::crypto::Base64UrlEncode(text);
}

std::string PlatformBridge::Base64UrlEncode(platform::crypto::ByteView bytes) {
    return platform::crypto::Base64UrlEncode(bytes);
}

void PlatformBridge::PaymentError(const std::string& userError) {
    TransactionEvents::OnReceivedTransactionErrorInvoke(userError);
}

void PlatformBridge::PaymentUserAddress(const std::string& userAddress) {
    TransactionEvents::OnReceivedUserAddressInvoke(userAddress);
}

void PlatformBridge::PaymentTransactionHash(const std::string& txHash) {
    TransactionEvents::OnReceivedTransactionHashInvoke(txHash);
}

void PlatformBridge::SetRefreshToken(const std::string& refreshToken) {
    AuthEvents::OnReceivedRefreshTokenInvoke(refreshToken);
}

// Raises the same event as SignMessageSuccess, so a subscriber cannot tell the two apart.
void PlatformBridge::SetAddressAndSign(const std::string& result) { OnSignatureSuccess.Invoke(result); }

void PlatformBridge::SignMessageSuccess(const std::string& result) { OnSignatureSuccess.Invoke(result); }

void PlatformBridge::OnSignMessageError(const std::string& message) { OnSignatureError.Invoke(message); }

void PlatformBridge::OnClipboardPasteInvoke(const std::string& pastedText) {
    OnClipboardPaste.Invoke(pastedText);
}

const VXCSettings* PlatformBridge::Settings() {
    // A failed load leaves _settings empty, so the next call reads the asset and logs again.
    // Setting null settings likewise brings back the read from the asset.
    if (!_settings) {
        try {
            _settings = std::make_shared<const VXCSettings>(VXCSettings::Load());
        } catch (const std::exception& error) {
            engine::Debug::LogError(std::string(LOG_NO_SETTINGS) + error.what());
            return nullptr;
        }
    }
    // The pointer is borrowed: _settings keeps the object alive, and a later SetSettings may
    // release it.
    return _settings.get();
}

}  // namespace vxc
