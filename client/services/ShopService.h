#pragma once
// ShopService: the game server's requests for the shop, coin packs and collected shop items. Built once by
// APIManager; keeps no state.
//
// Parsing operations (three attempts; the task gives no value, results go to onSuccess). A failure
// reports "[ShopService] <Operation>: <detail>" to the log and onError and stores nothing: an empty
// reply "Response is empty", a failed exchange (status 400 or above) "Request failed with HTTP status
// <status>", a null reply "Deserialized result is null", an unreadable reply or a fault while storing,
// opening popups or in onSuccess "An unexpected error occurred: <message>" (the store has already
// happened when onSuccess faults).
// - GetShop: GET "/shop/" as a list of ShopRaritySection, stored with
//   GameData.SetShopRaritySectionData (raising OnShopRaritySectionDataChanged), then onSuccess.
// - GetCoinPacks: GET "/shop/coins-packs/" as a list of CoinPackItem, stored with
//   GameData.SetCoinPackSectionData (no event), then onSuccess.
// - GetShopUserItems: GET "/shop/user-items/" as ShopRewards; stores nothing, queues one reward popup
//   per entry of Results in list order (ScreenManager.ShowShopRewardPopup), then onSuccess with the
//   record. Only the returned page is read; "next" is not followed.
//
// AckUserItems(uid): an empty uid reports "Uid cannot be null or empty." and sends nothing. Otherwise
// PATCHes "/shop/user-items/<uid>/ack/" (the uid percent-escaped as one segment) with an empty body, the
// caller's callbacks handed to the core (onSuccess only for a status below 400); the reply is not read.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/services/BaseService.h"
#include "core/gamedata/CoinPackItem.h"
#include "core/gamedata/ShopRaritySection.h"
#include "core/gamedata/ShopRewards.h"
#include "engine/Task.h"

namespace vxc {

class ShopService : public BaseService {
public:
    static constexpr char SERVICE_NAME[] = "ShopService";

    static constexpr char ENDPOINT_SHOP[] = "/shop/";
    static constexpr char ENDPOINT_SHOP_COIN_PACKS[] = "/shop/coins-packs/";
    static constexpr char ENDPOINT_SHOP_USER_ITEMS[] = "/shop/user-items/";
    // {0} the granted item's uid.
    static constexpr char ENDPOINT_SHOP_USER_ITEMS_ACK[] = "/shop/user-items/{0}/ack/";

    static constexpr char ERROR_GET_SHOP[] =
        "Something went wrong. Please refresh the game for your Shop to open up.";
    static constexpr char ERROR_GET_SHOP_COIN_PACKS[] =
        "Something went wrong. Please refresh the game for your Shop to open up.";
    static constexpr char ERROR_GET_USER_ITEMS[] = "Please refresh the game for your inventory to update.";
    static constexpr char ERROR_ACK_USER_ITEMS[] =
        "Something went wrong, please refresh the game and try purchasing again.";

    static constexpr char DETAIL_RESULT_NULL[] = "Deserialized result is null";
    // Followed by the fault's message.
    static constexpr char DETAIL_UNEXPECTED[] = "An unexpected error occurred: ";
    static constexpr char DETAIL_UID_REQUIRED[] = "Uid cannot be null or empty.";

    ShopService(std::string baseUrl, bool enableAPIMocking, HttpTransport transport)
        : BaseService(SERVICE_NAME, std::move(baseUrl), enableAPIMocking, std::move(transport)) {}

    engine::Task<void> GetShop(OnResult<std::vector<ShopRaritySection>> onSuccess = nullptr,
                               OnError onError = nullptr) const;
    engine::Task<void> GetCoinPacks(OnResult<std::vector<CoinPackItem>> onSuccess = nullptr,
                                    OnError onError = nullptr) const;
    engine::Task<void> GetShopUserItems(OnResult<ShopRewards> onSuccess = nullptr,
                                        OnError onError = nullptr) const;
    engine::Task<void> AckUserItems(std::string uid, OnSuccess onSuccess = nullptr,
                                    OnError onError = nullptr) const;

private:
    // The wording of the parsing operations' failures.
    static constexpr ReplyRules RULES{.Null = DETAIL_RESULT_NULL, .Fault = DETAIL_UNEXPECTED};
};

}  // namespace vxc
