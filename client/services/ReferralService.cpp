/*
 * Posts referral codes as JSON through the base class: one call parses its reply into a record,
 * the other hands back the reply as text.
 */
#include "client/services/ReferralService.h"

#include "client/records/ReferralCodeRequest.h"
#include "platform/json/Mapper.h"

namespace vxc {
namespace {

// A coroutine, so a refusal has the same task type as a real request and the caller can await
// either alike.
engine::Task<std::shared_ptr<ReferrerRequest>> Refused() { co_return nullptr; }

}  // namespace

engine::Task<std::shared_ptr<ReferrerRequest>> ReferralService::PatchReferralCode(
    std::string userWalletAddress, OnResult<ReferrerRequest> onSuccess, OnError onError) const {
    static constexpr char OPERATION[] = "PatchReferralCode";
    // RequireText has the handler and makes the report, so Refused only supplies the null result.
    // The test comes before the address is moved into the payload.
    if (!RequireText(OPERATION, "walletAddress", userWalletAddress, onError)) return Refused();
    ReplyRules rules;
    rules.Fault = DETAIL_UNEXPECTED;
    rules.FaultWithResponse = true;
    return ParseRequestAsync<ReferrerRequest>(
        OPERATION,
        Call{ENDPOINT_REFERRER_CODE,
             platform::json::WriteText(ReferralCodeRequest{std::move(userWalletAddress)}), Method::PATCH,
             ERROR_PATCH_REFERRAL_CODE},
        nullptr, std::move(onSuccess), std::move(onError), rules);
}

engine::Task<std::optional<std::string>> ReferralService::PostReferrerCode(std::string code, OnText onSuccess,
                                                                           OnError onError) const {
    return RawTextRequestAsync(
        "PostReferrerCode",
        Call{ENDPOINT_REFERRER, platform::json::WriteText(ReferrerRequest{std::move(code)}), Method::POST,
             ""},
        std::move(onSuccess), std::move(onError));
}

}  // namespace vxc
