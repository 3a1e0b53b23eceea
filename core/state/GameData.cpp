/*
 * Holds the game state received from the server and announces changes to it. A setter takes its
 * value by value, moves it into the member and then, for the announced fields, raises the event
 * with that member. Handlers thus run inside the setter, after the new value is in place.
 */
#include "core/state/GameData.h"

#include <utility>

#include "core/state/DataEvents.h"

namespace vxc {

// Records start as blank objects, so readers find no null pointer before the first reply; a setter
// given null does store null.
GameData::GameData()
    : _leaderboardData(std::make_shared<LeaderboardData>()),
      _timeData(std::make_shared<TimeData>()),
      _maintenanceData(std::make_shared<MaintenanceData>()),
      _dailyTaskData(std::make_shared<DailyTaskData>()),
      _battleArenasData(std::make_shared<BattleArenasData>()),
      _battleArenaLeaderboardData(std::make_shared<LeaderboardData>()),
      _gameStatusData(std::make_shared<GameStatusData>()),
      _betDetails(std::make_shared<BetDetail>()) {}

void GameData::SetLeaderboardData(std::shared_ptr<LeaderboardData> value) {
    _leaderboardData = std::move(value);
    // The event receives a reference to the member itself. A handler that calls this setter again
    // replaces what that reference shows and raises the event a second time, nested in the first.
    DataEvents::OnLeaderboardDataChangedInvoke(_leaderboardData);
}

void GameData::SetTimeData(std::shared_ptr<TimeData> value) {
    _timeData = std::move(value);
    DataEvents::OnTimeDataChangedInvoke(_timeData);
}

void GameData::SetMaintenanceData(std::shared_ptr<MaintenanceData> value) {
    _maintenanceData = std::move(value);
    DataEvents::OnMaintenanceDataChangedInvoke(_maintenanceData);
}

void GameData::SetDailyTaskData(std::shared_ptr<DailyTaskData> value) {
    _dailyTaskData = std::move(value);
    DataEvents::OnDailyTaskDataChangedInvoke(_dailyTaskData);
}

void GameData::SetBattleArenasData(std::shared_ptr<BattleArenasData> value) {
    _battleArenasData = std::move(value);
    // The event takes its list by reference, so a null record needs a lasting empty optional to
    // refer to. Being static, it is built once, on the first call.
    static const std::optional<std::vector<BattleArenaData>> NO_ARENAS;
    DataEvents::OnBattleArenasDataChangedInvoke(_battleArenasData ? _battleArenasData->BattleArenas
                                                                  : NO_ARENAS);
}

void GameData::SetBattleArenaLeaderboardData(std::shared_ptr<LeaderboardData> value) {
    _battleArenaLeaderboardData = std::move(value);
    DataEvents::OnBattleArenaLeaderboardDataChangedInvoke(_battleArenaLeaderboardData);
}

void GameData::SetGameStatusData(std::shared_ptr<GameStatusData> value) {
    _gameStatusData = std::move(value);
    DataEvents::OnGameStatusDataChangedInvoke(_gameStatusData);
}

// The old sections are gone once this returns, so references into the previous list must not
// outlive the call.
void GameData::SetShopRaritySectionData(std::vector<ShopRaritySection> value) {
    _shopRaritySectionData = std::move(value);
    DataEvents::OnShopRaritySectionDataChangedInvoke(_shopRaritySectionData);
}

// Screens are not told of this change; they have to read the packs again when they need them.
void GameData::SetCoinPackSectionData(std::optional<std::vector<CoinPackItem>> value) {
    _coinPackSectionData = std::move(value);
}

void GameData::SetDeviceDetails(std::optional<std::string> value) {
    _deviceDetails = std::move(value);
    DataEvents::OnDeviceDetailsChangedInvoke(_deviceDetails);
}

// Replaces the shared record silently; whoever still holds the old pointer goes on seeing the old
// bet.
void GameData::SetBetDetails(std::shared_ptr<BetDetail> value) { _betDetails = std::move(value); }

}  // namespace vxc
