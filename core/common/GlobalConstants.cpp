/*
 * Looks up the display names of coin packs in a static table keyed by product id.
 */
#include "core/common/GlobalConstants.h"

namespace vxc {

const std::map<std::string, std::string, std::less<>>& GlobalConstants::CurrencyBoxNames::GlimbBoxNames() {
    // The number in an id is the paid plus the free amount: currency_pack_260 stands for 200 + 60.
    static const std::map<std::string, std::string, std::less<>> names{
        {GLIMB_BOX_50_X, "GLIMB-BoX: 50x GLIMB-X + 10x FREE"},
        {GLIMB_BOX_200_X, "GLIMB-BoX: 200x GLIMB-X + 60x FREE"},
        {GLIMB_BOX_1000_X, "GLIMB-BoX: 1000x GLIMB-X + 110x FREE"},
        {GLIMB_BOX_2000_X, "GLIMB-BoX: 2000x GLIMB-X + 220x FREE"},
        {GLIMB_BOX_5000_X, "GLIMB-BoX: 5000x GLIMB-X + 440x FREE"},
    };
    return names;
}

std::string GlobalConstants::CurrencyBoxNames::GetGlimbBoxNameById(std::string_view id) {
    const auto& names = GlimbBoxNames();
    // The map's std::less<> lets find take the string_view without building a std::string.
    auto it = names.find(id);
    return it == names.end() ? std::string() : it->second;
}

}  // namespace vxc
