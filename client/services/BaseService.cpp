/*
 * Carries a service call to the HTTP transport and turns the outcome into a ServiceReply, log
 * lines and callbacks. Send and the request wrappers lead through SendRequestAsync to RunRequest,
 * whose loop builds the request, awaits the transport and either tries again or reports once and
 * ends. Failures go through HandleError, which logs before it calls onError. Two file-wide
 * variables tell a running callback which kind of failure and which reply it is about; they are
 * set around the callback and put back afterwards, so they must be read before it returns.
 */
#include "client/services/BaseService.h"

#include <stdexcept>
#include <utility>

#include "client/services/ServerAddress.h"
#include "client/services/UrlOrigin.h"
#include "core/state/LocalDataStorage.h"
#include "engine/Log.h"

namespace vxc {

namespace {

// The kind of the report whose onError runs (or of the error body a raw-text onSuccess gets);
// main thread only, like every request.
FailureKind currentFailureKind = FailureKind::None;
// The failed exchange whose report runs, likewise.
const ServiceReply* currentFailedReply = nullptr;

using platform::http::HttpFailure;
using platform::http::HttpReply;
using platform::http::HttpRequest;

constexpr char NETWORK_ERROR[] = "NetworkError";
constexpr char NAME_RESOLUTION_FAILURE[] = "NameResolutionFailure";
constexpr char TOO_LONG_IN_QUEUE[] = "too_long_in_queue";
// The brackets and quotes are part of the match, so a message that merely speaks of maintenance is
// not sorted as such.
constexpr char MAINTENANCE[] = "[\"maintenance\"]";

bool Names(std::string_view message, std::string_view word) {
    return message.find(word) != std::string_view::npos;
}

// An exception_ptr can be read only by throwing it again; anything not derived from std::exception
// gets the fixed text.
std::string MessageOf(std::exception_ptr fault) {
    try {
        std::rethrow_exception(fault);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "Unknown exception";
    }
}

// The one place that reads the stored access token.
std::optional<std::string> StoredAccessToken() {
    // Each missing link, from the storage down to the account, gives nullopt, and so does an empty
    // token, so callers need one test.
    if (!LocalDataStorage::Exist()) return std::nullopt;
    LocalDataStorage* storage = LocalDataStorage::Instance();
    if (storage == nullptr || !storage->PlayerData) return std::nullopt;
    const auto& account = storage->PlayerData->GetPlayerOnboardData();
    if (!account) return std::nullopt;
    const auto& token = account->AccessToken();
    if (!token || token->empty()) return std::nullopt;
    return token;
}

// SetHeader: the bearer header, only for the game server.
void SetHeader(HttpRequest& request, const std::optional<UrlOrigin>& server) {
    if (!server) return;
    auto token = StoredAccessToken();
    if (!token) return;
    // Keeps the token from other hosts when a caller passes a full address with useBaseUrl false.
    // An address that does not parse gives nullopt, which never equals the parsed server.
    if (UrlOrigin::Parse(request.url) != server) return;
    request.headers.emplace_back(BaseService::AuthorizationHeader,
                                 std::string(BaseService::BearerScheme) + " " + *token);
}

// UpdateContentType: only POST and PATCH carry a body.
void UpdateContentType(const std::string& jsonPayload, const std::string& method, HttpRequest& request) {
    // For GET and DELETE a given payload is dropped.
    if (method != "POST" && method != "PATCH") return;
    request.body = jsonPayload;
    request.headers.emplace_back(BaseService::ContentTypeHeader, BaseService::ContentTypeJson);
}

// The mock registry step: true when this attempt must be the request's last.
bool ConsultMockRegistry(const std::string& endpoint, const std::string& method) {
    if (!LocalDataStorage::Exist()) return false;
    LocalDataStorage* storage = LocalDataStorage::Instance();
    if (storage == nullptr || !storage->APIMockData) return false;
    APIMockData& registry = *storage->APIMockData;
    registry.PrintAllEndpoints();
    // Endpoint and method together make the key: "/matches/eggs/" with "GET" gives
    // "/matches/eggs/GET". The first request for a key marks it and returns true; later ones find
    // the mark and run with their normal attempts.
    std::string key = endpoint + method;
    if (registry.IsMocked(key)) return false;
    registry.MarkAsMocked(key);
    return true;
}

// Step 9 for faults that are not retried.
std::string SortedFault(const std::string& message, int attempt) {
    if (Names(message, TOO_LONG_IN_QUEUE) || Names(message, MAINTENANCE))
        return BaseService::QUEUE_OR_MAINTENANCE;
    return fmt::format(fmt::runtime(BaseService::ATTEMPT_EXCEPTION), attempt, message);
}

// A free coroutine with parameters by value: the frame owns the address, the transport and the
// callbacks, so the request can outlive the service that started it.
engine::Task<ServiceReply> RunRequest(std::string baseUrl, bool enableAPIMocking, HttpTransport transport,
                                      std::string endpoint, std::string jsonPayload, std::string method,
                                      BaseService::OnSuccess onSuccess, BaseService::OnError onError,
                                      bool useBaseUrl, bool retry) {
    if (endpoint.empty()) {
        BaseService::HandleError(BaseService::EMPTY_ENDPOINT, onError);
        co_return ServiceReply{};
    }
    const std::optional<UrlOrigin> server = UrlOrigin::Parse(baseUrl);
    const int limit = retry ? BaseService::MaxRetries : 1;
    int attempt = 0;
    while (true) {
        // Checked before counting: with a limit of 3, three failed lookups bring attempt to 3 and
        // the fourth pass reports instead of sending.
        if (attempt >= limit) {
            BaseService::HandleError(
                fmt::format(fmt::runtime(BaseService::ATTEMPTS_EXHAUSTED), endpoint, attempt), onError,
                FailureKind::Unreachable);
            co_return ServiceReply{};
        }
        ++attempt;

        // Built anew on each pass, because the transport call moves the request away; the access
        // token is read again too, so a retry uses the current one.
        HttpRequest request;
        request.verb = method;
        if (useBaseUrl) {
            std::optional<std::string> address = ServerAddress::Join(baseUrl, endpoint);
            if (!address) {
                BaseService::HandleError(fmt::format(fmt::runtime(BaseService::INVALID_ENDPOINT), endpoint),
                                         onError);
                co_return ServiceReply{};
            }
            request.url = std::move(*address);
        } else {
            request.url = endpoint;
        }
        SetHeader(request, server);
        UpdateContentType(jsonPayload, method, request);
        if (enableAPIMocking && ConsultMockRegistry(endpoint, method)) {
            // The request above already has its address, so it is still sent. The raised counter
            // makes the next pass stop if this attempt asks for a retry, and that report then
            // shows an empty endpoint.
            endpoint.clear();
            attempt = BaseService::MaxRetries;
        }

        HttpReply reply;
        std::exception_ptr sendFault;
        try {
            reply = co_await transport(std::move(request));
        } catch (...) {
            sendFault = std::current_exception();
        }
        if (sendFault) {
            std::string message = MessageOf(sendFault);
            // Only these two kinds of exception lead to another attempt, which follows at once
            // without a delay. Other exceptions are reported and end the request.
            if (Names(message, NETWORK_ERROR) || Names(message, NAME_RESOLUTION_FAILURE)) {
                engine::Debug::LogWarning(BaseService::NETWORK_RETRY);
                continue;
            }
            BaseService::HandleError(SortedFault(message, attempt), onError);
            co_return ServiceReply{std::string(), 0, false};
        }
        if (reply.failure == HttpFailure::NameResolution) {
            engine::Debug::LogWarning(BaseService::NETWORK_RETRY);
            continue;
        }

        // Succeeded needs a finished exchange with a status from 1 to 399: 204 and 302 pass, while
        // 404 and 0 do not. A refused request such as a 500 is reported below and not retried.
        ServiceReply result{reply.body, reply.status,
                            reply.completed && reply.status > 0 && reply.status < 400,
                            reply.completed ? std::string() : reply.description};
        std::exception_ptr callbackFault;
        try {
            if (result.Succeeded) {
                if (onSuccess) onSuccess();
            } else {
                // Points the file-wide variable at the local result while the report runs. The
                // destructor puts the earlier value back even when onError throws, so no pointer
                // to a dead local remains.
                struct Current {
                    const ServiceReply* previous;
                    ~Current() { currentFailedReply = previous; }
                } current{std::exchange(currentFailedReply, &result)};
                BaseService::HandleError(fmt::format(fmt::runtime(BaseService::ATTEMPT_FAILED), attempt,
                                                     reply.description, reply.body),
                                         onError, result);
            }
        } catch (...) {
            callbackFault = std::current_exception();
        }
        // A callback's fault never sends the request again: it already reached the server.
        if (callbackFault) BaseService::HandleError(SortedFault(MessageOf(callbackFault), attempt), onError);
        co_return result;
    }
}

}  // namespace

std::string_view BaseService::MethodName(Method method) {
    switch (method) {
        case Method::GET:
            return "GET";
        case Method::POST:
            return "POST";
        case Method::PATCH:
            return "PATCH";
        case Method::DELETE:
            return "DELETE";
    }
    // Reached by a value without a case, such as one cast from a number.
    throw std::invalid_argument("BaseService::MethodName: not a Method member");
}

BaseService::BaseService(std::string_view serviceName, std::string baseUrl, bool enableAPIMocking,
                         HttpTransport transport)
    : _name(serviceName),
      _baseUrl(std::move(baseUrl)),
      _enableAPIMocking(enableAPIMocking),
      _transport(std::move(transport)) {}

engine::Task<ServiceReply> BaseService::SendRequestAsync(std::string endpoint, std::string jsonPayload,
                                                         std::string method, OnSuccess onSuccess,
                                                         OnError onError, std::string /*errorMessage*/,
                                                         bool useBaseUrl, bool retry) const {
    return RunRequest(_baseUrl, _enableAPIMocking, _transport, std::move(endpoint), std::move(jsonPayload),
                      std::move(method), std::move(onSuccess), std::move(onError), useBaseUrl, retry);
}

void BaseService::HandleError(const std::string& errorMessage, const OnError& onError) {
    HandleError(errorMessage, onError, FailureKind::None);
}

void BaseService::HandleError(const std::string& errorMessage, const OnError& onError, FailureKind kind) {
    if (!errorMessage.empty()) engine::Debug::LogError(errorMessage);
    CallOnError(onError, errorMessage, kind);
}

void BaseService::HandleError(const std::string& errorMessage, const OnError& onError, const ServiceReply& reply) {
    // A 401 while no token is stored is logged as an ordinary line rather than an error; onError
    // still runs, with the reply's failure kind.
    if (reply.Status == 401 && !StoredAccessToken()) {
        if (!errorMessage.empty()) engine::Debug::Log(errorMessage);
        CallOnError(onError, errorMessage, reply.Failure());
        return;
    }
    HandleError(errorMessage, onError, reply.Failure());
}

void BaseService::CallOnError(const OnError& onError, const std::string& errorMessage, FailureKind kind) {
    if (!onError) return;
    RunWithFailureKind(kind, [&] { onError(errorMessage); });
}

void BaseService::RunWithFailureKind(FailureKind kind, const std::function<void()>& callback) {
    // Restored also when the callback throws, and for reports nested inside it.
    struct Restore {
        FailureKind previous;
        // A report nested in an Unreachable one may set None for its own callback; on return the
        // outer callback reads Unreachable again.
        ~Restore() { currentFailureKind = previous; }
    } restore{std::exchange(currentFailureKind, kind)};
    callback();
}

FailureKind BaseService::CurrentFailureKind() { return currentFailureKind; }

// Null unless a failed exchange is being reported. The reply is a local of the running request, so
// a handler must copy what it wants to keep.
const ServiceReply* BaseService::CurrentFailedReply() { return currentFailedReply; }

std::string BaseService::FailureText(std::string_view operation, std::string_view detail) const {
    return "[" + _name + "] " + std::string(operation) + ": " + std::string(detail);
}

bool BaseService::RequireText(std::string_view operation, std::string_view argument, std::string_view value,
                              const OnError& onError, std::string_view detail) const {
    if (!value.empty()) return true;
    // A given detail replaces the standard "argument plus required" text as a whole.
    HandleError(FailureText(operation,
                            detail.empty() ? std::string(argument) + DETAIL_REQUIRED : std::string(detail)),
                onError);
    return false;
}

engine::Task<ServiceReply> BaseService::Send(const Call& call, OnSuccess onSuccess, OnError onError) const {
    return SendRequestAsync(call.Endpoint, call.Payload, std::string(MethodName(call.Verb)),
                            std::move(onSuccess), std::move(onError), call.ErrorMessage, call.UseBaseUrl,
                            call.Retry);
}

// The most specific cause wins: a broken exchange first, then the HTTP status. A reply with
// neither, as after a transport exception, gives the empty-response text.
std::string BaseService::RequestFailed(const ServiceReply& reply) {
    if (!reply.TransportFailure.empty())
        return fmt::format(fmt::runtime(DETAIL_EXCHANGE_BROKEN), reply.TransportFailure);
    if (reply.Status > 0) return fmt::format(fmt::runtime(DETAIL_REQUEST_FAILED), reply.Status);
    return DETAIL_RESPONSE_EMPTY;
}

std::string BaseService::FaultMessage(std::exception_ptr fault) { return MessageOf(std::move(fault)); }

std::string BaseService::WithId(std::string_view endpoint, std::string_view id) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string segment;
    // As a whole segment these would be path steps and not ids; in a longer id such as "a.b" the
    // dots stay.
    if (id == "." || id == "..") {
        segment = id == "." ? "%2E" : "%2E%2E";
    } else {
        // Unsigned, because a negative char would index outside HEX for bytes above 0x7F. "/" is
        // 0x2F and becomes "%2F", so an id cannot add path segments; a UTF-8 letter is encoded
        // byte by byte.
        for (unsigned char c : id) {
            const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                               c == '-' || c == '.' || c == '_' || c == '~';
            if (plain) {
                segment += static_cast<char>(c);
            } else {
                segment += '%';
                segment += HEX[c >> 4];
                segment += HEX[c & 0x0F];
            }
        }
    }
    return fmt::format(fmt::runtime(endpoint), segment);
}

namespace {

// Yields the body even when the server refused the request. Only an empty body or an exception
// from onSuccess leads to onError and nullopt.
engine::Task<std::optional<std::string>> ReadRawText(engine::Task<ServiceReply> exchange, std::string prefix,
                                                     BaseService::OnError onError,
                                                     std::function<void(const std::string&)> onSuccess,
                                                     std::string emptyDetail, std::string faultDetail) {
    ServiceReply reply = co_await exchange;
    if (!reply.Body || reply.Body->empty()) {
        BaseService::HandleError(prefix + emptyDetail, onError);
        co_return std::nullopt;
    }
    std::exception_ptr fault;
    try {
        // An error body reaches onSuccess too; the failure kind tells the handler it is one.
        if (onSuccess)
            BaseService::RunWithFailureKind(reply.Succeeded ? FailureKind::None : reply.Failure(),
                                            [&] { onSuccess(*reply.Body); });
    } catch (...) {
        fault = std::current_exception();
    }
    if (fault) {
        BaseService::HandleError(prefix + faultDetail + MessageOf(fault), onError);
        co_return std::nullopt;
    }
    co_return reply.Body;
}

// Drops the reply, since the callbacks given to the exchange have already reported the outcome.
engine::Task<void> AwaitExchange(engine::Task<ServiceReply> exchange) { co_await exchange; }

}  // namespace

engine::Task<std::optional<std::string>> BaseService::RawTextRequestAsync(std::string operation, Call call,
                                                                          OnText onSuccess, OnError onError,
                                                                          ReplyRules rules) const {
    // The empty detail leaves just the "[service] operation: " prefix. The rule texts are copied
    // into strings because the coroutine may outlast what the views point to.
    return ReadRawText(Send(call), FailureText(operation, ""), std::move(onError), std::move(onSuccess),
                       std::string(rules.Empty), std::string(rules.Fault));
}

engine::Task<void> BaseService::PassThroughRequestAsync(Call call, OnSuccess onSuccess,
                                                        OnError onError) const {
    // The callbacks go straight to the request, so onError gets its message without the service
    // and operation prefix.
    return AwaitExchange(Send(call, std::move(onSuccess), std::move(onError)));
}

}  // namespace vxc
