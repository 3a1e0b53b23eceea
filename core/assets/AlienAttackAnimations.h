#pragma once
// The attack effects of one alien species (AlienName, as the match record names the species),
// keyed by attack name: "first", "second", "special", and "defense" for the defence. The combat
// animation controller looks a species up by name in the designer's list of these (asset
// "AlienAttackAnimations": {"Animations": [...]}).
//
// An attack's alternative sprites show on the attacking alien while it attacks: the back view
// on the local player's alien, the front view on the other's; they serve only when both are set.

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/assets/AttackData.h"
#include "core/assets/DesignerTable.h"
#include "core/assets/Sprite.h"
#include "platform/json/Field.h"

namespace vxc {

class AlienAttackAnimations {
public:
    static constexpr char ASSET_NAME[] = "AlienAttackAnimations";
    static constexpr char ATTACK_FIRST[] = "first";
    static constexpr char ATTACK_SECOND[] = "second";
    static constexpr char ATTACK_SPECIAL[] = "special";
    static constexpr char ATTACK_DEFENSE[] = "defense";

    struct AlienAttackData {
        vxc::AttackData attackData;
        std::optional<Sprite> altFrontImage;
        std::optional<Sprite> altBackImage;

        // Both alternative sprites are set.
        bool HasAltImages() const { return altFrontImage.has_value() && altBackImage.has_value(); }

        static constexpr auto Fields() {
            using platform::json::Field;
            return std::tuple{Field("attackData", &AlienAttackData::attackData),
                              Field("altFrontImage", &AlienAttackData::altFrontImage),
                              Field("altBackImage", &AlienAttackData::altBackImage)};
        }
    };

    std::string AlienName;
    DesignerTable<std::string, AlienAttackData> AlienAttacks;

    // The attack of that name; null when the table has none.
    const AlienAttackData* Find(std::string_view attackName) const;

    // The designer's list of every species' table. Throws AssetError when it cannot be read.
    static std::vector<AlienAttackAnimations> LoadAll();
    // The table of the species in `all`; null when none names it.
    static const AlienAttackAnimations* FindSpecies(const std::vector<AlienAttackAnimations>& all,
                                                    std::string_view alienName);

    static constexpr auto Fields() {
        using platform::json::Field;
        return std::tuple{Field("AlienName", &AlienAttackAnimations::AlienName),
                          Field("AlienAttacks", &AlienAttackAnimations::AlienAttacks)};
    }
};

}  // namespace vxc
