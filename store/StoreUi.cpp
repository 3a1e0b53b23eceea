/*
 * Lookups and text helpers that read process-wide singletons: the icon storage, the local data
 * storage, the transaction manager and the service layer's failed reply. The class holds no state
 * of its own. The readers of local data check the storage and each record on the way before using
 * it, and answer nullopt or zero when a link is missing, so a screen can ask before the data has
 * arrived. RecordedDiscount and ForgetDiscount work on the same cached list, the first reading it
 * and the second removing from it.
 */
#include "store/StoreUi.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

#include "client/services/BaseService.h"
#include "core/assets/IconStorage.h"
#include "core/screens/ScreenTemplates.h"
#include "core/state/LocalDataStorage.h"
#include "engine/Templates.h"
#include "store/TransactionManager.h"

namespace vxc {

std::string StoreUi::Icon(const std::string& key) {
    IconStorage* icons = IconStorage::Instance();
    auto sprite = icons ? icons->GetIcon(key, SpriteSize::Default) : std::nullopt;
    return sprite ? sprite->Name : "";
}

std::string StoreUi::LootboxName(const std::string& title) {
    constexpr std::string_view WORD = "Lootbox ";
    std::string name = title;
    // The search resumes at the place of the last removal, because the text that followed has
    // moved there: "Lootbox Lootbox Egg" loses both words and becomes "EGG".
    for (auto at = name.find(WORD); at != std::string::npos; at = name.find(WORD, at))
        name.erase(at, WORD.size());
    return ScreenTemplates::ToUpper(name);
}

std::string StoreUi::PriceText(float amount, const std::string& suffix) {
    return fmt::format("{}{}", amount, suffix);
}

// Nullopt keeps a missing record apart from a real balance of 0.
std::optional<int> StoreUi::Coins() {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    if (!storage || !storage->PlayerData || !storage->PlayerData->GetPlayerOnboardData()) return std::nullopt;
    return storage->PlayerData->GetPlayerOnboardData()->Coins();
}

// Returns 0 both for no XP and for a missing record, so a caller cannot tell them apart.
int StoreUi::SeasonalXP() {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    if (!storage || !storage->GameData || !storage->GameData->GetDailyTaskData()) return 0;
    return storage->GameData->GetDailyTaskData()->SeasonalXP;
}

std::optional<GlobalConstants::Alien> StoreUi::ParseSpecies(std::string_view name) {
    // The position in this list is cast to the enumeration value, so the order must match
    // GlobalConstants::Alien and a new species needs its name at the matching place.
    static constexpr std::array<std::string_view, 22> NAMES = {
        "YOMAMMA", "MARINIAC", "HYDROPHANT", "GATEAR",  "HOVEYE",  "CARNALGAE", "VIXENTRIA", "GOTGAARI",
        "SCRAT",   "ZAPTAIL",  "TICTICK",    "CRICKET", "RICINOX", "VOSTMA",    "SHROOM",    "FLASHER",
        "KAPPID",  "CHIRCHIP", "GRUNT",      "HYDEEK",  "BLOBBY",  "TERRORPHIN"};
    const std::string upper = ScreenTemplates::ToUpper(std::string(name));
    for (std::size_t i = 0; i < NAMES.size(); ++i)
        if (upper == NAMES[i]) return static_cast<GlobalConstants::Alien>(i);
    // Only digits pass, and at most three of them, so std::stoi can neither throw nor overflow.
    // "007" gives 7, which is GOTGAARI; "21" is the last value accepted, and "22", "-1" and "0021"
    // give none.
    if (!name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
        name.size() < 4) {
        const int value = std::stoi(std::string(name));
        if (value < static_cast<int>(NAMES.size())) return static_cast<GlobalConstants::Alien>(value);
    }
    return std::nullopt;
}

std::string StoreUi::RarityName(GlobalConstants::AlienRarity rarity) {
    static constexpr std::array<std::string_view, 7> NAMES = {"NONE", "COMMON",    "UNCOMMON", "RARE",
                                                              "EPIC", "LEGENDARY", "MYTHIC"};
    // A negative value turns into a huge unsigned index, so the one comparison below covers both
    // ends of the range. A value outside the list is shown as its number, such as "7".
    const auto index = static_cast<std::size_t>(rarity);
    return index < NAMES.size() ? std::string(NAMES[index]) : std::to_string(static_cast<int>(rarity));
}

// The raw pointer does not keep the platform alive. It is null until one is set and may dangle
// after a replacement, so fetch it anew for each use instead of storing it.
TransactionPlatform* StoreUi::Platform() { return TransactionManager::Instance().get(); }

std::optional<DiscountData> StoreUi::RecordedDiscount(const std::string& shopItemUid) {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    if (shopItemUid.empty() || !storage || !storage->CachedAPIData) return std::nullopt;
    // The first entry with points wins; an entry with 0 points is passed over, so a later one for
    // the same item can still match.
    for (const DiscountData& entry : storage->CachedAPIData->DiscountData)
        if (entry.ShopItemId == shopItemUid && entry.DiscountAmount > 0) return entry;
    return std::nullopt;
}

void StoreUi::ForgetDiscount(const std::string& shopItemUid) {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    if (!storage || !storage->CachedAPIData) return;
    // Removes every entry of the item, those with 0 points included, so that no second entry shows
    // up as a discount after the first is used.
    std::erase_if(storage->CachedAPIData->DiscountData,
                  [&](const DiscountData& entry) { return entry.ShopItemId == shopItemUid; });
}

engine::GameObject* StoreUi::Spawn(const std::string& templateName, engine::GameObject* parent,
                                   const std::string& name) {
    engine::GameObject* object = engine::Templates::Instantiate(templateName, parent);
    if (object && !name.empty()) object->SetName(name);
    return object;
}

}  // namespace vxc

namespace vxc {

std::optional<std::string> StoreUi::ServerReason() {
    const ServiceReply* reply = BaseService::CurrentFailedReply();
    if (reply == nullptr || !reply->Body) return std::nullopt;
    // The last argument turns parse exceptions off: text that is not JSON gives a discarded value,
    // which fails the is_object test below. The tests run in this order because reading "detail"
    // from a constant value needs an object that holds the key.
    const nlohmann::json body = nlohmann::json::parse(*reply->Body, nullptr, false);
    if (!body.is_object() || !body.contains("detail") || !body["detail"].is_string()) return std::nullopt;
    std::string detail = body["detail"].get<std::string>();
    if (detail.empty()) return std::nullopt;
    return detail;
}

}  // namespace vxc
