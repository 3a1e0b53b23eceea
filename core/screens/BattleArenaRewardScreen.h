#pragma once
// BattleArenaRewardScreen: the popup with the rewards of one finished arena season; made by
// ScreenManager once the main menu is in front. It stays until the player presses continue.
//
// Template "BattleArenaRewardScreen": root "BattleArenaRewardScreen" with "XPText" ("<XP> XP"),
// "PointsText" ("<points> PTS"), each hidden unless its number is above 0; "RandomEggs" and
// "BetterEggs", the plain and the better eggs, each hidden when it holds no egg, with one count
// text per rarity ("Common" to "Mythical"); and "ContinueButton".

#include <array>
#include <string>

#include "core/gamedata/BattleArenaRewards.h"
#include "core/screens/Popup.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

namespace vxc {

class BattleArenaRewardScreen : public Popup {
public:
    static constexpr char TEMPLATE_NAME[] = "BattleArenaRewardScreen";
    static constexpr char XP_SUFFIX[] = " XP";
    static constexpr char POINTS_SUFFIX[] = " PTS";
    static constexpr std::size_t RARITY_COUNT = 6;
    // The rarities in the order of the egg counts, common first.
    static constexpr std::array<const char*, RARITY_COUNT> RARITY_NAMES = {"Common", "Uncommon",  "Rare",
                                                                           "Epic",   "Legendary", "Mythical"};

    struct EggGroup {
        engine::Ref<engine::GameObject> root;
        std::array<engine::Ref<engine::Text>, RARITY_COUNT> counts;
    };

    // Remembers the arena's uid and shows the rewards. Called once on a fresh copy of the template.
    void Init(const BattleArenaRewards& rewards);
    const std::string& ArenaUid() const { return _arenaUid; }

    // Designer set-up.
    void SetWidgets(engine::Text* xpText, engine::Text* pointsText, EggGroup randomEggs, EggGroup betterEggs);

    static void RegisterTemplate();

private:
    static void ShowGroup(const EggGroup& group, const std::array<int, RARITY_COUNT>& counts);

    std::string _arenaUid;
    engine::Ref<engine::Text> _xpText;
    engine::Ref<engine::Text> _pointsText;
    EggGroup _randomEggs;
    EggGroup _betterEggs;
};

}  // namespace vxc
