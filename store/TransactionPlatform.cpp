/*
 * Holds what the store platforms have in common: the map from an egg's rarity to its payment type,
 * the rarity table, and the builders of store keys. The key builders are plain formatting and
 * check nothing, so a wrong argument yields a key that simply matches no product.
 */
#include "store/TransactionPlatform.h"

#include <fmt/format.h>

namespace vxc {

namespace {
using Rarity = GlobalConstants::AlienRarity;
using Type = GlobalConstants::TransactionType;
}  // namespace

// NONE is left out on purpose of the lookup: find() gives end() for it, and callers must handle
// that before using the entry.
TransactionPlatform::TransactionPlatform(AlienRarityStorage alienRarityStorage)
    : EGG_BOOST_CHANCE_MAP{{Rarity::COMMON, Type::TX_TYPE_EGG_BOOST_CHANCE_COMMON},
                           {Rarity::UNCOMMON, Type::TX_TYPE_EGG_BOOST_CHANCE_UNCOMMON},
                           {Rarity::RARE, Type::TX_TYPE_EGG_BOOST_CHANCE_RARE},
                           {Rarity::EPIC, Type::TX_TYPE_EGG_BOOST_CHANCE_EPIC},
                           {Rarity::LEGENDARY, Type::TX_TYPE_EGG_BOOST_CHANCE_LEGENDARY},
                           {Rarity::MYTHIC, Type::TX_TYPE_EGG_BOOST_CHANCE_MYTHIC}},
      _alienRarityStorage(std::move(alienRarityStorage)) {}

// 30 minutes give "revive_30m".
std::string TransactionPlatform::GetAlienReviveTransactionKey(int minutes) {
    return fmt::format("revive_{0}m", minutes);
}

std::string TransactionPlatform::GetEggTimeTransactionKey(int minutes) {
    return fmt::format("time_boost_{0}m", minutes);
}

// The multiplier counts steps of ten and comes before the rarity: 3 and "rare" give
// "boost_hatch_chance30_rare". The rarity text goes in as given, letter case included.
std::string TransactionPlatform::GetEggChanceTransactionKey(const std::string& rarity, int multiplier) {
    return fmt::format("boost_hatch_chance{0}_{1}", multiplier * 10, rarity);
}

// The name is appended unchanged, so the caller must pass it in the letter case the store key
// uses.
std::string TransactionPlatform::GetEggShopItemTransactionKey(const std::string& alienName) {
    return "lootbox_egg_" + alienName;
}

std::string TransactionPlatform::GetEmoteShopItemTransactionKey(const std::string& alienName) {
    return "lootbox_emote_" + alienName;
}

}  // namespace vxc
