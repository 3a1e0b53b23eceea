/*
 * Reads the list of species tables and finds entries by exact, case-sensitive name: FindSpecies
 * picks the species, then Find picks its attack. Both scan in order, so the first of several equal
 * names wins.
 */
#include "core/assets/AlienAttackAnimations.h"

#include "core/assets/Assets.h"

namespace vxc {
namespace {

// Mirrors the asset's outer object, whose "Animations" member holds the array; LoadAll unwraps it.
struct AnimationList {
    std::vector<AlienAttackAnimations> Animations;

    static constexpr auto Fields() {
        return std::tuple{platform::json::Field("Animations", &AnimationList::Animations)};
    }
};

}  // namespace

const AlienAttackAnimations::AlienAttackData* AlienAttackAnimations::Find(std::string_view attackName) const {
    for (const auto& entry : AlienAttacks) {
        // The pointer leads into AlienAttacks, so it holds only while this table lives unchanged.
        if (entry.Key == attackName) return &entry.Value;
    }
    return nullptr;
}

std::vector<AlienAttackAnimations> AlienAttackAnimations::LoadAll() {
    return Assets::Load<AnimationList>(ASSET_NAME).Animations;
}

// The result points into `all`, so the caller must keep that list; passing a temporary from
// LoadAll would leave the pointer dangling.
const AlienAttackAnimations* AlienAttackAnimations::FindSpecies(const std::vector<AlienAttackAnimations>& all,
                                                                std::string_view alienName) {
    for (const auto& species : all) {
        if (species.AlienName == alienName) return &species;
    }
    return nullptr;
}

}  // namespace vxc
