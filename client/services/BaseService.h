#pragma once
// BaseService: the one place where the client speaks HTTP to the game server, and the call
// styles that the fourteen per-area services are written in.
//
// SendRequestAsync(endpoint, jsonPayload, method, onSuccess, onError, errorMessage, useBaseUrl,
// retry), the request core:
// - An empty endpoint is refused with EMPTY_ENDPOINT; nothing is sent and the body is none.
// - The address is the base URL followed directly by the endpoint (useBaseUrl), or the endpoint
//   alone. On the base URL the endpoint must begin with "/" and the address must keep the base
//   URL's scheme, host and port (ServerAddress::Join); any other endpoint is refused with
//   INVALID_ENDPOINT, nothing is sent and the body is none.
// - The request carries "Authorization: Bearer <token>" when an access token is stored and the
//   address has the base URL's scheme, host and port (a whole address elsewhere goes without
//   it); POST and PATCH carry the payload and "Content-Type: application/json", GET and DELETE
//   neither. The token is read afresh for every attempt.
// - With the mocking switch on, every attempt first consults the endpoint mock registry
//   (APIMockData): a key that is not TRUE is recorded and the request gets this one attempt.
// - A completed exchange below 400 calls onSuccess and hands back the body. Any other outcome
//   (a status of 400 or above, a connection failure, a time-out, a broken body, a refused
//   address) is reported once with ATTEMPT_FAILED, and its body (possibly empty) is handed back
//   as well, with its status, so callers can tell the two apart. It is never retried.
// - Only a network fault of the exchange itself is retried, at once, up to MaxRetries attempts
//   (one when retry is false): a failed name resolution, or a transport fault whose message
//   names "NetworkError" or "NameResolutionFailure". Each logs NETWORK_RETRY as a warning; when
//   the attempts are used up, ATTEMPTS_EXHAUSTED names the endpoint and the count, and the body
//   is none.
// - A fault raised by the caller's onSuccess or onError is reported with QUEUE_OR_MAINTENANCE
//   (a message naming "too_long_in_queue" or ["maintenance"]) or ATTEMPT_EXCEPTION, and never
//   sends the request again; the body received is handed back. Any other transport fault is
//   reported the same way with an empty body.
// - A fault while the request is prepared (the mock registry's save included), or raised by
//   onError while the core reports something other than a failed exchange, faults the task.
// Every report goes through HandleError: the error log (when the text is not empty), then
// onError (when given). Nothing here logs a request body, a header value or the token.
//
// The service conventions:
// - A service is `class XService : public BaseService` whose constructor hands
//   (SERVICE_NAME, baseUrl, enableAPIMocking, transport) to the base; it keeps no state.
// - Its paths are ENDPOINT_ constants, its player-facing sentences ERROR_ constants (handed to
//   the core, which does not use them). Failure texts read "[XService] Operation: detail".
// - Argument checks come first (RequireText); a failing one reports and sends nothing.
// - Parsing operations (ParseRequestAsync): the core gets no callbacks; an empty reply, a failed
//   exchange (RequestFailed: the transport's description when the exchange broke, else the
//   status), a null record and a reader or store fault each report their detail and give the
//   empty result; otherwise the record is stored, the follow-ups awaited, onSuccess called.
// - Raw-text operations (RawTextRequestAsync) hand any non-empty reply text to onSuccess.
// - Pass-through operations (PassThroughRequestAsync) hand the caller's callbacks to the core.
//
// A failure is never reported as success: a parsing operation whose exchange ended with a
// status of 400 or above reports DETAIL_REQUEST_FAILED with the status instead of reading the
// error body as a record of defaults. These keep reading error bodies, because their replies'
// error shapes are what they report (ReplyRules::ReadsErrorBody):
// - RegistrationService.RegisterUser: the server's error array of messages;
// - the sign-ins through RegistrationService.TryLogin (LoginUser, LoginWithRefreshToken,
//   LoginUserWithTwitter, LoginUserWithTelegram): the refusal without a cloud token;
// - OnboardingService.SetUsername: the username validation list;
// - MatchmakingService.PickAlien: the reply text, error bodies included;
// - every raw-text operation (RegisterUserRequest, UserEmailVerificationRequest,
//   UserEmailVerification and the like): the text is the result.
//
// Main thread only; any number of requests may be in flight. A request keeps copies of what it
// needs, so a service may go while its requests run.

#include <fmt/format.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "client/services/HttpTransport.h"
#include "client/services/ServiceReply.h"
#include "engine/Task.h"
#include "platform/json/Mapper.h"

namespace vxc {

class BaseService {
public:
    // The HTTP verbs; a service passes the member's name to the core.
    enum class Method : std::int32_t { GET = 0, POST = 1, PATCH = 2, DELETE = 3 };
    // "GET", "POST", "PATCH", "DELETE".
    static std::string_view MethodName(Method method);

    using OnSuccess = std::function<void()>;
    using OnError = std::function<void(const std::string&)>;

    static constexpr char AuthorizationHeader[] = "Authorization";
    // The header value is this word, one space, then the token.
    static constexpr char BearerScheme[] = "Bearer";
    static constexpr char ContentTypeHeader[] = "Content-Type";
    static constexpr char ContentTypeJson[] = "application/json";
    // Attempts of a retrying request.
    static constexpr int MaxRetries = 3;

    static constexpr char EMPTY_ENDPOINT[] = "Endpoint cannot be null or empty.";
    // {0} the endpoint: on the base URL it may name only a path and query.
    static constexpr char INVALID_ENDPOINT[] = "Endpoint '{0}' is not a path on the game server.";
    // {0} the endpoint as the service passed it, {1} the attempt count.
    static constexpr char ATTEMPTS_EXHAUSTED[] =
        "API call to '{0}' failed after {1} attempt(s). No response returned.";
    // {0} the attempt, {1} the transport's description, {2} the body received.
    static constexpr char ATTEMPT_FAILED[] =
        "API call attempt {0} failed: Error Message: {1} - Response Body: {2}";
    static constexpr char NETWORK_RETRY[] = "Network error encountered. Retrying...";
    static constexpr char QUEUE_OR_MAINTENANCE[] = "Too long in queue or in maintenance.";
    // {0} the attempt, {1} the fault's message.
    static constexpr char ATTEMPT_EXCEPTION[] = "Exception on API attempt {0}: {1}";

    // Details of the services' failure texts.
    static constexpr char DETAIL_RESPONSE_EMPTY[] = "Response is empty";
    static constexpr char DETAIL_NULL_RECORD[] = "Deserialized object is null";
    static constexpr char DETAIL_DESERIALIZATION_FAILED[] = "JSON deserialization failed - ";
    static constexpr char DETAIL_WITH_RESPONSE[] = ". Response: ";
    // {0} the HTTP status (0 when none arrived).
    static constexpr char DETAIL_REQUEST_FAILED[] = "Request failed with HTTP status {0}";
    // {0} the transport's description of an exchange that broke.
    static constexpr char DETAIL_EXCHANGE_BROKEN[] = "Request failed: {0}";
    static constexpr char DETAIL_REQUIRED[] = " is required.";

    BaseService(std::string_view serviceName, std::string baseUrl, bool enableAPIMocking,
                HttpTransport transport);

    // The class name that begins every failure text of the service.
    const std::string& Name() const { return _name; }
    const std::string& BaseUrl() const { return _baseUrl; }
    bool EnableAPIMocking() const { return _enableAPIMocking; }

    // The request core; see the top of this file. errorMessage is accepted and not used.
    engine::Task<ServiceReply> SendRequestAsync(std::string endpoint, std::string jsonPayload,
                                                std::string method, OnSuccess onSuccess = nullptr,
                                                OnError onError = nullptr, std::string errorMessage = {},
                                                bool useBaseUrl = true, bool retry = true) const;

    // The single error reporter: the error log when the text is not empty, then onError when
    // given (also with the empty text). A fault of onError reaches the caller.
    static void HandleError(const std::string& errorMessage, const OnError& onError);
    // The same for a failure of the given kind, which onError reads through CurrentFailureKind.
    static void HandleError(const std::string& errorMessage, const OnError& onError, FailureKind kind);
    // The same for a failed reply. A 401 while the player holds no access token (no account yet,
    // or signed out) is the server's expected answer, so it is logged as info.
    static void HandleError(const std::string& errorMessage, const OnError& onError, const ServiceReply& reply);
    // Calls onError (when given) with the text, unlogged, as a failure of the given kind.
    static void CallOnError(const OnError& onError, const std::string& errorMessage, FailureKind kind);
    // The kind of the failure whose onError runs now; None outside one (and for the reports
    // that name no kind, such as the argument checks). A raw-text operation hands error bodies to
    // onSuccess: while it runs with one, this names the failure.
    static FailureKind CurrentFailureKind();
    // Runs the callback with CurrentFailureKind reading `kind`.
    static void RunWithFailureKind(FailureKind kind, const std::function<void()>& callback);
    // The failed exchange (its status and body) whose report's onError runs now; null outside
    // one. A caller that must tell a refusal for good from a missing token reads the status here.
    static const ServiceReply* CurrentFailedReply();

    // The detail of an exchange that did not succeed: the transport's description when it broke
    // (DETAIL_EXCHANGE_BROKEN), else its HTTP status (DETAIL_REQUEST_FAILED), or
    // DETAIL_RESPONSE_EMPTY when nothing came back at all.
    static std::string RequestFailed(const ServiceReply& reply);

    // The message of a caught fault ("Unknown exception" when it carries none).
    static std::string FaultMessage(std::exception_ptr fault);

    // The endpoint with its "{0}" replaced by the id as one percent-escaped path segment: no "/",
    // "?", "#" or ".." in an id can steer a request to another resource. Plain ids stay as they are.
    static std::string WithId(std::string_view endpoint, std::string_view id);

protected:
    // One request of an operation.
    struct Call {
        std::string Endpoint{};
        // The request record's JSON; the empty text when there is none.
        std::string Payload{};
        Method Verb = Method::GET;
        // The operation's ERROR_ sentence, or the empty text.
        std::string ErrorMessage{};
        bool UseBaseUrl = true;
        bool Retry = true;
    };

    // How an operation words its reply failures, and whether it reads error bodies.
    struct ReplyRules {
        std::string_view Empty = DETAIL_RESPONSE_EMPTY;
        std::string_view Null = DETAIL_NULL_RECORD;
        // Followed by the fault's message.
        std::string_view Fault = DETAIL_DESERIALIZATION_FAILED;
        // Appends DETAIL_WITH_RESPONSE and the reply text to the fault detail.
        bool FaultWithResponse = false;
        std::string_view Failed = DETAIL_REQUEST_FAILED;
        // Reads the body of a failed exchange like a reply (see the list at the top).
        bool ReadsErrorBody = false;
    };

    template <class T>
    using Store = std::function<engine::Task<void>(std::shared_ptr<T>)>;
    template <class T>
    using OnResult = std::function<void(const std::shared_ptr<T>&)>;
    using OnText = std::function<void(const std::string&)>;

    // "[XService] operation: detail".
    std::string FailureText(std::string_view operation, std::string_view detail) const;

    // False after reporting "[XService] operation: <argument> is required." (or the given
    // detail) when value is empty.
    bool RequireText(std::string_view operation, std::string_view argument, std::string_view value,
                     const OnError& onError, std::string_view detail = {}) const;

    // The parsing style. T is a record or a list of records. store (may be null) puts the record
    // into the client state and awaits the follow-ups; a fault there, in the reader or in
    // onSuccess gives the Fault detail. The result is the record, or null on every failure.
    template <class T>
    engine::Task<std::shared_ptr<T>> ParseRequestAsync(std::string operation, Call call, Store<T> store,
                                                       OnResult<T> onSuccess, OnError onError,
                                                       ReplyRules rules) const;
    template <class T>
    engine::Task<std::shared_ptr<T>> ParseRequestAsync(std::string operation, Call call, Store<T> store,
                                                       OnResult<T> onSuccess, OnError onError) const {
        return ParseRequestAsync<T>(std::move(operation), std::move(call), std::move(store),
                                    std::move(onSuccess), std::move(onError), ReplyRules{});
    }

    // The raw-text style: any non-empty reply text, an error body included, goes to onSuccess
    // and is the result; an empty one gives the Empty detail and none.
    engine::Task<std::optional<std::string>> RawTextRequestAsync(std::string operation, Call call,
                                                                 OnText onSuccess, OnError onError,
                                                                 ReplyRules rules) const;
    engine::Task<std::optional<std::string>> RawTextRequestAsync(std::string operation, Call call,
                                                                 OnText onSuccess, OnError onError) const {
        return RawTextRequestAsync(std::move(operation), std::move(call), std::move(onSuccess),
                                   std::move(onError), ReplyRules{});
    }

    // The finished task of an operation that refused its arguments: no record.
    template <class T>
    static engine::Task<std::shared_ptr<T>> NoRecord() {
        return engine::Task<std::shared_ptr<T>>::FromResult(nullptr);
    }

    // The pass-through style: the caller's callbacks go to the core; the reply is not read.
    engine::Task<void> PassThroughRequestAsync(Call call, OnSuccess onSuccess, OnError onError) const;

private:
    engine::Task<ServiceReply> Send(const Call& call, OnSuccess onSuccess = nullptr,
                                    OnError onError = nullptr) const;

    template <class T>
    static engine::Task<std::shared_ptr<T>> ParseReply(engine::Task<ServiceReply> exchange,
                                                       std::string prefix, Store<T> store,
                                                       OnResult<T> onSuccess, OnError onError,
                                                       ReplyRules rules);

    std::string _name;
    std::string _baseUrl;
    bool _enableAPIMocking;
    HttpTransport _transport;
};

template <class T>
engine::Task<std::shared_ptr<T>> BaseService::ParseRequestAsync(std::string operation, Call call,
                                                                Store<T> store, OnResult<T> onSuccess,
                                                                OnError onError, ReplyRules rules) const {
    return ParseReply<T>(Send(call), FailureText(operation, ""), std::move(store), std::move(onSuccess),
                         std::move(onError), rules);
}

template <class T>
engine::Task<std::shared_ptr<T>> BaseService::ParseReply(engine::Task<ServiceReply> exchange,
                                                         std::string prefix, Store<T> store,
                                                         OnResult<T> onSuccess, OnError onError,
                                                         ReplyRules rules) {
    ServiceReply reply = co_await exchange;
    if (!reply.Body || reply.Body->empty()) {
        HandleError(prefix + std::string(rules.Empty), onError, reply.Failure());
        co_return nullptr;
    }
    if (!reply.Succeeded && !rules.ReadsErrorBody) {
        HandleError(
            prefix + (reply.TransportFailure.empty() ? fmt::format(fmt::runtime(rules.Failed), reply.Status)
                                                     : RequestFailed(reply)),
            onError, reply);
        co_return nullptr;
    }
    std::shared_ptr<T> record;
    std::exception_ptr fault;
    std::string readError;
    try {
        auto read = platform::json::Read<T>(*reply.Body);
        if (read.Failed()) {
            readError = read.Error();
        } else if (read.HasValue()) {
            record = std::make_shared<T>(std::move(read).Value());
            if (store) co_await store(record);
            if (onSuccess) onSuccess(record);
        }
    } catch (...) {
        fault = std::current_exception();
    }
    if (fault || !readError.empty()) {
        std::string detail = std::string(rules.Fault) + (fault ? FaultMessage(fault) : readError);
        if (rules.FaultWithResponse) detail += DETAIL_WITH_RESPONSE + *reply.Body;
        HandleError(prefix + detail, onError, reply.Failure());
        co_return nullptr;
    }
    if (!record) {
        HandleError(prefix + std::string(rules.Null), onError, reply.Failure());
        co_return nullptr;
    }
    co_return record;
}

}  // namespace vxc
