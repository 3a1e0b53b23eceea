// The shop's designer data against what the development server sells: every lootbox has its
// picture under the key the shop looks it up by (the title in upper case).

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "core/assets/SpriteStorage.h"

namespace vxc {
namespace {

TEST(ShopPicturesTest, EveryLootboxTheServerSellsHasItsShopPicture) {
    std::ifstream seedFile(VXC_DEVSERVER_SEED);
    const nlohmann::json seed = nlohmann::json::parse(seedFile);
    const SpriteStorage pictures = SpriteStorage::Load("ShopItemIconStorage");
    int items = 0;
    for (const auto& section : seed.at("shop")) {
        for (const auto& item : section.at("items")) {
            std::string key = item.at("title").get<std::string>();
            std::transform(key.begin(), key.end(), key.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
            EXPECT_TRUE(pictures.GetSprite(key, SpriteSize::Default).has_value()) << key;
            ++items;
        }
    }
    EXPECT_GT(items, 0);
}

}  // namespace
}  // namespace vxc
