#pragma once
// GameData: the server's game state. Each setter stores the value, then raises its DataEvents
// event with the stored value; CoinPackSectionData and BetDetails raise nothing. Records are
// shared as in PlayerData. A subscriber's exception reaches the setter's caller.
//
// At construction: new LeaderboardData, TimeData (TutorialTurnTimeout 20), MaintenanceData,
// DailyTaskData, BattleArenasData (no arena list), battle-arena LeaderboardData,
// GameStatusData and BetDetail; an empty shop list; no coin packs and no device details.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/gamedata/BattleArenasData.h"
#include "core/gamedata/BetDetail.h"
#include "core/gamedata/CoinPackItem.h"
#include "core/gamedata/DailyTaskData.h"
#include "core/gamedata/GameStatusData.h"
#include "core/gamedata/LeaderboardData.h"
#include "core/gamedata/MaintenanceData.h"
#include "core/gamedata/ShopRaritySection.h"
#include "core/gamedata/TimeData.h"

namespace vxc {

class GameData {
public:
    GameData();

    const std::shared_ptr<LeaderboardData>& GetLeaderboardData() const { return _leaderboardData; }
    // Raises OnLeaderboardDataChanged.
    void SetLeaderboardData(std::shared_ptr<LeaderboardData> value);

    const std::shared_ptr<TimeData>& GetTimeData() const { return _timeData; }
    // Raises OnTimeDataChanged.
    void SetTimeData(std::shared_ptr<TimeData> value);

    const std::shared_ptr<MaintenanceData>& GetMaintenanceData() const { return _maintenanceData; }
    // Raises OnMaintenanceDataChanged.
    void SetMaintenanceData(std::shared_ptr<MaintenanceData> value);

    const std::shared_ptr<DailyTaskData>& GetDailyTaskData() const { return _dailyTaskData; }
    // Raises OnDailyTaskDataChanged.
    void SetDailyTaskData(std::shared_ptr<DailyTaskData> value);

    const std::shared_ptr<BattleArenasData>& GetBattleArenasData() const { return _battleArenasData; }
    // Raises OnBattleArenasDataChanged with the new record's arena list (none for a null record).
    void SetBattleArenasData(std::shared_ptr<BattleArenasData> value);

    const std::shared_ptr<LeaderboardData>& GetBattleArenaLeaderboardData() const {
        return _battleArenaLeaderboardData;
    }
    // Raises OnBattleArenaLeaderboardDataChanged.
    void SetBattleArenaLeaderboardData(std::shared_ptr<LeaderboardData> value);

    const std::shared_ptr<GameStatusData>& GetGameStatusData() const { return _gameStatusData; }
    // Raises OnGameStatusDataChanged.
    void SetGameStatusData(std::shared_ptr<GameStatusData> value);

    const std::vector<ShopRaritySection>& GetShopRaritySectionData() const { return _shopRaritySectionData; }
    // Raises OnShopRaritySectionDataChanged.
    void SetShopRaritySectionData(std::vector<ShopRaritySection> value);

    const std::optional<std::vector<CoinPackItem>>& GetCoinPackSectionData() const {
        return _coinPackSectionData;
    }
    // Raises nothing.
    void SetCoinPackSectionData(std::optional<std::vector<CoinPackItem>> value);

    // The device-metadata token stored by the after-login chain.
    const std::optional<std::string>& GetDeviceDetails() const { return _deviceDetails; }
    // Raises OnDeviceDetailsChanged.
    void SetDeviceDetails(std::optional<std::string> value);

    const std::shared_ptr<BetDetail>& GetBetDetails() const { return _betDetails; }
    // Raises nothing.
    void SetBetDetails(std::shared_ptr<BetDetail> value);

private:
    std::shared_ptr<LeaderboardData> _leaderboardData;
    std::shared_ptr<TimeData> _timeData;
    std::shared_ptr<MaintenanceData> _maintenanceData;
    std::shared_ptr<DailyTaskData> _dailyTaskData;
    std::shared_ptr<BattleArenasData> _battleArenasData;
    std::shared_ptr<LeaderboardData> _battleArenaLeaderboardData;
    std::shared_ptr<GameStatusData> _gameStatusData;
    std::vector<ShopRaritySection> _shopRaritySectionData;
    std::optional<std::vector<CoinPackItem>> _coinPackSectionData;
    std::optional<std::string> _deviceDetails;
    std::shared_ptr<BetDetail> _betDetails;
};

}  // namespace vxc
