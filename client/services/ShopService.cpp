/*
 * Sends the shop requests through the base class and supplies what happens to each parsed record.
 * GetShop, GetCoinPacks and GetShopUserItems hand ParseRequestAsync a step that stores the record
 * or opens popups, and Discard drops the record from the resulting task. AckUserItems reads no
 * reply and takes the pass-through route instead.
 */
#include "client/services/ShopService.h"

#include "core/screens/ScreenManager.h"
#include "core/state/LocalDataStorage.h"

namespace vxc {
namespace {

using Sections = std::vector<ShopRaritySection>;
using CoinPacks = std::vector<CoinPackItem>;

// Without storage or GameData the record is skipped quietly and the step still finishes normally,
// so this raises no failure report.
engine::Task<void> StoreSections(std::shared_ptr<Sections> record) {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    if (storage != nullptr && storage->GameData) storage->GameData->SetShopRaritySectionData(*record);
    co_return;
}

engine::Task<void> StoreCoinPacks(std::shared_ptr<CoinPacks> record) {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    if (storage != nullptr && storage->GameData) storage->GameData->SetCoinPackSectionData(*record);
    co_return;
}

// Without a ScreenManager no popup is queued, and the step still completes.
engine::Task<void> QueueRewardPopups(std::shared_ptr<ShopRewards> record) {
    if (ScreenManager* screens = ScreenManager::Instance()) {
        for (const ShopReward& reward : record->Results) screens->ShowShopRewardPopup(reward);
    }
    co_return;
}

// Takes the task by value, so the coroutine owns it until the await ends.
template <class T>
engine::Task<void> Discard(engine::Task<std::shared_ptr<T>> fetch) {
    co_await fetch;
}

}  // namespace

engine::Task<void> ShopService::GetShop(OnResult<Sections> onSuccess, OnError onError) const {
    return Discard(
        ParseRequestAsync<Sections>("GetShop", Call{ENDPOINT_SHOP, {}, Method::GET, ERROR_GET_SHOP},
                                    StoreSections, std::move(onSuccess), std::move(onError), RULES));
}

engine::Task<void> ShopService::GetCoinPacks(OnResult<CoinPacks> onSuccess, OnError onError) const {
    return Discard(ParseRequestAsync<CoinPacks>(
        "GetCoinPacks", Call{ENDPOINT_SHOP_COIN_PACKS, {}, Method::GET, ERROR_GET_SHOP_COIN_PACKS},
        StoreCoinPacks, std::move(onSuccess), std::move(onError), RULES));
}

engine::Task<void> ShopService::GetShopUserItems(OnResult<ShopRewards> onSuccess, OnError onError) const {
    return Discard(ParseRequestAsync<ShopRewards>(
        "GetShopUserItems", Call{ENDPOINT_SHOP_USER_ITEMS, {}, Method::GET, ERROR_GET_USER_ITEMS},
        QueueRewardPopups, std::move(onSuccess), std::move(onError), RULES));
}

engine::Task<void> ShopService::AckUserItems(std::string uid, OnSuccess onSuccess, OnError onError) const {
    // A refused uid ends the coroutine here, after RequireText has reported it and before any
    // address is built.
    if (!RequireText("AckUserItems", "uid", uid, onError, DETAIL_UID_REQUIRED)) co_return;
    // Built before the await: g++ 12 mishandles temporaries of aggregates inside co_await.
    Call call{WithId(ENDPOINT_SHOP_USER_ITEMS_ACK, uid), "", Method::PATCH, ERROR_ACK_USER_ITEMS};
    co_await PassThroughRequestAsync(std::move(call), std::move(onSuccess), std::move(onError));
}

}  // namespace vxc
