#pragma once
// A coin-paying store platform for the collection tests, standing in until the store's own
// platform is on this branch: it prices through the facade and pays with coins as the phone
// platforms do (the coins request of the payment's type, then TransactionEvents with that type
// and, on failure, the Error popup with the server's text). Installed for the test's lifetime.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/api/APIManager.h"
#include "collection/payments/CollectionStore.h"
#include "core/assets/AlienRarityStorage.h"
#include "core/screens/ScreenManager.h"
#include "core/state/TransactionEvents.h"

namespace vxc::testing {

class CoinStore : public CollectionStore {
public:
    using TX = GlobalConstants::TransactionType;

    CoinStore() { SetInstance(this); }
    ~CoinStore() override { SetInstance(nullptr); }

    // What was paid, in order: the wire type, the uid paid for and the multiplier.
    struct Payment {
        std::string type;
        std::string uid;
        int multiplier = 0;
        float price = 0;
    };
    std::vector<Payment> payments;
    int resets = 0;

    void ReviveAlienPayment(std::string alienUid, float price, int multiplier) override {
        if (alienUid.empty()) return;
        Pay(TX::TX_TYPE_ALIEN_REVIVE, alienUid, multiplier, price,
            APIManager::PurchaseReviveAlienPaymentWithCoins(Text(TX::TX_TYPE_ALIEN_REVIVE), alienUid,
                                                            multiplier, Succeeded(TX::TX_TYPE_ALIEN_REVIVE),
                                                            Failed(TX::TX_TYPE_ALIEN_REVIVE)));
    }
    void BuyIncubatorSlotPayment(float price) override {
        Pay(TX::TX_TYPE_INCUBATOR_SLOT, "", 1, price,
            APIManager::PurchaseIncubatorSlotWithCoins(Text(TX::TX_TYPE_INCUBATOR_SLOT),
                                                       Succeeded(TX::TX_TYPE_INCUBATOR_SLOT),
                                                       Failed(TX::TX_TYPE_INCUBATOR_SLOT)));
    }
    void BoostEggHatchTimePayment(std::string eggUid, float price, int multiplier) override {
        if (eggUid.empty()) return;
        Pay(TX::TX_TYPE_EGG_BOOST_TIME, eggUid, multiplier, price,
            APIManager::PurchaseBoostEggHatchTimeWithCoins(Text(TX::TX_TYPE_EGG_BOOST_TIME), eggUid,
                                                           multiplier, Succeeded(TX::TX_TYPE_EGG_BOOST_TIME),
                                                           Failed(TX::TX_TYPE_EGG_BOOST_TIME)));
    }
    void BuySeasonPassPayment(float price) override {
        Pay(TX::TX_TYPE_SEASON_PASS, "", 1, price,
            APIManager::PurchaseSeasonPassWithCoins(Text(TX::TX_TYPE_SEASON_PASS),
                                                    Succeeded(TX::TX_TYPE_SEASON_PASS),
                                                    Failed(TX::TX_TYPE_SEASON_PASS)));
    }
    void BoostEggChancePayment(std::string eggUid, GlobalConstants::Alien alien, int chanceStepIncrease,
                               float price) override {
        auto rarity = AlienRarityStorage::Load().GetRarity(alien);
        if (rarity == GlobalConstants::AlienRarity::NONE || eggUid.empty()) return;
        TX type = static_cast<TX>(static_cast<int>(TX::TX_TYPE_EGG_BOOST_CHANCE_COMMON) +
                                  static_cast<int>(rarity) - 1);
        Pay(type, eggUid, chanceStepIncrease, price,
            APIManager::PurchaseBoostEggChanceTimeWithCoins(Text(type), eggUid, chanceStepIncrease,
                                                            Succeeded(type), Failed(type)));
    }
    void ResetTransactionState() override { ++resets; }

    engine::Task<std::shared_ptr<DynamicTimePriceResponse>> GetAlienRevivePrice(
        std::string alienId, int, OnPrice<DynamicTimePriceResponse> onSuccess, OnError onError) override {
        return APIManager::GetAlienRevivePrice(std::move(alienId), std::move(onSuccess), std::move(onError));
    }
    engine::Task<std::shared_ptr<EggChancePriceResponse>> GetEggChancePrice(
        std::string eggId, int, OnPrice<EggChancePriceResponse> onSuccess, OnError onError) override {
        return APIManager::GetEggChancePrice(std::move(eggId), std::move(onSuccess), std::move(onError));
    }
    engine::Task<std::shared_ptr<DynamicTimePriceResponse>> GetEggTimePrice(
        std::string eggId, int, OnPrice<DynamicTimePriceResponse> onSuccess, OnError onError) override {
        return APIManager::GetEggTimePrice(std::move(eggId), std::move(onSuccess), std::move(onError));
    }
    engine::Task<std::shared_ptr<PriceResponse>> GetIncubatorSlotPrice(OnPrice<PriceResponse> onSuccess,
                                                                       OnError onError) override {
        return APIManager::GetIncubatorSlotPrice(std::move(onSuccess), std::move(onError));
    }
    engine::Task<std::shared_ptr<PriceResponse>> GetSeasonPassPrice(OnPrice<PriceResponse> onSuccess,
                                                                    OnError onError) override {
        return APIManager::GetSeasonPassPrice(std::move(onSuccess), std::move(onError));
    }

private:
    static std::string Text(TX type) {
        static const std::map<TX, std::string> texts = {
            {TX::TX_TYPE_ALIEN_REVIVE, "alien_revive"},
            {TX::TX_TYPE_INCUBATOR_SLOT, "incubator_slot"},
            {TX::TX_TYPE_EGG_BOOST_TIME, "egg_boost_time"},
            {TX::TX_TYPE_EGG_BOOST_CHANCE_COMMON, "egg_boost_chance_common"},
            {TX::TX_TYPE_EGG_BOOST_CHANCE_UNCOMMON, "egg_boost_chance_uncommon"},
            {TX::TX_TYPE_EGG_BOOST_CHANCE_RARE, "egg_boost_chance_rare"},
            {TX::TX_TYPE_EGG_BOOST_CHANCE_EPIC, "egg_boost_chance_epic"},
            {TX::TX_TYPE_EGG_BOOST_CHANCE_LEGENDARY, "egg_boost_chance_legendary"},
            {TX::TX_TYPE_EGG_BOOST_CHANCE_MYTHIC, "egg_boost_chance_mythic"},
            {TX::TX_TYPE_SEASON_PASS, "season_pass"}};
        return texts.at(type);
    }
    static std::function<void()> Succeeded(TX type) {
        return [type] { TransactionEvents::OnTransactionSucceededInvoke(type); };
    }
    static std::function<void(const std::string&)> Failed(TX type) {
        return [type](const std::string& message) {
            TransactionEvents::OnTransactionFailedInvoke(type);
            ScreenManager::Instance()->ShowPopup(ScreenManager::PopupType::Error, message);
        };
    }
    void Pay(TX type, std::string uid, int multiplier, float price, engine::Task<void> call) {
        payments.push_back({Text(type), std::move(uid), multiplier, price});
        _calls.push_back(std::move(call));
    }

    std::vector<engine::Task<void>> _calls;
};

}  // namespace vxc::testing
