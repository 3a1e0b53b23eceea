#pragma once
// ReferralService: the game server's requests for referral and referrer codes. Built once by APIManager;
// keeps no state and stores nothing in the client state.
//
// - PatchReferralCode(userWalletAddress): parsing (three attempts). An empty address reports
//   "[ReferralService] PatchReferralCode: walletAddress is required." and sends nothing. Else PATCHes
//   "/user/referrer-code/" with {"payput_wallet_addr":"<address>"} and reads the player's own new code
//   as ReferrerRequest. A reply that cannot be read reports "An unexpected error occurred: <message>.
//   Response: <reply>". A failed exchange (status 400 or above) reports "Request failed with HTTP
//   status <n>". The result is the record, or null after a failure.
// - PostReferrerCode(code): raw text (three attempts). POSTs "/user/referrer/" with
//   {"referrer_code":"<code>"}, the code unchecked (an empty one is sent as ""); any non-empty reply
//   text, an error body included, goes to onSuccess and is the result: the caller reads the reward egg
//   or the validation messages from it. An empty reply reports "Response is empty" and gives none.

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "client/records/ReferrerRequest.h"
#include "client/services/BaseService.h"
#include "engine/Task.h"

namespace vxc {

class ReferralService : public BaseService {
public:
    static constexpr char SERVICE_NAME[] = "ReferralService";

    static constexpr char ENDPOINT_REFERRER_CODE[] = "/user/referrer-code/";
    static constexpr char ENDPOINT_REFERRER[] = "/user/referrer/";
    static constexpr char ERROR_PATCH_REFERRAL_CODE[] =
        "Unable to generate referral code. Please refresh the game or try again later.";
    static constexpr char DETAIL_UNEXPECTED[] = "An unexpected error occurred: ";

    ReferralService(std::string baseUrl, bool enableAPIMocking, HttpTransport transport)
        : BaseService(SERVICE_NAME, std::move(baseUrl), enableAPIMocking, std::move(transport)) {}

    engine::Task<std::shared_ptr<ReferrerRequest>> PatchReferralCode(
        std::string userWalletAddress, OnResult<ReferrerRequest> onSuccess = nullptr,
        OnError onError = nullptr) const;
    engine::Task<std::optional<std::string>> PostReferrerCode(std::string code, OnText onSuccess = nullptr,
                                                              OnError onError = nullptr) const;
};

}  // namespace vxc
