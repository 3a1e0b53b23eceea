#pragma once
// What ScreenManager needs of the popup it opens for a finished arena season's reward: the
// popup itself belongs to the collection screens, found by this interface on the object made
// from its template.

#include "core/gamedata/BattleArenaRewards.h"

namespace vxc {

class IBattleArenaRewardPopup {
public:
    virtual ~IBattleArenaRewardPopup() = default;

    // Shows the reward; called once, right after the popup was instantiated.
    virtual void Init(const BattleArenaRewards& rewards) = 0;
};

}  // namespace vxc
