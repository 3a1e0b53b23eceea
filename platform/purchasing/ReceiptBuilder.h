#pragma once
// ReceiptBuilder: the receipts that the two app stores hand over, in the framework's envelope
// {"Store","TransactionID","Payload"}, signed as the development game server checks them.
//
// The signed token, for both stores: "<base64url(payload)>.<hex HMAC-SHA256 of the payload
// text>" over the payload {"productId","orderId"}, with the signing key of the settings.
// - Google Play: Payload is the JSON text {"json","signature","skuDetails"}; "json" is the
//   purchase data {"orderId","packageName","productId","purchaseTime","purchaseState",
//   "purchaseToken","quantity","acknowledged"} as text, whose purchaseToken is the signed token;
//   "signature" is the Base64 HMAC of "json". The framework's transaction id is the order id.
// - App Store: Payload is the receipt data, the signed token itself; the framework's transaction
//   id is the store's transaction id, which the envelope's TransactionID repeats.
//
// Defects make the malformed or refused receipts that a client must survive.

#include <cstdint>
#include <string>

namespace vxc::platform::purchasing {

enum class StoreKind { GooglePlay, AppStore };

enum class ReceiptDefect {
    None,
    EnvelopeNotJson,      // the envelope is not JSON
    NoPayload,            // the envelope lacks "Payload"
    PayloadNotJson,       // Google Play: "Payload" is not JSON
    PurchaseDataNotJson,  // Google Play: "json" is not JSON
    NoPurchaseToken,      // Google Play: the purchase data lacks "purchaseToken"
    EmptyReceiptData,     // App Store: "Payload" is empty
    ForgedSignature,      // signed with another key: the server refuses it
    OtherProductId,       // Google Play: the purchase data names another product (the token is right)
    OtherEnvelopeId,      // App Store: the envelope's TransactionID differs from the framework's
};

struct BuiltReceipt {
    std::string Envelope;
    // The framework's transaction id of the purchase.
    std::string TransactionId;
};

class ReceiptBuilder {
public:
    static constexpr char GOOGLE_PLAY_STORE_NAME[] = "GooglePlay";
    static constexpr char APP_STORE_NAME[] = "AppleAppStore";
    static constexpr char PACKAGE_NAME[] = "com.vxc.game";

    // Throws std::invalid_argument for an empty key: a store never issues unsigned receipts.
    explicit ReceiptBuilder(std::string signingKey);

    std::string SignedToken(const std::string& productId, const std::string& orderId) const;

    BuiltReceipt GooglePlay(const std::string& productId, const std::string& orderId,
                            std::int64_t purchaseTimeMs, ReceiptDefect defect = ReceiptDefect::None) const;
    BuiltReceipt AppStore(const std::string& productId, const std::string& transactionId,
                          ReceiptDefect defect = ReceiptDefect::None) const;
    BuiltReceipt Build(StoreKind kind, const std::string& productId, const std::string& orderId,
                       std::int64_t purchaseTimeMs, ReceiptDefect defect = ReceiptDefect::None) const;

    // A fresh id that no earlier purchase had, on this device or another ("GPA.<hex>" style for
    // Google Play, digits for the App Store).
    static std::string NewOrderId(StoreKind kind);

private:
    static std::string Sign(const std::string& key, const std::string& productId, const std::string& orderId);
    std::string _signingKey;
};

}  // namespace vxc::platform::purchasing
