#pragma once
// RegistrationService: the game server's requests of the player's account: e-mail sign-up in two
// steps, e-mail verification, password reset in two steps, the sign-ins (e-mail, refresh token,
// Twitter, Telegram), the details check with the refresh token, the player's details, and the
// after-login refresh chain. Built once by APIManager; keeps no state of its own beyond what it
// is given at construction.
//
// Every request goes to the base URL with three attempts. Argument checks come first: an empty
// required argument reports its text (log, then onError), sends nothing and gives the empty
// result.
//
// Sign-ins (LoginUser, LoginUserWithTwitter, LoginUserWithTelegram, LoginWithRefreshToken) and
// RegisterUser accept a reply only when it is a PlayerOnboardData with a non-empty
// "firebase_token". An accepted record replaces PlayerData.PlayerOnboardData (its event makes
// the menu keep it; the tokens go to the protected store, never the plain one or the log), the
// cloud database sign-in starts with the record's cloud token (not awaited), and onSuccess gets
// the record, which is the result. Anything else reports and stores nothing:
// - an empty reply ("... Response is empty");
// - a refusal: a reply without cloud token, and every failed exchange (status 400 or above),
//   whatever it carries;
// - LoginUser, LoginUserWithTwitter and LoginUserWithTelegram: a refusal (status 400 to 499)
//   whose body is a JSON object is the server's reason ({"non_field_errors": [...]},
//   {"detail": ...}): the log gets the refusal text, onError the body, which the sign-in screens
//   read;
// - RegisterUser only: a JSON array reply is the server's list of messages; its first one (or
//   "Invalid deserialization") goes to onError bare and to the log with the operation's prefix;
//   another failed exchange reports "Request failed with HTTP status <n>";
// - a reply that cannot be read, a missing client state, a fault of onSuccess.
// GetDetailsWithRefreshToken accepts a record without cloud token and starts no cloud sign-in;
// like GetUserDetails and InitTwitterLogin it reads no error body: a failed exchange reports
// "Request failed with HTTP status <n>" and stores nothing.
//
// RegisterUserRequest, UserEmailVerificationRequest and UserEmailVerification hand any
// non-empty reply text, error bodies included, to onSuccess and give it as their result.
// ResetPasswordRequest and ResetPasswordSubmit hand the caller's callbacks to the core.
//
// GetEverythingAfterLogin runs the after-login steps one after another, each awaited: aliens,
// eggs, timer variables, daily tasks, battle arenas, shop, coin packs, leaderboard (page 0,
// size 100), profile; then the arena leaderboard (page 0, size 0) while the "BattleArenaSeasonEnd"
// arena timer exists, and the shop's user items while the account record has one waiting. A
// step that reports a failure does not stop the chain. At its end GameData.DeviceDetails is set
// to the platform bridge's device-metadata token, onSuccess runs and the result is true. Without
// GameData it reports "... GameData Missing" and gives false. A step whose task faults, a missing
// step, client state, account record or platform bridge ends it at once with
// "... Exception: <message>" and false.
//
// No text written to the log carries a password, a code or a token. Main thread only.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "client/records/TwitterInitResponse.h"
#include "client/records/UserDetailsResponse.h"
#include "client/services/BaseService.h"
#include "core/records/PlayerOnboardData.h"
#include "engine/Task.h"

namespace vxc {

class RegistrationService : public BaseService {
public:
    static constexpr char SERVICE_NAME[] = "RegistrationService";

    static constexpr char ENDPOINT_RESET_PASSWORD_REQUEST[] = "/user/password/reset/request/";
    static constexpr char ENDPOINT_RESET_PASSWORD_SUBMIT[] = "/user/password/reset/submit/";
    static constexpr char ENDPOINT_USER_DETAILS[] = "/user/detail/";
    static constexpr char ENDPOINT_REGISTER_EMAIL[] = "/user/email/register/";
    static constexpr char ENDPOINT_REGISTER_EMAIL_REQUEST[] = "/user/email/register/request/";
    static constexpr char ENDPOINT_LOGIN_EMAIL[] = "/user/email/login/";
    static constexpr char ENDPOINT_LOGIN_REFRESH_TOKEN[] = "/user/auth/refresh/";
    static constexpr char ENDPOINT_LOGIN_TWITTER[] = "/user/twitter/init/";
    static constexpr char ENDPOINT_LOGIN_TWITTER_CALLBACK[] = "/user/twitter/callback/";
    static constexpr char ENDPOINT_LOGIN_TELEGRAM_CALLBACK[] = "/user/telegram/callback/";
    static constexpr char ENDPOINT_EMAIL_VERIFICATION_REQUEST[] = "/user/email/verification/request/";
    static constexpr char ENDPOINT_EMAIL_VERIFICATION[] = "/user/email/verification/";

    static constexpr char ERROR_RESET_PASSWORD_REQUEST[] =
        "Unable to reset your password. Please refresh the page or try again later.";
    static constexpr char ERROR_USER_DETAILS[] =
        "Unable to check your details. Please refresh the page or try again later.";
    static constexpr char ERROR_LOGIN_WITH_EMAIL[] = "Login failed. Please refresh the page and try again.";
    static constexpr char ERROR_LOGIN_WITH_REFRESH[] = "Login failed. Please refresh the page to try again.";
    static constexpr char ERROR_DETAILS_WITH_REFRESH[] =
        "Unable to verify your session. Please try logging in again.";

    // RegisterUser's text when the server's message list has no first message.
    static constexpr char INVALID_DESERIALIZATION[] = "Invalid deserialization";

    // The after-login chain's steps, each a facade operation called without callbacks.
    struct AfterLoginSteps {
        using Step = std::function<engine::Task<void>()>;
        using PageStep = std::function<engine::Task<void>(int page, int pageSize, std::string next)>;
        Step FetchAliens;
        Step FetchEggs;
        Step GetTimerVariables;
        Step GetDailyTasks;
        Step GetBattleArenaData;
        Step GetShop;
        Step GetShopCoinPacks;
        PageStep GetLeaderboard;
        Step GetProfile;
        PageStep GetBattleArenaLeaderboard;
        Step GetShopUserItems;
    };

    // deepLinkSchema: the app's deep-link scheme (the settings' DeepLinkSchema).
    RegistrationService(std::string baseUrl, bool enableAPIMocking, HttpTransport transport,
                        std::string deepLinkSchema = {}, AfterLoginSteps afterLogin = {})
        : BaseService(SERVICE_NAME, std::move(baseUrl), enableAPIMocking, std::move(transport)),
          _deepLinkSchema(std::move(deepLinkSchema)),
          _afterLogin(std::move(afterLogin)) {}

    // The Twitter authorisation returns to the app through this address: "<scheme>://mylink".
    std::string DeepLink() const;

    engine::Task<void> ResetPasswordRequest(std::string email, OnSuccess onSuccess = nullptr,
                                            OnError onError = nullptr) const;
    engine::Task<void> ResetPasswordSubmit(std::string code, std::string password,
                                           OnSuccess onSuccess = nullptr, OnError onError = nullptr) const;
    engine::Task<std::shared_ptr<UserDetailsResponse>> GetUserDetails(
        OnResult<UserDetailsResponse> onSuccess = nullptr, OnError onError = nullptr) const;
    engine::Task<std::shared_ptr<PlayerOnboardData>> RegisterUser(
        std::string code, std::string email, std::string password,
        OnResult<PlayerOnboardData> onSuccess = nullptr, OnError onError = nullptr) const;
    engine::Task<std::optional<std::string>> RegisterUserRequest(std::string email,
                                                                 OnText onSuccess = nullptr,
                                                                 OnError onError = nullptr) const;
    engine::Task<std::optional<std::string>> UserEmailVerificationRequest(std::string email,
                                                                          std::string password,
                                                                          OnText onSuccess = nullptr,
                                                                          OnError onError = nullptr) const;
    engine::Task<std::optional<std::string>> UserEmailVerification(std::string code,
                                                                   OnText onSuccess = nullptr,
                                                                   OnError onError = nullptr) const;
    // bannedUntil: the current time in UTC; sent to 100 ns.
    engine::Task<std::shared_ptr<PlayerOnboardData>> LoginWithRefreshToken(
        std::string refreshToken, std::chrono::system_clock::time_point bannedUntil,
        OnResult<PlayerOnboardData> onSuccess = nullptr, OnError onError = nullptr) const;
    engine::Task<std::shared_ptr<PlayerOnboardData>> GetDetailsWithRefreshToken(
        std::string refreshToken, std::chrono::system_clock::time_point bannedUntil,
        OnResult<PlayerOnboardData> onSuccess = nullptr, OnError onError = nullptr) const;
    engine::Task<std::shared_ptr<TwitterInitResponse>> InitTwitterLogin(
        OnResult<TwitterInitResponse> onSuccess = nullptr, OnError onError = nullptr) const;
    engine::Task<std::shared_ptr<PlayerOnboardData>> LoginUser(
        std::string email, std::string password, OnResult<PlayerOnboardData> onSuccess = nullptr,
        OnError onError = nullptr) const;
    engine::Task<std::shared_ptr<PlayerOnboardData>> LoginUserWithTwitter(
        std::string authToken, std::string authVerifier, OnResult<PlayerOnboardData> onSuccess = nullptr,
        OnError onError = nullptr) const;
    engine::Task<std::shared_ptr<PlayerOnboardData>> LoginUserWithTelegram(
        std::string queryString, OnResult<PlayerOnboardData> onSuccess = nullptr,
        OnError onError = nullptr) const;
    engine::Task<bool> GetEverythingAfterLogin(OnSuccess onSuccess = nullptr,
                                               OnError onError = nullptr) const;

private:
    // How a sign-in by refresh token treats its record.
    struct SignIn {
        bool NeedsCloudToken = true;
        bool StartsCloudSignIn = true;
        // A failed exchange is refused; otherwise it reports its status.
        bool RefusesErrorBody = true;
    };

    // One request of the call, with no callbacks.
    engine::Task<ServiceReply> Exchange(const Call& call) const;
    engine::Task<std::shared_ptr<PlayerOnboardData>> TryLogin(std::string operation, Call call,
                                                              OnResult<PlayerOnboardData> onSuccess,
                                                              OnError onError,
                                                              bool handsRefusalReason = false) const;
    engine::Task<std::shared_ptr<PlayerOnboardData>> RefreshSignIn(
        std::string operation, std::string refreshToken, std::chrono::system_clock::time_point bannedUntil,
        const char* errorMessage, SignIn texts, OnResult<PlayerOnboardData> onSuccess, OnError onError) const;

    std::string _deepLinkSchema;
    AfterLoginSteps _afterLogin;
};

}  // namespace vxc
