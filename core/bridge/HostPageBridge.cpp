/*
 * Stands in for a hosting page by logging requests and leaving the replies to the caller. Every
 * request goes through Record, which appends to one list that RequestCount searches by name.
 * PasteText is the one request that raises its event at once; the others wait for an Answer helper
 * or a direct callback.
 */
#include "core/bridge/HostPageBridge.h"

#include <fmt/format.h>

namespace vxc {

void HostPageBridge::Record(std::string operation, std::vector<std::string> arguments) {
    _requests.push_back({std::move(operation), std::move(arguments)});
}

void HostPageBridge::RequestMakePayment(float amount, int multiplier, const std::string& txType,
                                        const std::string& alienUid, const std::string& eggUid,
                                        const std::string& shopUid) {
    // The amount is formatted with fmt for its shortest exact text: 0.1f gives "0.1", where
    // std::to_string would give "0.100000".
    Record("RequestMakePayment",
           {fmt::format("{}", amount), std::to_string(multiplier), txType, alienUid, eggUid, shopUid});
}

void HostPageBridge::SendOnRetrievedTransactionUid() { Record("SendOnRetrievedTransactionUid"); }
void HostPageBridge::RequestLoginWithTwitter() { Record("RequestLoginWithTwitter"); }
void HostPageBridge::RequestLoginWithTelegram() { Record("RequestLoginWithTelegram"); }
void HostPageBridge::RequestUserAddress() { Record("RequestUserAddress"); }

void HostPageBridge::CopyText(const std::string& text) {
    Record("CopyText", {text});
    ClipboardText = text;
}

void HostPageBridge::PasteText() {
    // Recorded before the event is raised, so a handler that inspects the requests already finds
    // this one.
    Record("PasteText");
    OnClipboardPasteInvoke(ClipboardText);
}

void HostPageBridge::ShareOnSocialMedia(const std::string& url) { Record("ShareOnSocialMedia", {url}); }

void HostPageBridge::ShareUsingNavigator(const std::string& title, const std::string& text,
                                         const std::string& url) {
    Record("ShareUsingNavigator", {title, text, url});
}

void HostPageBridge::GetWalletSignature(const std::string& userId) { Record("GetWalletSignature", {userId}); }

void HostPageBridge::GetCustomMessageSign(const std::string& message) {
    Record("GetCustomMessageSign", {message});
}

void HostPageBridge::AnswerPayment(const std::string& userAddress, const std::string& txHash) {
    // The address is delivered before the hash, and each callback finishes before the next begins.
    PaymentUserAddress(userAddress);
    PaymentTransactionHash(txHash);
}

int HostPageBridge::RequestCount(const std::string& operation) const {
    int count = 0;
    // The comparison adds 1 for a match and 0 otherwise; names must match exactly, including case.
    for (const HostPageRequest& request : _requests) count += request.operation == operation;
    return count;
}

}  // namespace vxc
