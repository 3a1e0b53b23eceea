/*
 * Forwards the argument of each raiser unchanged to the event it is named after. Nothing is
 * stored, compared or checked here, so a repeated value is announced again, and a null pointer or
 * empty optional reaches the handlers as it is.
 */
#include "core/state/DataEvents.h"

namespace vxc {

// The live match record is changed in place, so handlers can get the same pointer again with
// different contents; comparing pointers does not reveal a change.
void DataEvents::OnMatchDataChangedInvoke(const std::shared_ptr<MatchData>& matchData) {
    OnMatchDataChanged.Invoke(matchData);
}

// No value and an empty list are different payloads, and both are passed on.
void DataEvents::OnReactionDataChangedInvoke(const std::optional<std::vector<ReactionData>>& reactions) {
    OnReactionDataChanged.Invoke(reactions);
}

void DataEvents::OnWaitlistDataChangedInvoke(const std::shared_ptr<WaitlistData>& waitlistData) {
    OnWaitlistDataChanged.Invoke(waitlistData);
}

void DataEvents::OnAlienDataChangedInvoke(const std::shared_ptr<AlienData>& alienData) {
    OnAlienDataChanged.Invoke(alienData);
}

void DataEvents::OnEggDataChangedInvoke(const std::shared_ptr<EggData>& eggData) {
    OnEggDataChanged.Invoke(eggData);
}

void DataEvents::OnPlayerOnboardedDataChangedInvoke(
    const std::shared_ptr<PlayerOnboardData>& playerOnboardData) {
    OnPlayerOnboardedDataChanged.Invoke(playerOnboardData);
}

void DataEvents::OnMatchResultDataChangedInvoke(const std::shared_ptr<MatchResultData>& matchResultData) {
    OnMatchResultDataChanged.Invoke(matchResultData);
}

void DataEvents::OnLeaderboardDataChangedInvoke(const std::shared_ptr<LeaderboardData>& leaderboardData) {
    OnLeaderboardDataChanged.Invoke(leaderboardData);
}

void DataEvents::OnTimeDataChangedInvoke(const std::shared_ptr<TimeData>& timeData) {
    OnTimeDataChanged.Invoke(timeData);
}

void DataEvents::OnMaintenanceDataChangedInvoke(const std::shared_ptr<MaintenanceData>& maintenanceData) {
    OnMaintenanceDataChanged.Invoke(maintenanceData);
}

void DataEvents::OnDailyTaskDataChangedInvoke(const std::shared_ptr<DailyTaskData>& dailyTaskData) {
    OnDailyTaskDataChanged.Invoke(dailyTaskData);
}

// Carries the arena list itself, not the BattleArenasData record that holds it.
void DataEvents::OnBattleArenasDataChangedInvoke(
    const std::optional<std::vector<BattleArenaData>>& battleArenas) {
    OnBattleArenasDataChanged.Invoke(battleArenas);
}

// Takes the same type as OnLeaderboardDataChangedInvoke, so the compiler cannot catch a call to
// the wrong one of the two.
void DataEvents::OnBattleArenaLeaderboardDataChangedInvoke(
    const std::shared_ptr<LeaderboardData>& leaderboardData) {
    OnBattleArenaLeaderboardDataChanged.Invoke(leaderboardData);
}

void DataEvents::OnGameStatusDataChangedInvoke(const std::shared_ptr<GameStatusData>& gameStatusData) {
    OnGameStatusDataChanged.Invoke(gameStatusData);
}

void DataEvents::OnBattleArenaModeDataChangedInvoke(
    const std::shared_ptr<BattleArenaModeData>& battleArenaModeData) {
    OnBattleArenaModeDataChanged.Invoke(battleArenaModeData);
}

// There is no "absent" form here: having no sections arrives as an empty vector.
void DataEvents::OnShopRaritySectionDataChangedInvoke(const std::vector<ShopRaritySection>& sections) {
    OnShopRaritySectionDataChanged.Invoke(sections);
}

void DataEvents::OnPlayerProfileDataChangedInvoke(
    const std::shared_ptr<PlayerProfileData>& playerProfileData) {
    OnPlayerProfileDataChanged.Invoke(playerProfileData);
}

void DataEvents::OnTutorialDataChangedInvoke(const std::vector<TutorialID>& tutorials) {
    OnTutorialDataChanged.Invoke(tutorials);
}

void DataEvents::OnDeviceDetailsChangedInvoke(const std::optional<std::string>& deviceDetails) {
    OnDeviceDetailsChanged.Invoke(deviceDetails);
}

// The flag has three states: unset, false and true. Testing the optional itself only asks whether
// a value is present, so an optional holding false still tests as true; handlers have to look at
// the contained value.
void DataEvents::OnChallengerBettingStateChangedInvoke(std::optional<bool> hasBet) {
    OnChallengerBettingStateChanged.Invoke(hasBet);
}

// Same signature as the challenger's raiser, so swapping the two compiles without complaint.
void DataEvents::OnOpponentBettingStateChangedInvoke(std::optional<bool> hasBet) {
    OnOpponentBettingStateChanged.Invoke(hasBet);
}

}  // namespace vxc
