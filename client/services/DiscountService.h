#pragma once
// DiscountService: the game server's requests for discounts on shop items, bought with points
// (the mobile group, "coins") or with a wallet's staking points. Built once by APIManager; keeps
// no state, stores nothing and logs nothing itself.
//
// Every request goes to the base URL with three attempts, with the caller's callbacks handed to
// the core: onSuccess (no argument) when the exchange succeeds, onError with the core's text when
// it fails. No argument is checked: an absent text is sent as JSON null (an absent uid leaves
// "/shop/discounts/active//"). The reply body is then read as the operation's record:
// - no reply at all (the attempts ran out), or a body that is not JSON of the record's shape
//   (plain text, an array for an object), faults the task with ReplyError; callers catch it;
// - the JSON null, white space or an empty body give null (onSuccess has run if the exchange
//   succeeded);
// - a failed exchange (status 400 or above) gives null too, whatever its body: an error body
//   is never passed on as a price, a discount or a list (onError has run);
// - otherwise the record.
//
// POST bodies, members in this order, doubles with a decimal point (3 is 3.0):
// - CheckAvailablePoints(walletAddress): "/shop/discounts/points-available/",
//   {"wallet_address"}, as DiscountPtsAvailableResponse.
// - EstimateDiscount(uid, points): "/shop/discounts/estimate/", {"uid","points"}, as
//   DiscountEstimateResponse.
// - EstimateDiscountMobile(uid, points): "/shop/discounts/mobile/estimate/",
//   {"coins","shop_item_uid"}, as DiscountEstimateResponse.
// - CreateDiscountMobile(uid, points): "/shop/discounts/mobile/create/", the same body, as
//   MobileDiscountCreateResponse.
// - CreateInvestment(walletAddress, points, uid): "/shop/discounts/create-investment/",
//   {"wallet_address","invested_points","shop_item_uid"}, as DiscountCreateInvestmentResponse.
// - DiscountConfirmInvestment(walletAddress, message, signature, investedPoints, uid):
//   "/shop/discounts/confirm-investment/", {"wallet_address","message","message_signature",
//   "invested_points","shop_item_uid"}, as DiscountConfirmInvestmentResponse.
// GETs:
// - GetActiveDiscountsList: "/shop/discounts/active/", a JSON array of ActiveDiscountItem.
// - DiscountExists(uid): "/shop/discounts/active/<uid>/"; true when the exchange succeeded with
//   a non-empty body, false otherwise (an error body is no discount). Never faults.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "client/records/ActiveDiscountItem.h"
#include "client/records/DiscountConfirmInvestmentResponse.h"
#include "client/records/DiscountCreateInvestmentResponse.h"
#include "client/records/DiscountEstimateResponse.h"
#include "client/records/DiscountPtsAvailableResponse.h"
#include "client/records/MobileDiscountCreateResponse.h"
#include "client/services/BaseService.h"
#include "engine/Task.h"

namespace vxc {

class DiscountService : public BaseService {
public:
    static constexpr char SERVICE_NAME[] = "DiscountService";

    static constexpr char ENDPOINT_DISCOUNT_POINTS_AVAILABLE[] = "/shop/discounts/points-available/";
    static constexpr char ENDPOINT_DISCOUNT_ESTIMATE[] = "/shop/discounts/estimate/";
    static constexpr char ENDPOINT_DISCOUNT_ESTIMATE_MOBILE[] = "/shop/discounts/mobile/estimate/";
    static constexpr char ENDPOINT_DISCOUNT_CREATE_MOBILE[] = "/shop/discounts/mobile/create/";
    static constexpr char ENDPOINT_GET_DISCOUNT_LIST[] = "/shop/discounts/active/";
    static constexpr char ENDPOINT_CREATE_INVESTMENT[] = "/shop/discounts/create-investment/";
    static constexpr char ENDPOINT_CONFIRM_INVESTMENT[] = "/shop/discounts/confirm-investment/";
    // {0} the shop item's uid.
    static constexpr char ENDPOINT_CHECK_DISCOUNT_EXISTS[] = "/shop/discounts/active/{0}/";

    static constexpr char ERROR_DISCOUNT[] = "Something went wrong, please refresh the game and try again.";

    // The fault of a reply that is missing or cannot be read as the operation's record; what()
    // is the reader's message.
    class ReplyError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };
    static constexpr char NO_REPLY[] = "no reply to read";

    using Text = std::optional<std::string>;

    DiscountService(std::string baseUrl, bool enableAPIMocking, HttpTransport transport)
        : BaseService(SERVICE_NAME, std::move(baseUrl), enableAPIMocking, std::move(transport)) {}

    engine::Task<std::shared_ptr<DiscountPtsAvailableResponse>> CheckAvailablePoints(
        Text walletAddress, OnSuccess onSuccess = nullptr, OnError onError = nullptr) const;
    engine::Task<std::shared_ptr<DiscountEstimateResponse>> EstimateDiscount(Text uid, double points,
                                                                             OnSuccess onSuccess = nullptr,
                                                                             OnError onError = nullptr) const;
    engine::Task<std::shared_ptr<DiscountEstimateResponse>> EstimateDiscountMobile(
        Text uid, double points, OnSuccess onSuccess = nullptr, OnError onError = nullptr) const;
    engine::Task<std::shared_ptr<MobileDiscountCreateResponse>> CreateDiscountMobile(
        Text uid, double points, OnSuccess onSuccess = nullptr, OnError onError = nullptr) const;
    engine::Task<std::shared_ptr<DiscountCreateInvestmentResponse>> CreateInvestment(
        Text walletAddress, double points, Text uid, OnSuccess onSuccess = nullptr,
        OnError onError = nullptr) const;
    engine::Task<std::shared_ptr<DiscountConfirmInvestmentResponse>> DiscountConfirmInvestment(
        Text walletAddress, Text message, Text signature, double investedPoints, Text uid,
        OnSuccess onSuccess = nullptr, OnError onError = nullptr) const;
    engine::Task<bool> DiscountExists(Text uid, OnSuccess onSuccess = nullptr,
                                      OnError onError = nullptr) const;
    engine::Task<std::shared_ptr<std::vector<ActiveDiscountItem>>> GetActiveDiscountsList(
        OnSuccess onSuccess = nullptr, OnError onError = nullptr) const;

private:
    template <class T>
    static engine::Task<std::shared_ptr<T>> ReadReply(engine::Task<ServiceReply> exchange);

    engine::Task<ServiceReply> Exchange(std::string endpoint, std::string body, Method verb,
                                        OnSuccess onSuccess, OnError onError) const;
};

}  // namespace vxc
