#include "store/StoreUi.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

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
    for (auto at = name.find(WORD); at != std::string::npos; at = name.find(WORD, at))
        name.erase(at, WORD.size());
    return ScreenTemplates::ToUpper(name);
}

std::string StoreUi::PriceText(float amount, const std::string& suffix) {
    return fmt::format("{}{}", amount, suffix);
}

std::optional<int> StoreUi::Coins() {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    if (!storage || !storage->PlayerData || !storage->PlayerData->GetPlayerOnboardData()) return std::nullopt;
    return storage->PlayerData->GetPlayerOnboardData()->Coins();
}

int StoreUi::SeasonalXP() {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    if (!storage || !storage->GameData || !storage->GameData->GetDailyTaskData()) return 0;
    return storage->GameData->GetDailyTaskData()->SeasonalXP;
}

std::optional<GlobalConstants::Alien> StoreUi::ParseSpecies(std::string_view name) {
    static constexpr std::array<std::string_view, 22> NAMES = {
        "YOMAMMA", "MARINIAC", "HYDROPHANT", "GATEAR",  "HOVEYE",  "CARNALGAE", "VIXENTRIA", "GOTGAARI",
        "SCRAT",   "ZAPTAIL",  "TICTICK",    "CRICKET", "RICINOX", "VOSTMA",    "SHROOM",    "FLASHER",
        "KAPPID",  "CHIRCHIP", "GRUNT",      "HYDEEK",  "BLOBBY",  "TERRORPHIN"};
    const std::string upper = ScreenTemplates::ToUpper(std::string(name));
    for (std::size_t i = 0; i < NAMES.size(); ++i)
        if (upper == NAMES[i]) return static_cast<GlobalConstants::Alien>(i);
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
    const auto index = static_cast<std::size_t>(rarity);
    return index < NAMES.size() ? std::string(NAMES[index]) : std::to_string(static_cast<int>(rarity));
}

TransactionPlatform* StoreUi::Platform() { return TransactionManager::Instance().get(); }

engine::GameObject* StoreUi::Spawn(const std::string& templateName, engine::GameObject* parent,
                                   const std::string& name) {
    engine::GameObject* object = engine::Templates::Instantiate(templateName, parent);
    if (object && !name.empty()) object->SetName(name);
    return object;
}

}  // namespace vxc
