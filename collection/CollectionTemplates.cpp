/*
 * Runs the template registration of the skill tree, incubator, alien, task, leaderboard, profile,
 * referral, season pass and settings classes in one pass. The classes keep their own names and
 * builders; as the two alien popups show, registering hands the engine a name and a function that
 * later builds the object tree under a given holder. A new screen or popup of this kind needs its
 * include and a line in Register, or its name gets no builder from here.
 */
#include "collection/CollectionTemplates.h"

#include "collection/aliens/AlienDetailPopup.h"
#include "collection/aliens/AlienHealingPopup.h"
#include "collection/aliens/MyAliensScreen.h"
#include "collection/incubator/EggHatchPopup.h"
#include "collection/incubator/EggHatchedPopup.h"
#include "collection/incubator/HatchBoostPopup.h"
#include "collection/incubator/IncubatorScreen.h"
#include "collection/incubator/IncubatorSlot.h"
#include "collection/incubator/PurchaseSlotPopup.h"
#include "collection/leaderboard/BattleArenaLeaderboardScreen.h"
#include "collection/leaderboard/BattleArenaRewardScreen.h"
#include "collection/leaderboard/LeaderboardPosition.h"
#include "collection/leaderboard/LeaderboardReward.h"
#include "collection/leaderboard/LeaderboardScreen.h"
#include "collection/profile/CollectibleItem.h"
#include "collection/profile/MatchHistoryPanel.h"
#include "collection/profile/ProfileScreen.h"
#include "collection/profile/ReferralPanel.h"
#include "collection/referral/ReferralPopup.h"
#include "collection/referral/UserRewardPopup.h"
#include "collection/seasonpass/SeasonPassScreen.h"
#include "collection/settings/AccountPopups.h"
#include "collection/settings/SettingsScreen.h"
#include "collection/skilltree/EnhanceBoonUI.h"
#include "collection/skilltree/SkillTreeScreen.h"
#include "collection/skilltree/TransmuteScreen.h"
#include "collection/skilltree/TransmuteSlot.h"
#include "collection/skilltree/TreePipe.h"
#include "collection/tasks/DailyTasksScreen.h"

namespace vxc {

void CollectionTemplates::Register() {
    TreePipe::RegisterTemplate();
    EnhanceBoonUI::RegisterTemplate();
    SkillTreeScreen::RegisterTemplate();
    TransmuteSlot::RegisterTemplate();
    TransmuteScreen::RegisterTemplate();
    IncubatorSlot::RegisterTemplate();
    IncubatorScreen::RegisterTemplate();
    EggHatchPopup::RegisterTemplate();
    EggHatchedPopup::RegisterTemplate();
    HatchBoostPopup::RegisterTemplate();
    PurchaseSlotPopup::RegisterTemplate();
    // The delete confirmation of the two alien popups has no line of its own: their builders make
    // it in place with ConfirmAlienDelete::Build.
    AlienDetailPopup::RegisterTemplate();
    AlienHealingPopup::RegisterTemplate();
    MyAliensScreen::RegisterTemplate();
    DailyTasksScreen::RegisterTemplate();
    LeaderboardPosition::RegisterTemplates();
    LeaderboardReward::RegisterTemplate();
    LeaderboardScreen::RegisterTemplate();
    BattleArenaLeaderboardScreen::RegisterTemplate();
    BattleArenaRewardScreen::RegisterTemplate();
    CollectibleItem::RegisterTemplates();
    // TrophyDetailPopup, MatchField and DayMatchHistory are declared in headers named after other
    // classes, so an include above that seems to match no call may still be needed.
    TrophyDetailPopup::RegisterTemplate();
    MatchField::RegisterTemplate();
    DayMatchHistory::RegisterTemplate();
    ProfileScreen::RegisterTemplate();
    ReferralPopup::RegisterTemplate();
    UserRewardPopup::RegisterTemplate();
    SeasonPassScreen::RegisterTemplate();
    SettingsScreen::RegisterTemplate();
    GameRulesScreen::RegisterTemplate();
    DeleteAccountPopup::RegisterTemplate();
    ChangeUsernamePopup::RegisterTemplate();
}

}  // namespace vxc
