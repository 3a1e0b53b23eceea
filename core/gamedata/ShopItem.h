#pragma once
// One item of the shop: its prices, whether it can be bought now, and what it grants (aliens,
// borders, arenas, emotes, trophies). Plain data, constructed empty; a missing key keeps the
// member's value.

#include <string>
#include <tuple>
#include <vector>

#include "core/records/Alien.h"
#include "core/records/CollectibleDataBase.h"
#include "core/records/TrophyCollectibleData.h"
#include "platform/json/Field.h"

namespace vxc {

struct ShopItem {
    std::string Uid;
    std::string Title;
    int XP = 0;
    int Price = 0;
    int FinalPrice = 0;
    int MobilePrice = 0;
    bool IsAvailable = false;
    std::vector<Alien> Aliens;
    std::vector<CollectibleDataBase> Borders;
    std::vector<CollectibleDataBase> Arenas;
    std::vector<CollectibleDataBase> Emotes;
    std::vector<TrophyCollectibleData> Trophies;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("uid", &ShopItem::Uid),
                          Field("title", &ShopItem::Title),
                          Field("xp", &ShopItem::XP),
                          Field("price", &ShopItem::Price),
                          Field("final_price", &ShopItem::FinalPrice),
                          Field("mobile_price", &ShopItem::MobilePrice),
                          Field("is_available", &ShopItem::IsAvailable),
                          Field("aliens", &ShopItem::Aliens),
                          Field("borders", &ShopItem::Borders),
                          Field("arenas", &ShopItem::Arenas),
                          Field("emotes", &ShopItem::Emotes),
                          Field("trophies", &ShopItem::Trophies)};
    }
};

}  // namespace vxc
