#pragma once
// The tabs of the profile screen and of its collectibles panel, with their tab buttons and
// controllers (the shared tab machinery over these enumerations).

#include <cstdint>

#include "core/screens/PanelController.h"
#include "core/widgets/ButtonToggler.h"

namespace vxc {

enum class ProfilePanelType : std::int32_t {
    None = 0,
    Collectibles = 1,
    MatchHistory = 2,
    Referrals = 3,
    Friends = 4
};
enum class CollectiblePanelType : std::int32_t {
    None = 0,
    Trophies = 1,
    Emotes = 2,
    Borders = 3,
    Arenas = 4
};

class ProfileButtonToggler : public ButtonToggler<ProfilePanelType> {};
class CollectibleButtonToggler : public ButtonToggler<CollectiblePanelType> {};
class ProfilePanelController : public PanelController<ProfilePanelType, ProfileButtonToggler> {};
class CollectiblePanelController : public PanelController<CollectiblePanelType, CollectibleButtonToggler> {};

}  // namespace vxc
