/*
 * Sends the registration, login and password requests and loads the player's data after a login.
 * Calls that need text arguments test them first and send nothing when one is empty. Calls that
 * give an account go through Exchange to AcceptAccount, which follows an AcceptRules, stores the
 * record in the shared LocalDataStorage and may start the cloud sign-in. InitTwitterLogin uses
 * ReadTwitterInit instead and stores no account. GetEverythingAfterLogin relies on the stored
 * account, so a login has to succeed before it.
 */
#include "client/services/RegistrationService.h"

#include <cstdint>
#include <exception>
#include <ratio>
#include <stdexcept>
#include <vector>

#include "client/records/ChangePasswordRequest.h"
#include "client/records/ChangePasswordSubmitRequest.h"
#include "client/records/LoginWithRefreshRequest.h"
#include "client/records/TelegramCallbackRequest.h"
#include "client/records/TwitterCallbackRequest.h"
#include "client/records/TwitterLoginRequest.h"
#include "client/records/UserEmailCodeVerification.h"
#include "client/records/UserLoginRequest.h"
#include "client/records/UserRegistrationRequest.h"
#include "client/records/UserVerificationRegistrationRequest.h"
#include "core/bridge/PlatformBridgeManager.h"
#include "core/common/GlobalConstants.h"
#include "core/match/FirestoreManager.h"
#include "core/state/LocalDataStorage.h"
#include "core/timers/TimerManager.h"
#include "engine/Log.h"
#include "platform/json/Json.h"
#include "platform/json/JsonText.h"
#include "platform/json/Mapper.h"

namespace vxc {

namespace {

using Account = std::shared_ptr<PlayerOnboardData>;
template <class T>
using OnRecord = std::function<void(const std::shared_ptr<T>&)>;

// The wire form of the sign-in time: ticks of 100 ns, as the server reads it.
std::chrono::system_clock::time_point ToTicks(std::chrono::system_clock::time_point time) {
    using Tick = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    // Floor also rounds times before 1970 down to the earlier tick, where a plain cast would round
    // them up. For example 1,234,567,890 ns becomes 12,345,678 ticks, which is 1,234,567,800 ns.
    // The outer cast returns to the clock's own duration, which the return type needs.
    return std::chrono::time_point_cast<std::chrono::system_clock::duration>(std::chrono::floor<Tick>(time));
}

// Texts and switches by which the single reader AcceptAccount serves registration, the logins and
// the refresh calls. The defaults are the strict case: a cloud token is required, the cloud
// sign-in starts and a failed exchange is refused.
struct AcceptRules {
    // "[RegistrationService] Operation" and what follows it before a detail.
    std::string Prefix;
    std::string Separator;
    std::string Empty;
    std::string Refused;
    std::string NoPlayerData;
    // Followed by the fault's message.
    std::string Fault;
    // Logged at information level once a reply arrived; empty for none.
    std::string Reading;
    // When false, a record without a FirebaseToken is accepted and stored. Keep it true wherever
    // StartsCloudSignIn is true, or the sign-in can be started with an empty token.
    bool NeedsCloudToken = true;
    bool StartsCloudSignIn = true;
    // A failed exchange is refused (true) or reported with its status (false).
    bool RefusesErrorBody = true;
    // A JSON array reply is the server's list of messages.
    bool ReadsMessageList = false;
    // A refusal's JSON object body is the server's reason, handed to onError.
    bool HandsRefusalReason = false;
};

// Reads an account reply, stores the record and starts the cloud sign-in (see the header).
engine::Task<Account> AcceptAccount(engine::Task<ServiceReply> exchange, AcceptRules rules,
                                    OnRecord<PlayerOnboardData> onSuccess, BaseService::OnError onError) {
    // The parameters are taken by value, so they live in the coroutine's frame and outlast this
    // wait, when the caller's own variables may be gone.
    const ServiceReply reply = co_await exchange;
    // Tested before the status, so a failed exchange without a body also reports Empty;
    // reply.Failure() tells onError which kind of failure it was.
    if (!reply.Body || reply.Body->empty()) {
        BaseService::HandleError(rules.Empty, onError, reply.Failure());
        co_return nullptr;
    }
    if (!rules.Reading.empty()) engine::Debug::Log(rules.Reading);

    // The try block picks an outcome and the switch below reports it. That keeps onError outside
    // the try, so an exception from that handler is not caught here and reported a second time as
    // a Fault.
    enum class Outcome { Accepted, Refused, NoPlayerData, Failed, Messages, Fault };
    Outcome outcome = Outcome::Fault;
    Account record;
    std::string detail;
    try {
        bool isMessageList = false;
        // Runs before the status test, so a message list is read even from a failed exchange:
        // status 400 with ["Code expired"] ends as Messages, not Failed. A body that does not
        // parse ends as Fault, whatever its status.
        if (rules.ReadsMessageList) {
            auto parsed = platform::json::Parse(*reply.Body);
            if (parsed.Failed()) throw std::runtime_error(parsed.Error());
            isMessageList = parsed.HasValue() && parsed.Value().is_array();
        }
        if (isMessageList) {
            auto messages = platform::json::Read<std::vector<std::string>>(*reply.Body);
            if (messages.Failed()) throw std::runtime_error(messages.Error());
            // Only the first message is kept: ["A","B"] gives "A". An empty list still has to
            // report something, so it gets the fixed text.
            detail = messages.HasValue() && !messages.Value().empty()
                         ? messages.Value().front()
                         : RegistrationService::INVALID_DESERIALIZATION;
            outcome = Outcome::Messages;
        } else if (!reply.Succeeded) {
            // A failed exchange never signs in, whatever its body carries.
            outcome = rules.RefusesErrorBody ? Outcome::Refused : Outcome::Failed;
        } else {
            auto read = platform::json::Read<PlayerOnboardData>(*reply.Body);
            if (read.Failed()) throw std::runtime_error(read.Error());
            if (read.HasValue()) record = std::make_shared<PlayerOnboardData>(std::move(read).Value());
            LocalDataStorage* storage = LocalDataStorage::Instance();
            // The record is null when the reply was read without a fault but held no value. Record
            // and token are tested before the client state, so a refusal is reported as one even
            // when there is nowhere to store a record.
            if (!record ||
                (rules.NeedsCloudToken && (!record->FirebaseToken() || record->FirebaseToken()->empty()))) {
                outcome = Outcome::Refused;
            } else if (storage == nullptr || !storage->PlayerData) {
                outcome = Outcome::NoPlayerData;
            } else {
                // Stored before the cloud sign-in and onSuccess, so a handler that looks up the
                // account finds the new record.
                storage->PlayerData->SetPlayerOnboardData(record);
                if (rules.StartsCloudSignIn) {
                    // Not awaited: a refused cloud sign-in shows in the reads that follow.
                    if (FirebaseSolution* cloud = FirestoreManager::Instance()) {
                        cloud->AuthenticateWithFirebase(record->FirebaseToken().value_or(""));
                    }
                }
                // Still inside the try: an exception from the handler is reported as a Fault and
                // gives null, although the record is already stored and the cloud sign-in may have
                // started.
                if (onSuccess) onSuccess(record);
                outcome = Outcome::Accepted;
            }
        }
    } catch (...) {
        detail = BaseService::FaultMessage(std::current_exception());
        outcome = Outcome::Fault;
    }

    switch (outcome) {
        case Outcome::Accepted:
            co_return record;
        case Outcome::Refused:
            // Hands the JSON body on untouched, so onError gets the server's text where other
            // refusals give the fixed one. Any other body, such as an array or a bare string,
            // falls through to the fixed text below.
            if (rules.HandsRefusalReason && reply.Failure() == FailureKind::Refused) {
                const auto reason = platform::json::Parse(*reply.Body);
                if (reason.HasValue() && reason.Value().is_object()) {
                    // Null in place of the handler makes the report without calling onError, which
                    // the next line calls with the body; passing it here would call it twice.
                    BaseService::HandleError(rules.Refused, nullptr);
                    BaseService::CallOnError(onError, *reply.Body, FailureKind::Refused);
                    break;
                }
            }
            // A reply without its token is the server's refusal; a failed exchange is what it was.
            BaseService::HandleError(rules.Refused, onError,
                                     reply.Succeeded ? FailureKind::Refused : reply.Failure());
            break;
        case Outcome::NoPlayerData:
            BaseService::HandleError(rules.NoPlayerData, onError);
            break;
        case Outcome::Failed:
            BaseService::HandleError(rules.Prefix + rules.Separator + BaseService::RequestFailed(reply),
                                     onError, reply.Failure());
            break;
        case Outcome::Messages:
            BaseService::HandleError(rules.Prefix + rules.Separator + detail, nullptr);
            BaseService::CallOnError(onError, detail, FailureKind::Refused);
            break;
        case Outcome::Fault:
            // Covers more than unreadable replies: an exception while storing the record, starting
            // the cloud sign-in or running onSuccess also arrives here and counts as a
            // ServerError.
            BaseService::HandleError(rules.Fault + detail, onError, FailureKind::ServerError);
            break;
    }
    co_return nullptr;
}

// Takes the reply through the same stages as AcceptAccount: empty body, then status, then parsing.
// It stores nothing, so the record goes only to onSuccess and the awaiting caller, and its reports
// name no failure kind.
engine::Task<std::shared_ptr<TwitterInitResponse>> ReadTwitterInit(engine::Task<ServiceReply> exchange,
                                                                   std::string prefix,
                                                                   OnRecord<TwitterInitResponse> onSuccess,
                                                                   BaseService::OnError onError) {
    const ServiceReply reply = co_await exchange;
    if (!reply.Body || reply.Body->empty()) {
        BaseService::HandleError(prefix + ": " + BaseService::DETAIL_RESPONSE_EMPTY, onError);
        co_return nullptr;
    }
    if (!reply.Succeeded) {
        BaseService::HandleError(prefix + ": " + BaseService::RequestFailed(reply), onError);
        co_return nullptr;
    }
    std::shared_ptr<TwitterInitResponse> record;
    std::string fault;
    // A separate flag, since the message of an exception may itself be empty.
    bool faulted = false;
    try {
        auto read = platform::json::Read<TwitterInitResponse>(*reply.Body);
        if (read.Failed()) throw std::runtime_error(read.Error());
        if (read.HasValue()) {
            record = std::make_shared<TwitterInitResponse>(std::move(read).Value());
            if (onSuccess) onSuccess(record);
        }
    } catch (...) {
        fault = BaseService::FaultMessage(std::current_exception());
        faulted = true;
    }
    if (faulted) {
        BaseService::HandleError(prefix + " - Deserialization failed: " + fault, onError);
        co_return nullptr;
    }
    if (!record) BaseService::HandleError(prefix + ": Invalid TwitterInitResponse", onError);
    co_return record;
}

// Runs the steps that load the player's data, one at a time in a fixed order; the first exception
// stops the rest. The steps are taken by value, so the list itself stays valid between waits. An
// account record must be in the client state by the time it is read below; a login puts it there
// through AcceptAccount.
engine::Task<bool> RunAfterLogin(RegistrationService::AfterLoginSteps steps, std::string prefix,
                                 BaseService::OnSuccess onSuccess, BaseService::OnError onError) {
    using Steps = RegistrationService::AfterLoginSteps;
    bool gameDataMissing = false;
    bool faulted = false;
    std::string fault;
    try {
        // Pointers, so the loop does not copy the steps. Each step is awaited before the next one
        // starts, and any result is ignored: a step that fails without throwing does not stop the
        // run.
        for (const Steps::Step* step :
             {&steps.FetchAliens, &steps.FetchEggs, &steps.GetTimerVariables, &steps.GetDailyTasks,
              &steps.GetBattleArenaData, &steps.GetShop, &steps.GetShopCoinPacks}) {
            co_await (*step)();
        }
        co_await steps.GetLeaderboard(0, 100, "");
        co_await steps.GetProfile();

        // Exist comes first, so Instance is used only when there is a manager. Without a
        // season-end timer the battle arena leaderboard is skipped, which is not an error.
        if (TimerManager::Exist() &&
            TimerManager::Instance()->GetTimerById(
                TimerType::BattleArena, GlobalConstants::TimerIDs::TIMER_ID_BATTLE_ARENA_SEASON_END)) {
            co_await steps.GetBattleArenaLeaderboard(0, 0, "");
        }

        LocalDataStorage* storage = LocalDataStorage::Instance();
        // Thrown rather than reported on the spot, so it joins the exceptions of the steps in the
        // single report after the try.
        if (storage == nullptr || !storage->PlayerData) throw std::runtime_error("Client state missing");
        const Account account = storage->PlayerData->GetPlayerOnboardData();
        if (!account) throw std::runtime_error("Account record missing");
        if (account->HasAvailableShopItem()) co_await steps.GetShopUserItems();

        // The steps may have replaced the state's records: read them afresh.
        storage = LocalDataStorage::Instance();
        if (storage == nullptr || !storage->GameData) {
            gameDataMissing = true;
        } else {
            PlatformBridge* bridge = PlatformBridgeManager::Instance();
            if (bridge == nullptr) throw std::runtime_error("Platform bridge missing");
            storage->GameData->SetDeviceDetails(bridge->CollectMetadata());
        }
    } catch (...) {
        fault = BaseService::FaultMessage(std::current_exception());
        faulted = true;
    }
    if (faulted) {
        BaseService::HandleError(prefix + " - Exception: " + fault, onError);
        co_return false;
    }
    if (gameDataMissing) {
        BaseService::HandleError(prefix + " - GameData Missing", onError);
        co_return false;
    }
    // Outside the try, unlike the success handlers in AcceptAccount and ReadTwitterInit: an
    // exception from onSuccess leaves through the task and is not reported as a failed load.
    if (onSuccess) onSuccess();
    co_return true;
}

}  // namespace

// Hands back the whole reply, body and status alike, so that AcceptAccount and ReadTwitterInit can
// decide for themselves what counts as a failure.
engine::Task<ServiceReply> RegistrationService::Exchange(const Call& call) const {
    return SendRequestAsync(call.Endpoint, call.Payload, std::string(MethodName(call.Verb)), nullptr, nullptr,
                            call.ErrorMessage, call.UseBaseUrl, call.Retry);
}

std::string RegistrationService::DeepLink() const {
    return _deepLinkSchema + "://" + GlobalConstants::ApplicationDeepLinkSettings::DEEP_LINK_NAME;
}

engine::Task<void> RegistrationService::ResetPasswordRequest(std::string email, OnSuccess onSuccess,
                                                             OnError onError) const {
    // This is a plain function, not a coroutine, so onError has already been called when the
    // finished task comes back. The other empty-argument checks in this class work the same way.
    if (email.empty()) {
        HandleError("[RegistrationService] ResetPasswordRequest: Email is empty", onError);
        return engine::Task<void>::FromResult();
    }
    return PassThroughRequestAsync(Call{ENDPOINT_RESET_PASSWORD_REQUEST,
                                        platform::json::WriteText(ChangePasswordRequest{std::move(email)}),
                                        Method::POST, ERROR_RESET_PASSWORD_REQUEST},
                                   std::move(onSuccess), std::move(onError));
}

engine::Task<void> RegistrationService::ResetPasswordSubmit(std::string code, std::string password,
                                                            OnSuccess onSuccess, OnError onError) const {
    if (code.empty() || password.empty()) {
        HandleError("[RegistrationService] ResetPasswordSubmit: Code or password is empty", onError);
        return engine::Task<void>::FromResult();
    }
    return PassThroughRequestAsync(
        Call{ENDPOINT_RESET_PASSWORD_SUBMIT,
             platform::json::WriteText(ChangePasswordSubmitRequest{std::move(code), std::move(password)}),
             Method::POST},
        std::move(onSuccess), std::move(onError));
}

// Takes the base class's parsing path, not AcceptAccount, so this method itself neither stores an
// account nor starts a cloud sign-in.
engine::Task<std::shared_ptr<UserDetailsResponse>> RegistrationService::GetUserDetails(
    OnResult<UserDetailsResponse> onSuccess, OnError onError) const {
    return ParseRequestAsync<UserDetailsResponse>(
        "GetUserDetails", Call{ENDPOINT_USER_DETAILS, {}, Method::GET, ERROR_USER_DETAILS}, nullptr,
        std::move(onSuccess), std::move(onError));
}

engine::Task<std::shared_ptr<PlayerOnboardData>> RegistrationService::RegisterUser(
    std::string code, std::string email, std::string password, OnResult<PlayerOnboardData> onSuccess,
    OnError onError) const {
    if (code.empty() || email.empty() || password.empty()) {
        HandleError("[RegistrationService] RegisterUser: Code, email, or password is empty", onError);
        return NoRecord<PlayerOnboardData>();
    }
    const std::string prefix = "[RegistrationService] RegisterUser";
    AcceptRules rules;
    rules.Prefix = prefix;
    rules.Separator = ": ";
    rules.Empty = prefix + ": Response is empty";
    rules.Refused = prefix + ": Invalid PlayerOnboardData";
    rules.NoPlayerData = prefix + ": Invalid PlayerData";
    rules.Fault = prefix + ": JSON deserialization failed - ";
    // These two switches let the server explain a rejected registration: a message list gives its
    // first entry, and any other body that parses gives the status of the failed exchange.
    rules.RefusesErrorBody = false;
    rules.ReadsMessageList = true;
    auto exchange = Exchange(Call{ENDPOINT_REGISTER_EMAIL,
                                  platform::json::WriteText(UserVerificationRegistrationRequest{
                                      std::move(code), std::move(email), std::move(password)}),
                                  Method::POST});
    return AcceptAccount(std::move(exchange), std::move(rules), std::move(onSuccess), std::move(onError));
}

engine::Task<std::optional<std::string>> RegistrationService::RegisterUserRequest(std::string email,
                                                                                  OnText onSuccess,
                                                                                  OnError onError) const {
    if (email.empty()) {
        HandleError("[RegistrationService] RegisterUserRequest: Email is empty", onError);
        return engine::Task<std::optional<std::string>>::FromResult(std::nullopt);
    }
    // Takes the same raw text path as ReferralService::PostReferrerCode: any non-empty reply, an
    // error body included, reaches onSuccess, so the caller must read the text to tell them apart.
    return RawTextRequestAsync(
        "RegisterUserRequest",
        Call{ENDPOINT_REGISTER_EMAIL_REQUEST,
             platform::json::WriteText(UserRegistrationRequest{std::move(email)}), Method::POST},
        std::move(onSuccess), std::move(onError));
}

engine::Task<std::optional<std::string>> RegistrationService::UserEmailVerificationRequest(
    std::string email, std::string password, OnText onSuccess, OnError onError) const {
    // A stored e-mail is sent alone: the password is optional.
    if (email.empty()) {
        HandleError("[RegistrationService] UserEmailVerificationRequest: Email is empty", onError);
        return engine::Task<std::optional<std::string>>::FromResult(std::nullopt);
    }
    // Built key by key so that the body has no "password" key at all when the password is empty,
    // rather than one with an empty text.
    platform::json::Json body = platform::json::Json::object();
    body["email"] = std::move(email);
    if (!password.empty()) body["password"] = std::move(password);
    return RawTextRequestAsync(
        "UserEmailVerificationRequest",
        Call{ENDPOINT_EMAIL_VERIFICATION_REQUEST, platform::json::Dump(body), Method::POST},
        std::move(onSuccess), std::move(onError));
}

engine::Task<std::optional<std::string>> RegistrationService::UserEmailVerification(std::string code,
                                                                                    OnText onSuccess,
                                                                                    OnError onError) const {
    if (code.empty()) {
        HandleError("[RegistrationService] UserEmailVerification: Code is empty", onError);
        return engine::Task<std::optional<std::string>>::FromResult(std::nullopt);
    }
    return RawTextRequestAsync(
        "UserEmailVerification",
        Call{ENDPOINT_EMAIL_VERIFICATION,
             platform::json::WriteText(UserEmailCodeVerification{std::move(code)}), Method::POST},
        std::move(onSuccess), std::move(onError));
}

// Common path of the two refresh-token calls, which post the same kind of body to the same
// endpoint. They differ in operation name, error message and the three switches in texts, which
// replace the defaults of AcceptRules.
engine::Task<std::shared_ptr<PlayerOnboardData>> RegistrationService::RefreshSignIn(
    std::string operation, std::string refreshToken, std::chrono::system_clock::time_point bannedUntil,
    const char* errorMessage, SignIn texts, OnResult<PlayerOnboardData> onSuccess, OnError onError) const {
    const std::string prefix = "[RegistrationService] " + operation;
    if (refreshToken.empty()) {
        HandleError(prefix + ": Refresh token is empty", onError);
        return NoRecord<PlayerOnboardData>();
    }
    AcceptRules rules;
    rules.Prefix = prefix;
    rules.Separator = ": ";
    rules.Empty = prefix + ": Response is empty";
    rules.Refused = prefix + ": PlayerOnboardData missing";
    rules.NoPlayerData = prefix + ": Invalid PlayerData";
    rules.Fault = prefix + ": JSON deserialization failed - ";
    rules.NeedsCloudToken = texts.NeedsCloudToken;
    rules.StartsCloudSignIn = texts.StartsCloudSignIn;
    rules.RefusesErrorBody = texts.RefusesErrorBody;
    auto exchange = Exchange(Call{
        ENDPOINT_LOGIN_REFRESH_TOKEN,
        platform::json::WriteText(LoginWithRefreshRequest{std::move(refreshToken), ToTicks(bannedUntil)}),
        Method::POST, errorMessage});
    return AcceptAccount(std::move(exchange), std::move(rules), std::move(onSuccess), std::move(onError));
}

engine::Task<std::shared_ptr<PlayerOnboardData>> RegistrationService::LoginWithRefreshToken(
    std::string refreshToken, std::chrono::system_clock::time_point bannedUntil,
    OnResult<PlayerOnboardData> onSuccess, OnError onError) const {
    return RefreshSignIn("LoginWithRefreshToken", std::move(refreshToken), bannedUntil,
                         ERROR_LOGIN_WITH_REFRESH, SignIn{}, std::move(onSuccess), std::move(onError));
}

// Refreshes the stored account without a new cloud sign-in. All three switches are off, so a
// record without a cloud token is accepted and stored, and a failed exchange reports its status.
engine::Task<std::shared_ptr<PlayerOnboardData>> RegistrationService::GetDetailsWithRefreshToken(
    std::string refreshToken, std::chrono::system_clock::time_point bannedUntil,
    OnResult<PlayerOnboardData> onSuccess, OnError onError) const {
    // It takes a record without cloud token, so an error body would pass for one: it reads none.
    return RefreshSignIn("GetDetailsWithRefreshToken", std::move(refreshToken), bannedUntil,
                         ERROR_DETAILS_WITH_REFRESH, SignIn{false, false, false}, std::move(onSuccess),
                         std::move(onError));
}

// Opens the Twitter login but signs nobody in: the server gets the app's deep link and answers
// with a TwitterInitResponse. LoginUserWithTwitter completes the login with a token and a
// verifier.
engine::Task<std::shared_ptr<TwitterInitResponse>> RegistrationService::InitTwitterLogin(
    OnResult<TwitterInitResponse> onSuccess, OnError onError) const {
    auto exchange = Exchange(Call{ENDPOINT_LOGIN_TWITTER,
                                  platform::json::WriteText(TwitterLoginRequest{DeepLink()}), Method::POST});
    return ReadTwitterInit(std::move(exchange), "[RegistrationService] InitTwitterLogin",
                           std::move(onSuccess), std::move(onError));
}

// Shared by the e-mail, Twitter and Telegram logins. It keeps the strict defaults of AcceptRules,
// so a reply without a cloud token is refused and a failed exchange gives no account.
engine::Task<std::shared_ptr<PlayerOnboardData>> RegistrationService::TryLogin(
    std::string operation, Call call, OnResult<PlayerOnboardData> onSuccess, OnError onError,
    bool handsRefusalReason) const {
    AcceptRules rules;
    rules.Prefix = "[RegistrationService] " + operation;
    rules.Separator = " - ";
    // Built from Prefix, so Prefix has to be set first.
    rules.Empty = rules.Prefix + " - Response is empty";
    // The three texts below do not name the operation. This line is logged before any of them and
    // shows which login they belong to.
    rules.Reading = "[RegistrationService] TryLogin " + operation;
    rules.Refused = "[RegistrationService] TryLogin - PlayerOnboardData is null or missing FirebaseToken";
    rules.NoPlayerData = "[RegistrationService] TryLogin: Invalid PlayerData";
    rules.Fault = "[RegistrationService] TryLogin - Deserialization failed: ";
    rules.HandsRefusalReason = handsRefusalReason;
    return AcceptAccount(Exchange(call), std::move(rules), std::move(onSuccess), std::move(onError));
}

// The final true asks for the server's own reason: on a refusal with a JSON object body, onError
// gets that raw JSON and not a ready sentence, so the handler has to allow for both. The Twitter
// and Telegram logins do the same.
engine::Task<std::shared_ptr<PlayerOnboardData>> RegistrationService::LoginUser(
    std::string email, std::string password, OnResult<PlayerOnboardData> onSuccess, OnError onError) const {
    if (email.empty() || password.empty()) {
        HandleError("[RegistrationService] LoginUser - Email or Password is empty", onError);
        return NoRecord<PlayerOnboardData>();
    }
    return TryLogin("LoginUser",
                    Call{ENDPOINT_LOGIN_EMAIL,
                         platform::json::WriteText(UserLoginRequest{std::move(email), std::move(password)}),
                         Method::POST},
                    std::move(onSuccess), std::move(onError), true);
}

engine::Task<std::shared_ptr<PlayerOnboardData>> RegistrationService::LoginUserWithTwitter(
    std::string authToken, std::string authVerifier, OnResult<PlayerOnboardData> onSuccess,
    OnError onError) const {
    if (authToken.empty() || authVerifier.empty()) {
        HandleError("[RegistrationService] LoginUserWithTwitter - AuthToken or AuthVerifier is empty",
                    onError);
        return NoRecord<PlayerOnboardData>();
    }
    // Filled by position: the token and the verifier are both texts, so the compiler would not
    // notice a swap.
    const TwitterCallbackRequest request{std::move(authToken), std::move(authVerifier), "", true};
    return TryLogin("LoginUserWithTwitter",
                    Call{ENDPOINT_LOGIN_TWITTER_CALLBACK, platform::json::WriteText(request), Method::POST},
                    std::move(onSuccess), std::move(onError), true);
}

// The query string is sent as it came, as one text inside the JSON body; it is neither split nor
// decoded here.
engine::Task<std::shared_ptr<PlayerOnboardData>> RegistrationService::LoginUserWithTelegram(
    std::string queryString, OnResult<PlayerOnboardData> onSuccess, OnError onError) const {
    if (queryString.empty()) {
        HandleError("[RegistrationService] LoginUserWithTelegram - QueryString is empty", onError);
        return NoRecord<PlayerOnboardData>();
    }
    const TelegramCallbackRequest request{std::move(queryString), "", true};
    return TryLogin("LoginUserWithTelegram",
                    Call{ENDPOINT_LOGIN_TELEGRAM_CALLBACK, platform::json::WriteText(request), Method::POST},
                    std::move(onSuccess), std::move(onError), true);
}

// Call it once a login has stored its account. Without that record the first steps still run, then
// the run reports "Account record missing" and gives false. _afterLogin is copied for each run, so
// the service keeps its own steps for the next one.
engine::Task<bool> RegistrationService::GetEverythingAfterLogin(OnSuccess onSuccess, OnError onError) const {
    return RunAfterLogin(_afterLogin, "[RegistrationService] GetEverythingAfterLogin", std::move(onSuccess),
                         std::move(onError));
}

}  // namespace vxc
