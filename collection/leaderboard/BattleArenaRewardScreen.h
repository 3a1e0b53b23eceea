#pragma once
// BattleArenaRewardScreen: the rewards of a finished arena season, opened by ScreenManager once
// the main menu is in front: XP, points and the two kinds of eggs, each hidden when there is
// none. Continue acknowledges the reward to the server (so it does not come back at the next
// sign-in) and closes on success; a failure shows its message and both buttons work again.
//
// Template "BattleArenaRewardScreen": root with "XPText", "PointsText", "Eggs" and "EggsBetter"
// (EggReward), "ContinueButton" and "CloseButton".

#include <string>

#include "collection/leaderboard/EggReward.h"
#include "core/screens/IBattleArenaRewardPopup.h"
#include "core/screens/Popup.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace vxc {

class BattleArenaRewardScreen : public Popup, public IBattleArenaRewardPopup {
public:
    static constexpr char TEMPLATE_NAME[] = "BattleArenaRewardScreen";
    static constexpr char XP_REWARD_SUFFIX[] = " XP";
    static constexpr char POINT_REWARD_SUFFIX[] = " PTS";

    void Init(const BattleArenaRewards& rewards) override;
    engine::Task<void> Continue();

    const std::string& ArenaUid() const { return _arenaUID; }

    static void RegisterTemplate();

private:
    void SetButtons(bool interactable);

    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _continueButton;
    engine::Ref<engine::Text> _xp;
    engine::Ref<engine::Text> _points;
    engine::Ref<EggReward> _eggs;
    engine::Ref<EggReward> _eggsBetter;
    std::string _arenaUID;
};

}  // namespace vxc
