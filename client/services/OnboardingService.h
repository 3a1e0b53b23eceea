#pragma once
// OnboardingService: the game server's requests for a new player's set-up: username, region, starter
// aliens, first alien and onboarding state. Built once by APIManager; keeps no state. Every request
// has three attempts. Failure texts read "[OnboardingService] <Operation>: <detail>".
//
// - SetUsername(username): PATCH "/user/username/" {"username":...}. On a reply whose "username"
//   is a non-empty text, stores it as the account record's name (PlayerOnboardData.UpdateUsername,
//   no event), calls onSuccess with the record and yields it. Every failure reaches onError and
//   yields null; the task itself never faults for the server's or the reader's sake:
//   - the server's validation list (a reply, or the body of a failed exchange, whose "username"
//     is a list): onError gets its first message bare, so a screen can show it as it is
//     ("Invalid deserialization" when the list is empty or absent, or the body cannot be read);
//     the log gets it prefixed. A failed exchange never counts as success, whatever its body.
//   - an empty reply, a reply with no or an empty name, and a fault while storing or in
//     onSuccess: the prefixed text to the log and onError.
// - SetRegion(region): PATCH "/user/region/" {"region":...}; yields the reply read as UserSetRegion
//   after onSuccess; stores nothing. An empty reply or a failed exchange is reported to the log and
//   onError; a reply that reads as no record, or does not fit it, and a fault in onSuccess go to
//   the log only. Every failure yields null.
// - GetOnboardingAliens: GET "/matches/aliens/onboarding/" as a list of Alien; stores nothing.
// - SetFirstAlien(alien): POST "/matches/aliens/onboarding/save/" {"alien":...}. On a non-empty
//   reply below status 400 (not read), awaits in order the aliens, timer variables, daily tasks
//   and battle arenas refreshes, then onSuccess; yields the reply text. A refresh that reports a
//   failure does not stop the others; one whose task faults ends the operation with "Could not set
//   First Alien: <message>". A failed exchange runs no refresh and reports its status.
// - GetOnboardingInfo: GET "/user/detail/" as UserOnboardingInfoResponse (no "is_onboarded"
//   reads as false); a failed exchange is a failure, not a "not onboarded".
// - PatchOnboardingInformation: PATCH "/user/onboarded/" with an empty JSON body; the callbacks go
//   to the request core and the reply is not read.
// Argument checks come first: an empty username, region or alien is reported and sends nothing.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/records/SetUsernameSuccessResponse.h"
#include "client/records/UserOnboardingInfoResponse.h"
#include "client/records/UserSetRegion.h"
#include "client/services/BaseService.h"
#include "core/records/Alien.h"
#include "engine/Task.h"

namespace vxc {

class OnboardingService : public BaseService {
public:
    static constexpr char SERVICE_NAME[] = "OnboardingService";

    static constexpr char ENDPOINT_SET_USERNAME[] = "/user/username/";
    static constexpr char ENDPOINT_SET_REGION[] = "/user/region/";
    static constexpr char ENDPOINT_ONBOARDING_ALIENS[] = "/matches/aliens/onboarding/";
    static constexpr char ENDPOINT_SET_FIRST_ALIEN[] = "/matches/aliens/onboarding/save/";
    static constexpr char ENDPOINT_GET_ONBOARDING_INFO[] = "/user/detail/";
    static constexpr char ENDPOINT_PATCH_ONBOARD_INFO[] = "/user/onboarded/";

    static constexpr char ERROR_ONBOARDING_ALIENS[] =
        "Unable to catch your starter aliens. Please refresh the page or try again later.";
    static constexpr char ERROR_GET_ONBOARDING_INFO[] =
        "Unable to check your onboarding status. Please refresh the page or try again later.";
    static constexpr char ERROR_PATCH_ONBOARDING_INFO[] =
        "Unable to set your onboarding status. Please refresh the game or try again later";

    static constexpr char DETAIL_USERNAME_REQUIRED[] = "Username cannot be null or empty.";
    static constexpr char DETAIL_REGION_REQUIRED[] = "Region Name cannot be null or empty.";
    static constexpr char DETAIL_ALIEN_REQUIRED[] = "Alien Name cannot be null or empty.";
    static constexpr char DETAIL_USERNAME_MISSING[] = "Deserialized response is null or missing Username: ";
    static constexpr char DETAIL_INVALID_DESERIALIZATION[] = "Invalid deserialization";
    static constexpr char DETAIL_UNEXPECTED_SUCCESS_ERROR[] = "Unexpected error during success processing: ";
    static constexpr char DETAIL_REGION_NULL[] = "Deserialized response is null: ";
    static constexpr char DETAIL_EXCEPTION_MESSAGE[] = "Exception Message: ";
    static constexpr char DETAIL_ALIENS_INVALID[] = "Could not Get onboarding Alien, response invalid";
    static constexpr char DETAIL_ALIENS_NULL[] = "Deserialized result is null";
    static constexpr char DETAIL_ALIENS_FAULT[] =
        "An unexpected error occurred while processing onboarding aliens: ";
    static constexpr char DETAIL_FIRST_ALIEN_INVALID[] = "Could not Set First Alien, response invalid";
    static constexpr char DETAIL_FIRST_ALIEN_FAULT[] = "Could not set First Alien: ";

    // The refreshes after the first alien is saved, each through the facade with no callbacks.
    struct Refreshes {
        std::function<engine::Task<void>()> FetchAliens;
        std::function<engine::Task<void>()> GetTimerVariables;
        std::function<engine::Task<void>()> GetDailyTasks;
        std::function<engine::Task<void>()> GetBattleArenaData;
    };

    // An absent refresh is skipped.
    OnboardingService(std::string baseUrl, bool enableAPIMocking, HttpTransport transport,
                      Refreshes refreshes = {})
        : BaseService(SERVICE_NAME, std::move(baseUrl), enableAPIMocking, std::move(transport)),
          _refreshes(std::move(refreshes)) {}

    engine::Task<std::shared_ptr<SetUsernameSuccessResponse>> SetUsername(
        std::string username, OnResult<SetUsernameSuccessResponse> onSuccess = nullptr,
        OnError onError = nullptr) const;
    engine::Task<std::shared_ptr<UserSetRegion>> SetRegion(std::string region,
                                                           OnResult<UserSetRegion> onSuccess = nullptr,
                                                           OnError onError = nullptr) const;
    engine::Task<std::shared_ptr<std::vector<Alien>>> GetOnboardingAliens(
        OnResult<std::vector<Alien>> onSuccess = nullptr, OnError onError = nullptr) const;
    engine::Task<std::optional<std::string>> SetFirstAlien(std::string alien, OnSuccess onSuccess = nullptr,
                                                           OnError onError = nullptr) const;
    engine::Task<std::shared_ptr<UserOnboardingInfoResponse>> GetOnboardingInfo(
        OnResult<UserOnboardingInfoResponse> onSuccess = nullptr, OnError onError = nullptr) const;
    engine::Task<void> PatchOnboardingInformation(OnSuccess onSuccess = nullptr,
                                                  OnError onError = nullptr) const;

private:
    static engine::Task<std::shared_ptr<SetUsernameSuccessResponse>> ReadUsernameReply(
        engine::Task<ServiceReply> exchange, std::string prefix,
        OnResult<SetUsernameSuccessResponse> onSuccess, OnError onError);
    static engine::Task<std::shared_ptr<UserSetRegion>> ReadRegionReply(engine::Task<ServiceReply> exchange,
                                                                        std::string prefix,
                                                                        OnResult<UserSetRegion> onSuccess,
                                                                        OnError onError);
    static engine::Task<std::optional<std::string>> SaveFirstAlien(engine::Task<ServiceReply> exchange,
                                                                   std::string prefix, Refreshes refreshes,
                                                                   OnSuccess onSuccess, OnError onError);

    Refreshes _refreshes;
};

}  // namespace vxc
