/*
 * Builds the JSON envelope that a purchase carries, signed with HMAC-SHA256. Build picks the
 * store's format, and both formats hold a token from Sign that ties the product id to the order
 * id. A ReceiptDefect spoils one chosen part, while the transaction id returned beside the
 * envelope stays the true one. A defect that the chosen format does not handle has no effect.
 */
#include "platform/purchasing/ReceiptBuilder.h"

#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>

#include "platform/crypto/Base64.h"
#include "platform/crypto/Hex.h"
#include "platform/crypto/Hmac.h"

namespace vxc::platform::purchasing {

namespace {
using Json = nlohmann::ordered_json;

constexpr char FORGED_KEY[] = "not-the-store-key";

// alphabetSize must be at least 1, as the range ends at alphabetSize - 1. Callers pass 10 for the
// ten digits, which leaves out the string's closing null.
std::string RandomDigits(std::size_t count, const char* alphabet, std::size_t alphabetSize) {
    static std::random_device device;
    static std::mt19937_64 generator(device());
    std::uniform_int_distribution<std::size_t> pick(0, alphabetSize - 1);
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += alphabet[pick(generator)];
    return text;
}
}  // namespace

ReceiptBuilder::ReceiptBuilder(std::string signingKey) : _signingKey(std::move(signingKey)) {
    if (_signingKey.empty())
        throw std::invalid_argument("ReceiptBuilder: the receipt signing key is not set");
}

// The token is the payload in URL-safe Base64, a dot, then the mac in hex. The mac covers the JSON
// text before encoding, so a check must decode first. The ordered JSON type keeps productId ahead
// of orderId, which makes the signed text the same for the same ids.
std::string ReceiptBuilder::Sign(const std::string& key, const std::string& productId,
                                 const std::string& orderId) {
    const std::string payload = Json{{"productId", productId}, {"orderId", orderId}}.dump();
    const auto mac = crypto::HmacSha256(crypto::AsBytes(key), crypto::AsBytes(payload));
    return crypto::Base64UrlEncode(payload) + "." + crypto::ToHex(crypto::ByteView(mac.data(), mac.size()));
}

std::string ReceiptBuilder::SignedToken(const std::string& productId, const std::string& orderId) const {
    return Sign(_signingKey, productId, orderId);
}

BuiltReceipt ReceiptBuilder::GooglePlay(const std::string& productId, const std::string& orderId,
                                        std::int64_t purchaseTimeMs, ReceiptDefect defect) const {
    const std::string token = defect == ReceiptDefect::ForgedSignature ? Sign(FORGED_KEY, productId, orderId)
                                                                       : SignedToken(productId, orderId);
    // OtherProductId changes the id here only; the token and skuDetails keep the real one.
    Json data{{"orderId", orderId},
              {"packageName", PACKAGE_NAME},
              {"productId", defect == ReceiptDefect::OtherProductId ? "currency_pack_other" : productId},
              {"purchaseTime", purchaseTimeMs},
              {"purchaseState", 0},
              {"purchaseToken", token},
              {"quantity", 1},
              {"acknowledged", false}};
    if (defect == ReceiptDefect::NoPurchaseToken) data.erase("purchaseToken");
    std::string dataText = defect == ReceiptDefect::PurchaseDataNotJson ? "{\"orderId\": " : data.dump();

    // Computed after the defects are applied, so this signature fits dataText even when that text
    // is cut short or its token is forged.
    const auto mac = crypto::HmacSha256(crypto::AsBytes(_signingKey), crypto::AsBytes(dataText));
    const Json skuDetails{{"productId", productId},   {"type", "inapp"},          {"title", productId},
                          {"name", productId},        {"description", ""},        {"price", ""},
                          {"price_amount_micros", 0}, {"price_currency_code", ""}};
    // The purchase data is JSON text inside JSON text: a reader parses the envelope, then Payload,
    // then "json".
    const Json payload{{"json", dataText},
                       {"signature", crypto::Base64Encode(crypto::ByteView(mac.data(), mac.size()))},
                       {"skuDetails", skuDetails.dump()}};

    Json envelope{{"Store", GOOGLE_PLAY_STORE_NAME}, {"TransactionID", orderId}};
    if (defect == ReceiptDefect::PayloadNotJson) {
        envelope["Payload"] = "not a receipt";
    } else if (defect != ReceiptDefect::NoPayload) {
        envelope["Payload"] = payload.dump();
    }
    BuiltReceipt built{envelope.dump(), orderId};
    if (defect == ReceiptDefect::EnvelopeNotJson) built.Envelope = "receipt:" + orderId;
    return built;
}

// Here Payload is the bare token, with no JSON around it. EmptyReceiptData keeps the key with an
// empty string, while NoPayload leaves the key out. OtherEnvelopeId puts a "1" in front of the id
// in the envelope only, so it differs from the id in the token.
BuiltReceipt ReceiptBuilder::AppStore(const std::string& productId, const std::string& transactionId,
                                      ReceiptDefect defect) const {
    std::string receiptData = defect == ReceiptDefect::ForgedSignature
                                  ? Sign(FORGED_KEY, productId, transactionId)
                                  : SignedToken(productId, transactionId);
    if (defect == ReceiptDefect::EmptyReceiptData) receiptData.clear();
    Json envelope{
        {"Store", APP_STORE_NAME},
        {"TransactionID", defect == ReceiptDefect::OtherEnvelopeId ? "1" + transactionId : transactionId}};
    if (defect != ReceiptDefect::NoPayload) envelope["Payload"] = receiptData;
    BuiltReceipt built{envelope.dump(), transactionId};
    if (defect == ReceiptDefect::EnvelopeNotJson) built.Envelope = "receipt:" + transactionId;
    return built;
}

BuiltReceipt ReceiptBuilder::Build(StoreKind kind, const std::string& productId, const std::string& orderId,
                                   std::int64_t purchaseTimeMs, ReceiptDefect defect) const {
    return kind == StoreKind::GooglePlay ? GooglePlay(productId, orderId, purchaseTimeMs, defect)
                                         : AppStore(productId, orderId, defect);
}

// App Store ids are 16 digits starting with 2; Google Play ids look like
// "GPA.1234-5678-9012-34567". They are random and not compared with earlier ones.
std::string ReceiptBuilder::NewOrderId(StoreKind kind) {
    constexpr char DIGITS[] = "0123456789";
    if (kind == StoreKind::AppStore) return "2" + RandomDigits(15, DIGITS, 10);
    return "GPA." + RandomDigits(4, DIGITS, 10) + "-" + RandomDigits(4, DIGITS, 10) + "-" +
           RandomDigits(4, DIGITS, 10) + "-" + RandomDigits(5, DIGITS, 10);
}

}  // namespace vxc::platform::purchasing
