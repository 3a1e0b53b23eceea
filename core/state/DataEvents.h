/*
 * Declares a static event for each piece of client state, paired with a raiser that forwards its
 * argument. Data flows from a setter, which has already stored it, through the raiser to the
 * handlers, and these run before the setter returns. A handler that reads the state back therefore
 * finds the new value. The class keeps nothing but the subscriber lists, so a late subscriber gets
 * no replay and has to read the current value itself.
 */
#pragma once
// DataEvents: the change events of the client state. The setters of PlayerData, GameData and
// FirestoreData (and MatchData.SetMatchData, BattleArenasData.SetBattleArenas) raise them with
// the record they stored; screens subscribe while they are enabled (engine::Subscription
// removes a handler when its owner goes). Each raiser, the event's name with "Invoke"
// appended, calls the handlers in subscription order and does nothing without subscribers; a
// handler's exception reaches the raiser's caller. OnTutorialDataChanged is never raised by the
// client. Main thread only; the subscriber lists outlive every reset of the state.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/common/TutorialID.h"
#include "core/gamedata/BattleArenaData.h"
#include "core/gamedata/DailyTaskData.h"
#include "core/gamedata/GameStatusData.h"
#include "core/gamedata/LeaderboardData.h"
#include "core/gamedata/MaintenanceData.h"
#include "core/gamedata/ShopRaritySection.h"
#include "core/gamedata/TimeData.h"
#include "core/match/BattleArenaModeData.h"
#include "core/match/MatchData.h"
#include "core/match/ReactionData.h"
#include "core/match/WaitlistData.h"
#include "core/records/AlienData.h"
#include "core/records/EggData.h"
#include "core/records/MatchResultData.h"
#include "core/records/PlayerOnboardData.h"
#include "core/records/PlayerProfileData.h"
#include "engine/Event.h"

namespace vxc {

// The events are static inline members, so the whole program shares one set of them and the source
// file needs no definitions for them.
class DataEvents final {
public:
    // No instance can be made; everything is reached through the class name.
    DataEvents() = delete;

    // Payloads other than the two betting flags are const references, valid for the length of the
    // call. A handler that needs one later has to copy it: copying a shared_ptr shares the record,
    // whose contents may still change, while copying a vector or optional copies the contents.
    static inline engine::Event<const std::shared_ptr<MatchData>&> OnMatchDataChanged;
    // An empty optional means there is no reaction list at all, as in a newly made FirestoreData;
    // a list without entries is a separate case.
    static inline engine::Event<const std::optional<std::vector<ReactionData>>&> OnReactionDataChanged;
    static inline engine::Event<const std::shared_ptr<WaitlistData>&> OnWaitlistDataChanged;
    static inline engine::Event<const std::shared_ptr<AlienData>&> OnAlienDataChanged;
    static inline engine::Event<const std::shared_ptr<EggData>&> OnEggDataChanged;
    static inline engine::Event<const std::shared_ptr<PlayerOnboardData>&> OnPlayerOnboardedDataChanged;
    static inline engine::Event<const std::shared_ptr<MatchResultData>&> OnMatchResultDataChanged;
    static inline engine::Event<const std::shared_ptr<LeaderboardData>&> OnLeaderboardDataChanged;
    static inline engine::Event<const std::shared_ptr<TimeData>&> OnTimeDataChanged;
    static inline engine::Event<const std::shared_ptr<MaintenanceData>&> OnMaintenanceDataChanged;
    static inline engine::Event<const std::shared_ptr<DailyTaskData>&> OnDailyTaskDataChanged;
    // The payload is the list inside the BattleArenasData record, so a handler cannot tell a null
    // record from a record without a list: both arrive as an empty optional.
    static inline engine::Event<const std::optional<std::vector<BattleArenaData>>&> OnBattleArenasDataChanged;
    // Separate from OnLeaderboardDataChanged although the payload type is the same; a screen
    // showing both boards needs both subscriptions.
    static inline engine::Event<const std::shared_ptr<LeaderboardData>&> OnBattleArenaLeaderboardDataChanged;
    static inline engine::Event<const std::shared_ptr<GameStatusData>&> OnGameStatusDataChanged;
    static inline engine::Event<const std::shared_ptr<BattleArenaModeData>&> OnBattleArenaModeDataChanged;
    // The payload refers to the vector held by GameData, which the next SetShopRaritySectionData
    // replaces, so pointers or iterators into it must not be kept.
    static inline engine::Event<const std::vector<ShopRaritySection>&> OnShopRaritySectionDataChanged;
    static inline engine::Event<const std::shared_ptr<PlayerProfileData>&> OnPlayerProfileDataChanged;
    static inline engine::Event<const std::vector<TutorialID>&> OnTutorialDataChanged;
    // Empty until device details have been stored, and again if the setter is given no value.
    static inline engine::Event<const std::optional<std::string>&> OnDeviceDetailsChanged;
    // Passed by value, being a small flag. An empty optional stands apart from false, so handlers
    // have to treat three cases.
    static inline engine::Event<std::optional<bool>> OnChallengerBettingStateChanged;
    static inline engine::Event<std::optional<bool>> OnOpponentBettingStateChanged;

    // The setters of GameData and FirestoreData call these functions, not Invoke on the event, and
    // do so after storing. A new raiser should be called in the same order, or handlers that read
    // the state back would see the old value.
    static void OnMatchDataChangedInvoke(const std::shared_ptr<MatchData>& matchData);
    static void OnReactionDataChangedInvoke(const std::optional<std::vector<ReactionData>>& reactions);
    static void OnWaitlistDataChangedInvoke(const std::shared_ptr<WaitlistData>& waitlistData);
    static void OnAlienDataChangedInvoke(const std::shared_ptr<AlienData>& alienData);
    static void OnEggDataChangedInvoke(const std::shared_ptr<EggData>& eggData);
    static void OnPlayerOnboardedDataChangedInvoke(
        const std::shared_ptr<PlayerOnboardData>& playerOnboardData);
    static void OnMatchResultDataChangedInvoke(const std::shared_ptr<MatchResultData>& matchResultData);
    static void OnLeaderboardDataChangedInvoke(const std::shared_ptr<LeaderboardData>& leaderboardData);
    static void OnTimeDataChangedInvoke(const std::shared_ptr<TimeData>& timeData);
    static void OnMaintenanceDataChangedInvoke(const std::shared_ptr<MaintenanceData>& maintenanceData);
    static void OnDailyTaskDataChangedInvoke(const std::shared_ptr<DailyTaskData>& dailyTaskData);
    // Callers pass the list, not the record, and must supply an optional even when there is no
    // record to take it from.
    static void OnBattleArenasDataChangedInvoke(
        const std::optional<std::vector<BattleArenaData>>& battleArenas);
    static void OnBattleArenaLeaderboardDataChangedInvoke(
        const std::shared_ptr<LeaderboardData>& leaderboardData);
    static void OnGameStatusDataChangedInvoke(const std::shared_ptr<GameStatusData>& gameStatusData);
    static void OnBattleArenaModeDataChangedInvoke(
        const std::shared_ptr<BattleArenaModeData>& battleArenaModeData);
    static void OnShopRaritySectionDataChangedInvoke(const std::vector<ShopRaritySection>& sections);
    static void OnPlayerProfileDataChangedInvoke(const std::shared_ptr<PlayerProfileData>& playerProfileData);
    static void OnTutorialDataChangedInvoke(const std::vector<TutorialID>& tutorials);
    static void OnDeviceDetailsChangedInvoke(const std::optional<std::string>& deviceDetails);
    // A bare true or false converts to the optional parameter; std::nullopt passes the unset
    // state.
    static void OnChallengerBettingStateChangedInvoke(std::optional<bool> hasBet);
    static void OnOpponentBettingStateChangedInvoke(std::optional<bool> hasBet);
};

}  // namespace vxc
