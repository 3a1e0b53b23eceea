#pragma once
// TimerManager: creates, finds and replaces the client's countdowns by kind and id, and acts
// when one ends. A manager kept across scenes; its object carries the TimeSynchronizer that
// every timer counts against (added at set-up when the designer did not place one).
//
// - Each Create...Timers empties the list of its kind first (the old timers are unhooked,
//   disabled at once, so none of their pending ends comes, and destroyed at the end of the
//   frame), then adds the timers that the data calls for. An item without usable data gets no
//   timer. "Now" is the device's UTC clock.
// - GetTimerById: the first live timer of that kind's list with exactly that id; null when none
//   (or for a kind without a list). Readers fetch timers anew: a recreated kind replaced them.
// - When a timer ends (OnTimerEnded) the manager first refetches what the end changes, then
//   re-broadcasts on TimerEvents with the timer's id, whether the refetch succeeded or not:
//   AlienHeal: FetchAliens then GetBattleArenaData, then OnAlienHealTimerEnded; Task:
//   GetDailyTasks, then OnTaskTimerEnded; BattleArena: GetBattleArenaData, then
//   OnBattleArenaTimerEnded; Maintenance: OnMaintenanceStartTimerEnded or
//   OnMaintenanceEndTimerEnded by id; EggHatch: OnEggHatchTimerEnded; EmailVerificationCode:
//   the stored-in-memory cooldown ends (not saved) and its timer is removed; Combat: nothing. A
//   refetch failure shows an Error popup with its message.
// - While enabled it rebuilds the egg timers from every egg-data change that carries an
//   EggsProgress list. When disabled it stops listening and unhooks its end handling from every
//   timer (they keep counting; enabling again does not hook them back).
// - Sign-out (LocalDataStorage::OnSignOut) removes every timer of every kind: the next account
//   starts with none.
// Main thread only.

#include <chrono>
#include <string>
#include <vector>

#include "core/common/IAPICallback.h"
#include "core/flow/SceneSingleton.h"
#include "core/gamedata/BattleArenasData.h"
#include "core/gamedata/DailyTaskData.h"
#include "core/gamedata/MaintenanceData.h"
#include "core/records/Egg.h"
#include "core/records/OwnedAlien.h"
#include "core/timers/TimeSynchronizer.h"
#include "core/timers/Timer.h"
#include "core/timers/TimerType.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Task.h"

namespace vxc {

class TimerManager : public SceneSingleton<TimerManager>, public IAPICallback {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    // The id of the combat turn's timer.
    static constexpr char COMBAT_TIMER_ID[] = "CombatTimer";

    explicit TimerManager(bool keepAcrossScenes = true) : SceneSingleton(keepAcrossScenes) {}

    std::vector<engine::Ref<Timer>> EggHatchTimers;
    std::vector<engine::Ref<Timer>> AlienHealTimers;
    std::vector<engine::Ref<Timer>> MaintenanceTimers;
    std::vector<engine::Ref<Timer>> TaskTimers;
    std::vector<engine::Ref<Timer>> CombatTimers;
    std::vector<engine::Ref<Timer>> BattleArenaTimers;
    std::vector<engine::Ref<Timer>> EmailVerificationCodeTimers;

    // Designer set-up: the clock the timers use (one on this object otherwise).
    void SetTimeSynchronizer(TimeSynchronizer* timeSynchronizer) { _timeSynchronizer = timeSynchronizer; }
    TimeSynchronizer* GetTimeSynchronizer() const { return _timeSynchronizer.Get(); }

    // Adds a started timer to this object, hooks the end handling and files it under its kind
    // (a kind without a list: made and hooked, filed nowhere).
    Timer* CreateTimer(const std::string& timerID, TimePoint timeEnd, TimerType timerType);

    // One per egg whose HatchedAtSeconds is a whole number above 0, named by its UID.
    void CreateEggHatchTimers(const std::vector<Egg>& eggs);
    // One per alien with HealthyTimeout above 0, named by its AlienUID.
    void CreateAlienHealTimers(const std::vector<OwnedAlien>& aliens);
    // Start read as device-local time: "MaintenanceStart" before it, "MaintenanceEnd" until
    // Duration minutes after it, none after that or without Start.
    void CreateMaintenanceTimers(const MaintenanceData& maintenanceData);
    // "DailyTasks" when Time is above 0.
    void CreateTaskTimers(const DailyTaskData& dailyTaskData);
    // "BattleArenaSeasonEnd" at the end of the first running season in list order; else
    // "BattleArenaSeasonStart" at the earliest future start (the first of equal ones); else none.
    void CreateBattleArenaTimers(const BattleArenasData& arenasData);
    // "CombatTimer", GameData.TimeData.TurnTimeout seconds from now.
    void CreateCombatTimers();
    // "EmailVerificationCodeCooldown", timeInSeconds from now.
    void CreateEmailVerificationCodeTimers(int timeInSeconds);

    Timer* GetTimerById(TimerType timerType, const std::string& id);
    // Unhooks, unfiles and destroys that timer; false when there is none.
    bool RemoveTimerById(TimerType timerType, const std::string& id);

    void OnSuccess() override {}
    // Shows an Error popup with the message.
    void OnError(const std::string& errorMessage) override;

    // The end handling, hooked to every timer the manager makes; see the top of this file.
    engine::Task<void> OnTimerEnded(TimerType timerType, std::string instanceId);

protected:
    void Init() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct EndHook {
        engine::Ref<Timer> timer;
        engine::SubscriptionId id;
    };

    // The list of the kind, or null.
    std::vector<engine::Ref<Timer>>* ListOf(TimerType timerType);
    void ResetTimerList(std::vector<engine::Ref<Timer>>& timers);
    void Hook(Timer& timer);
    void Unhook(const Timer* timer);
    static void Discard(Timer* timer);
    void RemoveAllTimers();

    engine::Ref<TimeSynchronizer> _timeSynchronizer;
    std::vector<EndHook> _endHooks;
    engine::Subscription _eggDataChanged;
    engine::Subscription _signOut;
};

}  // namespace vxc
