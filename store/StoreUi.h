#pragma once
// What the shop's screens and popups share: icons, the lootbox name of a title, price texts, the
// player's coins and seasonal XP, and making a template under a parent. Main thread only.

#include <optional>
#include <string>

#include "core/common/GlobalConstants.h"
#include "core/gamedata/DiscountData.h"
#include "engine/GameObject.h"

namespace vxc {

class TransactionPlatform;

class StoreUi final {
public:
    StoreUi() = delete;

    static constexpr char GLIMB_SUFFIX[] = "$ GLIMB";

    // The sprite name of the icon under that key ("" when there is none).
    static std::string Icon(const std::string& key);
    // The title without any "Lootbox " (exact match), in upper case.
    static std::string LootboxName(const std::string& title);
    // "{0}{1}": the amount in its shortest form, then the suffix (4.5$ GLIMB).
    static std::string PriceText(float amount, const std::string& suffix = GLIMB_SUFFIX);
    // The signed-in player's coins (none when the record has no count or there is no record).
    static std::optional<int> Coins();
    static int SeasonalXP();
    static TransactionPlatform* Platform();

    // The discount the player chose for that shop item and has not used yet (points above 0),
    // from CachedAPIData; none otherwise. ForgetDiscount drops it once it is used.
    static std::optional<DiscountData> RecordedDiscount(const std::string& shopItemUid);
    static void ForgetDiscount(const std::string& shopItemUid);

    // While a request's onError runs: the server's reason in the failed reply's body
    // ({"detail": "..."}); none when the body names none or no failed reply is at hand.
    static std::optional<std::string> ServerReason();

    // The species a name stands for, letter case ignored (a decimal number names the species of
    // that value, as the enumeration's parser takes it); none for any other text.
    static std::optional<GlobalConstants::Alien> ParseSpecies(std::string_view name);
    // The rarity's member name ("LEGENDARY").
    static std::string RarityName(GlobalConstants::AlienRarity rarity);

    // The template made under `parent` and renamed (when a name is given); null when it cannot be made.
    static engine::GameObject* Spawn(const std::string& templateName, engine::GameObject* parent,
                                     const std::string& name = "");
    template <class T>
    static T* SpawnComponent(const std::string& templateName, engine::GameObject* parent,
                             const std::string& name = "") {
        engine::GameObject* object = Spawn(templateName, parent, name);
        return object ? object->GetComponent<T>() : nullptr;
    }
};

}  // namespace vxc
