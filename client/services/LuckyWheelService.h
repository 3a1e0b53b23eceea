#pragma once
// LuckyWheelService: the game server's requests for lucky-wheel spins. The server decides every
// spin and its reward; the client only asks and shows. Built once by APIManager; keeps no state.
//
// Every request goes to the base URL with three attempts and hands no callbacks to the core. An
// empty argument reports its own text ("[LuckyWheelService] SpinWheel: Uid cannot be null or
// empty.", "... Address/Message/Signature cannot be null or empty.", checked in that order) and
// sends nothing. The reply failures report "[LuckyWheelService] <Operation>: <detail>" to the log
// and onError: "Response is empty", "Request failed with HTTP status <n>" (a status of 400 or
// above: an error body is never read as a spin), "Deserialized object is null", "JSON
// deserialization failed - <message>" (a "reward_type" that names no reward kind included). After
// a report the result is null, no follow-up runs and onSuccess is not called.
// - CheckFreeSpin / CheckMobileFreeSpin: GET "/lucky-wheel/check-free-spin/" and
//   "/lucky-wheel/check-mob-spin/" as FreeSpinResponse.
// - FreeSpin: POST "/lucky-wheel/free-spin/", empty body.
// - SpinWheel(uid): POST "/lucky-wheel/spin/" with {"uid":"<egg uid>"}; awaits the egg refresh
//   before onSuccess (its failures go to the log only and do not stop the spin).
// - MobileSpinWheel: POST "/lucky-wheel/mob-spin/", empty body; then reads the coin balance
//   afresh from the server. No balance: "Deserialized object is null"; no stored player or
//   account record: "LocalDataStorage Instance issues"; either way the reward is not passed on.
//   Otherwise the stored account's coins take the server's balance, then onSuccess.
// - CheckWheelAvailablePoints(walletAddress): POST "/lucky-wheel/points-available/" with
//   {"wallet_address":..} as DiscountPtsAvailableResponse.
// - CreateInvestment(walletAddress): POST "/lucky-wheel/create-investment/", same body, as
//   CreateInvestmentResponse (the message for the wallet to sign).
// - ConfirmInvestment(walletAddress, message, signature): POST "/lucky-wheel/confirm-investment/"
//   with {"wallet_address","message","message_signature"}, as the spin's WheelSpinResponse.
// A fault of a follow-up or of onSuccess reports the deserialization text with its message.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "client/records/CreateInvestmentResponse.h"
#include "client/records/DiscountPtsAvailableResponse.h"
#include "client/records/FreeSpinResponse.h"
#include "client/records/WheelSpinResponse.h"
#include "client/services/BaseService.h"
#include "engine/Task.h"

namespace vxc {

class LuckyWheelService : public BaseService {
public:
    static constexpr char SERVICE_NAME[] = "LuckyWheelService";

    static constexpr char ENDPOINT_LUCKY_WHEEL_SPIN[] = "/lucky-wheel/spin/";
    static constexpr char ENDPOINT_LUCKY_WHEEL_MOBILE_SPIN[] = "/lucky-wheel/mob-spin/";
    static constexpr char ENDPOINT_LUCKY_WHEEL_FREE_SPIN[] = "/lucky-wheel/free-spin/";
    static constexpr char ENDPOINT_LUCKY_WHEEL_CHECK_FREE[] = "/lucky-wheel/check-free-spin/";
    static constexpr char ENDPOINT_LUCKY_WHEEL_CHECK_MOBILE_FREE[] = "/lucky-wheel/check-mob-spin/";
    static constexpr char ENDPOINT_LUCKY_WHEEL_POINTS_AVAILABLE[] = "/lucky-wheel/points-available/";
    static constexpr char ENDPOINT_LUCKY_WHEEL_CREATE_INVESTMENT[] = "/lucky-wheel/create-investment/";
    static constexpr char ENDPOINT_LUCKY_WHEEL_CONFIRM_INVESTMENT[] = "/lucky-wheel/confirm-investment/";

    static constexpr char ERROR_LUCKY_WHEEL_SPIN[] =
        "Something went wrong, please refresh the game and try purchasing again.";
    static constexpr char ERROR_LUCKY_WHEEL_FREE_SPIN[] =
        "Something went wrong, please refresh the game and try purchasing again.";
    static constexpr char ERROR_LUCKY_WHEEL_CHECK_FREE[] =
        "Something went wrong, please refresh the game and try purchasing again.";
    static constexpr char ERROR_LUCKY_WHEEL[] =
        "Something went wrong, please refresh the game and try again.";

    static constexpr char DETAIL_UID_REQUIRED[] = "Uid cannot be null or empty.";
    static constexpr char DETAIL_ADDRESS_REQUIRED[] = "Address cannot be null or empty.";
    static constexpr char DETAIL_MESSAGE_REQUIRED[] = "Message cannot be null or empty.";
    static constexpr char DETAIL_SIGNATURE_REQUIRED[] = "Signature cannot be null or empty.";
    static constexpr char DETAIL_STORAGE_ISSUES[] = "LocalDataStorage Instance issues";

    // The follow-ups of the paid spins; a null one is skipped (MobileSpinWheel then treats the
    // balance as unread).
    struct Refreshes {
        // Replaces the stored egg inventory with the server's (the facade's FetchEggs).
        std::function<engine::Task<void>()> FetchEggs;
        // The player's coin balance read from the server, none when the read failed (the
        // facade's GetUserDetails).
        std::function<engine::Task<std::optional<int>>()> GetUserCoins;
    };

    LuckyWheelService(std::string baseUrl, bool enableAPIMocking, HttpTransport transport,
                      Refreshes refreshes = {})
        : BaseService(SERVICE_NAME, std::move(baseUrl), enableAPIMocking, std::move(transport)),
          _refreshes(std::move(refreshes)) {}

    engine::Task<std::shared_ptr<FreeSpinResponse>> CheckFreeSpin(
        OnResult<FreeSpinResponse> onSuccess = nullptr, OnError onError = nullptr) const;
    engine::Task<std::shared_ptr<FreeSpinResponse>> CheckMobileFreeSpin(
        OnResult<FreeSpinResponse> onSuccess = nullptr, OnError onError = nullptr) const;
    engine::Task<std::shared_ptr<WheelSpinResponse>> SpinWheel(
        std::string uid, OnResult<WheelSpinResponse> onSuccess = nullptr, OnError onError = nullptr) const;
    engine::Task<std::shared_ptr<WheelSpinResponse>> MobileSpinWheel(
        OnResult<WheelSpinResponse> onSuccess = nullptr, OnError onError = nullptr) const;
    engine::Task<std::shared_ptr<WheelSpinResponse>> FreeSpin(OnResult<WheelSpinResponse> onSuccess = nullptr,
                                                              OnError onError = nullptr) const;
    engine::Task<std::shared_ptr<DiscountPtsAvailableResponse>> CheckWheelAvailablePoints(
        std::string walletAddress, OnResult<DiscountPtsAvailableResponse> onSuccess = nullptr,
        OnError onError = nullptr) const;
    engine::Task<std::shared_ptr<CreateInvestmentResponse>> CreateInvestment(
        std::string walletAddress, OnResult<CreateInvestmentResponse> onSuccess = nullptr,
        OnError onError = nullptr) const;
    engine::Task<std::shared_ptr<WheelSpinResponse>> ConfirmInvestment(
        std::string walletAddress, std::string message, std::string signature,
        OnResult<WheelSpinResponse> onSuccess = nullptr, OnError onError = nullptr) const;

private:
    static engine::Task<std::shared_ptr<WheelSpinResponse>> ThenPassOn(
        engine::Task<std::shared_ptr<WheelSpinResponse>> spin, std::shared_ptr<std::string> failure,
        OnError onError);

    Refreshes _refreshes;
};

}  // namespace vxc
