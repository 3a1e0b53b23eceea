/*
 * Asks the game server about point discounts and investments: estimates, creation, confirmation
 * and the list of active ones. Each public method writes its request record as JSON where it has
 * one, sends it through Exchange and passes the pending reply to ReadReply, or to HasBody for the
 * existence check. The caller's callbacks go with the exchange, while the decoded record comes
 * back only as the task's value. A caller therefore has to be ready for a null record and for a
 * task that ends in a ReplyError.
 */
#include "client/services/DiscountService.h"

#include <fmt/format.h>

#include "client/records/DiscountConfirmInvestmentRequest.h"
#include "client/records/DiscountCreateInvestmentRequest.h"
#include "client/records/DiscountEstimateRequest.h"
#include "client/records/MobileDiscountEstimateRequest.h"
#include "client/records/PointsAvailableRequest.h"
#include "platform/json/Mapper.h"

namespace vxc {
namespace {

// Judges only whether a successful reply carries text; the text itself is not parsed, so a body of
// "{}" counts as found. A failed exchange, a missing body and an empty one all give false, and
// none of them throws here, unlike in ReadReply.
engine::Task<bool> HasBody(engine::Task<ServiceReply> exchange) {
    const ServiceReply reply = co_await exchange;
    const bool found = reply.Succeeded && reply.Body && !reply.Body->empty();
    co_return found;
}

}  // namespace

// Turns a pending reply into a record with three outcomes: a record, null when the exchange failed
// or the reply holds no value, or a thrown ReplyError when there is no body or it cannot be read.
// It uses no service state, and its by-value parameter keeps the exchange alive in the coroutine's
// frame.
template <class T>
engine::Task<std::shared_ptr<T>> DiscountService::ReadReply(engine::Task<ServiceReply> exchange) {
    ServiceReply reply = co_await exchange;
    // Must precede the read, which dereferences Body.
    if (!reply.Body) throw ReplyError(NO_REPLY);
    auto read = platform::json::Read<T>(*reply.Body);
    // Parsing is judged before Succeeded, so the kind of error body matters: a status 400 with
    // readable JSON ends in null below, while a status 502 with an HTML page throws here.
    if (read.Failed()) throw ReplyError(read.Error());
    // onError has already told the caller; the error body's defaults are no outcome.
    if (!reply.Succeeded || !read.HasValue()) co_return nullptr;
    co_return std::make_shared<T>(std::move(read).Value());
}

// The one way out for every request of this service, so all of them share ERROR_DISCOUNT as their
// user message. The callbacks follow the HTTP exchange: they do not wait for ReadReply, and a body
// that cannot be read is not reported through onError here.
engine::Task<ServiceReply> DiscountService::Exchange(std::string endpoint, std::string body, Method verb,
                                                     OnSuccess onSuccess, OnError onError) const {
    return SendRequestAsync(std::move(endpoint), std::move(body), std::string(MethodName(verb)),
                            std::move(onSuccess), std::move(onError), ERROR_DISCOUNT);
}

// The address goes in the body of a POST although this is only a query. It is not checked here, so
// an absent one is still sent.
engine::Task<std::shared_ptr<DiscountPtsAvailableResponse>> DiscountService::CheckAvailablePoints(
    Text walletAddress, OnSuccess onSuccess, OnError onError) const {
    std::string body = platform::json::WriteText(PointsAvailableRequest{std::move(walletAddress)});
    return ReadReply<DiscountPtsAvailableResponse>(Exchange(ENDPOINT_DISCOUNT_POINTS_AVAILABLE,
                                                            std::move(body), Method::POST,
                                                            std::move(onSuccess), std::move(onError)));
}

engine::Task<std::shared_ptr<DiscountEstimateResponse>> DiscountService::EstimateDiscount(
    Text uid, double points, OnSuccess onSuccess, OnError onError) const {
    std::string body = platform::json::WriteText(DiscountEstimateRequest{std::move(uid), points});
    return ReadReply<DiscountEstimateResponse>(Exchange(
        ENDPOINT_DISCOUNT_ESTIMATE, std::move(body), Method::POST, std::move(onSuccess), std::move(onError)));
}

// Differs from EstimateDiscount in endpoint and request record, and yields the same response type.
// The record is filled by position and takes points first, where DiscountEstimateRequest takes uid
// first.
engine::Task<std::shared_ptr<DiscountEstimateResponse>> DiscountService::EstimateDiscountMobile(
    Text uid, double points, OnSuccess onSuccess, OnError onError) const {
    std::string body = platform::json::WriteText(MobileDiscountEstimateRequest{points, std::move(uid)});
    return ReadReply<DiscountEstimateResponse>(Exchange(ENDPOINT_DISCOUNT_ESTIMATE_MOBILE, std::move(body),
                                                        Method::POST, std::move(onSuccess),
                                                        std::move(onError)));
}

// Reuses the mobile estimate's request record, so a change to that record alters both calls. Only
// the endpoint and the response type tell creating from estimating.
engine::Task<std::shared_ptr<MobileDiscountCreateResponse>> DiscountService::CreateDiscountMobile(
    Text uid, double points, OnSuccess onSuccess, OnError onError) const {
    std::string body = platform::json::WriteText(MobileDiscountEstimateRequest{points, std::move(uid)});
    return ReadReply<MobileDiscountCreateResponse>(Exchange(ENDPOINT_DISCOUNT_CREATE_MOBILE, std::move(body),
                                                            Method::POST, std::move(onSuccess),
                                                            std::move(onError)));
}

engine::Task<std::shared_ptr<DiscountCreateInvestmentResponse>> DiscountService::CreateInvestment(
    Text walletAddress, double points, Text uid, OnSuccess onSuccess, OnError onError) const {
    // Filled by position: walletAddress and uid are both Text, so exchanging them would still
    // compile and send each under the other's name.
    std::string body = platform::json::WriteText(
        DiscountCreateInvestmentRequest{std::move(walletAddress), points, std::move(uid)});
    return ReadReply<DiscountCreateInvestmentResponse>(Exchange(
        ENDPOINT_CREATE_INVESTMENT, std::move(body), Method::POST, std::move(onSuccess), std::move(onError)));
}

engine::Task<std::shared_ptr<DiscountConfirmInvestmentResponse>> DiscountService::DiscountConfirmInvestment(
    Text walletAddress, Text message, Text signature, double investedPoints, Text uid, OnSuccess onSuccess,
    OnError onError) const {
    // The first three fields are all Text and filled by position, so their order must match the
    // record's; the compiler would not notice a swapped message and signature.
    std::string body = platform::json::WriteText(DiscountConfirmInvestmentRequest{
        std::move(walletAddress), std::move(message), std::move(signature), investedPoints, std::move(uid)});
    return ReadReply<DiscountConfirmInvestmentResponse>(Exchange(ENDPOINT_CONFIRM_INVESTMENT, std::move(body),
                                                                 Method::POST, std::move(onSuccess),
                                                                 std::move(onError)));
}

engine::Task<bool> DiscountService::DiscountExists(Text uid, OnSuccess onSuccess, OnError onError) const {
    // WithId needs a string, so an absent uid becomes empty text, and the request is still sent.
    std::string endpoint = WithId(ENDPOINT_CHECK_DISCOUNT_EXISTS, uid.value_or(""));
    return HasBody(Exchange(std::move(endpoint), {}, Method::GET, std::move(onSuccess), std::move(onError)));
}

// A null pointer means that the exchange failed or the reply held no value, which is not the same
// as a list without items. Test the pointer before looking at the list.
engine::Task<std::shared_ptr<std::vector<ActiveDiscountItem>>> DiscountService::GetActiveDiscountsList(
    OnSuccess onSuccess, OnError onError) const {
    return ReadReply<std::vector<ActiveDiscountItem>>(
        Exchange(ENDPOINT_GET_DISCOUNT_LIST, {}, Method::GET, std::move(onSuccess), std::move(onError)));
}

}  // namespace vxc
