#pragma once
// One value per full screen of the menu scene. Designer assets store these by number.

#include <cstdint>

namespace vxc {

enum class GameScreenType : std::int32_t {
    None = 0,
    MainMenu = 1,
    Leaderboard = 2,
    MyAliens = 3,
    Matchmaking = 4,
    Incubator = 5,
    EquippingOne = 6,
    WaitingForOpponent = 7,
    EquippingTwo = 8,
    Auth = 9,
    AcceptGame = 10,
    Profile = 11,
    SeasonPass = 12,
    DailyTasks = 13,
    ChooseMode = 14,
    AvailableAliens = 15,
    BattleArenaLeaderboard = 16,
    SettingsScreen = 17,
    Shop = 18,
    GameRules = 19,
    LuckyWheel = 20,
    EggInsert = 21,
    SkillTree = 22,
    Transmute = 23,
    AccountLink = 24,
};

}  // namespace vxc
