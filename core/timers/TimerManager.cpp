/*
 * Builds countdowns from game data and answers their ends. The Create methods work out an end time
 * and pass it to CreateTimer, which starts a Timer component, hooks OnTimerEnded to it and files
 * it in the list that ListOf gives for its kind. Two records must stay in step: the lists serve
 * lookup and replacement, while _endHooks holds the subscription ids needed to unhook. Removal
 * therefore unhooks a timer first, then discards it. OnTimerEnded runs as a coroutine, since some
 * kinds wait for server calls before they broadcast.
 */
#include "core/timers/TimerManager.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

#include "core/common/GlobalConstants.h"
#include "core/common/TimeUtils.h"
#include "core/screens/ScreenManager.h"
#include "core/state/DataEvents.h"
#include "core/state/LocalDataStorage.h"
#include "core/state/TimerEvents.h"
#include "core/timers/TimerServerCalls.h"
#include "engine/DeviceClock.h"

namespace vxc {
namespace {

using IDs = GlobalConstants::TimerIDs;

TimerManager::TimePoint Now() { return engine::DeviceClock::UtcNow(); }

// Whole seconds above 0 in the text ("120"); none for "", "0", "-5", "abc", "12s" or an
// out-of-range number.
std::optional<int> HatchSeconds(const std::string& text) {
    int seconds = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, seconds);
    if (error != std::errc() || stop != end || seconds <= 0) return std::nullopt;
    return seconds;
}

// One refetch after a timer's end. A facade that cannot be set up counts as a failed call; an
// absent call is skipped.
template <class R, class T>
engine::Task<void> Refetch(
    const std::function<engine::Task<R>(TimerServerCalls::OnResult<T>, TimerServerCalls::OnError)>& call,
    TimerServerCalls::OnError onError) {
    // Faults are kept as text and reported after the try blocks. Errors that the call reports
    // itself go through the same onError, which is handed to it. A cancelled task leaves the text
    // empty, so it shows nothing and the caller simply carries on.
    if (!call) co_return;
    engine::Task<R> task;
    std::string setUpError;
    try {
        task = call(nullptr, onError);
    } catch (const std::exception& error) {
        setUpError = error.what();
    }
    if (!task.Valid()) {
        onError(setUpError);
        co_return;
    }
    std::string fault;
    try {
        co_await task;
    } catch (const engine::TaskCanceled&) {
    } catch (const std::exception& error) {
        fault = error.what();
    }
    if (!fault.empty()) onError(fault);
}

}  // namespace

void TimerManager::Init() {}

void TimerManager::OnEnable() {
    // Not in Init: a manager that replaces a destroyed one is adopted without it.
    // The timers' clock: the designer's, else the one on this object, else a new one.
    if (!_timeSynchronizer) {
        TimeSynchronizer* clock = gameObject().GetComponent<TimeSynchronizer>();
        _timeSynchronizer = clock != nullptr ? clock : &gameObject().AddComponent<TimeSynchronizer>();
    }
    // Kept while disabled too: a sign-out always ends the account's timers.
    if (!_signOut.Active()) {
        _signOut = engine::Subscription(LocalDataStorage::OnSignOut, [this] { RemoveAllTimers(); });
    }
    _eggDataChanged =
        engine::Subscription(DataEvents::OnEggDataChanged, [this](const std::shared_ptr<EggData>& eggData) {
            // A change without the list leaves the present egg timers counting, whereas an empty
            // list removes them all.
            if (eggData && eggData->EggsProgress) CreateEggHatchTimers(*eggData->EggsProgress);
        });
}

void TimerManager::OnDisable() {
    _eggDataChanged.Reset();
    // A timer already destroyed yields null here and has nothing left to unsubscribe.
    for (const EndHook& hook : _endHooks) {
        if (Timer* timer = hook.timer.Get()) timer->OnTimerEnd.Unsubscribe(hook.id);
    }
    _endHooks.clear();
}

void TimerManager::OnDestroy() {
    // OnDisable leaves this subscription in place, so it has to end here: its handler captures
    // this manager.
    _signOut.Reset();
    SceneSingleton::OnDestroy();
}

// Gives the member list itself, so callers can edit it. A new kind needs a case here as well as an
// entry in RemoveAllTimers, which dereferences the result unchecked for the kinds it names.
std::vector<engine::Ref<Timer>>* TimerManager::ListOf(TimerType timerType) {
    switch (timerType) {
        case TimerType::EggHatch:
            return &EggHatchTimers;
        case TimerType::AlienHeal:
            return &AlienHealTimers;
        case TimerType::Maintenance:
            return &MaintenanceTimers;
        case TimerType::Task:
            return &TaskTimers;
        case TimerType::Combat:
            return &CombatTimers;
        case TimerType::BattleArena:
            return &BattleArenaTimers;
        case TimerType::EmailVerificationCode:
            return &EmailVerificationCodeTimers;
        case TimerType::None:
            break;
    }
    return nullptr;
}

void TimerManager::Hook(Timer& timer) {
    // The id is kept because Unsubscribe needs it later. The task that OnTimerEnded returns is not
    // awaited, so the event does not wait for the refetches.
    const engine::SubscriptionId id = timer.OnTimerEnd.Subscribe(
        [this](TimerType timerType, const std::string& instanceId) { OnTimerEnded(timerType, instanceId); });
    _endHooks.push_back({engine::Ref<Timer>(timer), id});
}

// The same pass also drops hooks whose timer has since been destroyed, which keeps _endHooks from
// filling with dead entries.
void TimerManager::Unhook(const Timer* timer) {
    std::erase_if(_endHooks, [timer](const EndHook& hook) {
        Timer* hooked = hook.timer.Get();
        if (hooked == nullptr) return true;
        if (hooked != timer) return false;
        hooked->OnTimerEnd.Unsubscribe(hook.id);
        return true;
    });
}

void TimerManager::Discard(Timer* timer) {
    // Disabled at once, so that no pending end of it comes before the deferred destruction.
    timer->SetEnabled(false);
    engine::Object::Destroy(timer);
}

void TimerManager::ResetTimerList(std::vector<engine::Ref<Timer>>& timers) {
    for (const engine::Ref<Timer>& ref : timers) {
        if (Timer* timer = ref.Get()) {
            Unhook(timer);
            Discard(timer);
        }
    }
    timers.clear();
}

// The lists go first, as ResetTimerList takes each of its timers out of _endHooks; a hook still
// there afterwards belongs to an unlisted timer. Those hooks are moved out of the member before
// the loop, which leaves _endHooks empty.
void TimerManager::RemoveAllTimers() {
    for (TimerType kind : {TimerType::EggHatch, TimerType::AlienHeal, TimerType::Maintenance, TimerType::Task,
                           TimerType::Combat, TimerType::BattleArena, TimerType::EmailVerificationCode}) {
        ResetTimerList(*ListOf(kind));
    }
    // Timers of a kind without a list are known only by their hooks.
    for (const EndHook& hook : std::exchange(_endHooks, {})) {
        if (Timer* timer = hook.timer.Get()) {
            timer->OnTimerEnd.Unsubscribe(hook.id);
            Discard(timer);
        }
    }
}

Timer* TimerManager::CreateTimer(const std::string& timerID, TimePoint timeEnd, TimerType timerType) {
    // Hooking after Init misses no end: even a timer whose end is already past raises OnTimerEnd
    // only after its delays. Ids are not checked for duplicates; GetTimerById finds the one filed
    // first.
    Timer& timer = gameObject().AddComponent<Timer>();
    timer.Init(timerID, timeEnd, timerType, _timeSynchronizer.Get());
    Hook(timer);
    if (auto* timers = ListOf(timerType)) timers->emplace_back(timer);
    return &timer;
}

void TimerManager::CreateEggHatchTimers(const std::vector<Egg>& eggs) {
    ResetTimerList(EggHatchTimers);
    for (const Egg& egg : eggs) {
        // The text is a duration counted from this call, not a moment in time: "120" handled at
        // 10:00:00 ends at 10:02:00. Building again from the same record therefore starts the full
        // count again.
        const std::optional<int> seconds = HatchSeconds(egg.HatchedAtSeconds);
        if (!seconds) continue;
        const TimePoint now = Now();
        const TimePoint end = now + std::chrono::seconds(*seconds);
        if (end > now) CreateTimer(egg.UID, end, TimerType::EggHatch);
    }
}

void TimerManager::CreateAlienHealTimers(const std::vector<OwnedAlien>& aliens) {
    ResetTimerList(AlienHealTimers);
    for (const OwnedAlien& alien : aliens) {
        if (alien.HealthyTimeout <= 0) continue;
        CreateTimer(alien.AlienUID, Now() + std::chrono::seconds(alien.HealthyTimeout), TimerType::AlienHeal);
    }
}

void TimerManager::CreateMaintenanceTimers(const MaintenanceData& maintenanceData) {
    ResetTimerList(MaintenanceTimers);
    if (!maintenanceData.Start) return;
    // A start without a zone is the device's local clock time.
    const TimePoint start = TimeUtils::LocalToUniversal(*maintenanceData.Start);
    const TimePoint end = start + std::chrono::minutes(maintenanceData.Duration);
    const TimePoint now = Now();
    // With a start at 10:00 and a Duration of 30, a call at 09:50 makes the start timer for 10:00,
    // one at 10:10 makes the end timer for 10:30, and one at 10:30 makes none. The end of the
    // start timer is only broadcast; the end timer comes from a further call of this method.
    if (now < start) {
        CreateTimer(IDs::TIMER_ID_MAINTENANCE_START, start, TimerType::Maintenance);
    } else if (now < end) {
        CreateTimer(IDs::TIMER_ID_MAINTENANCE_END, end, TimerType::Maintenance);
    }
}

void TimerManager::CreateTaskTimers(const DailyTaskData& dailyTaskData) {
    ResetTimerList(TaskTimers);
    if (dailyTaskData.Time <= 0) return;
    CreateTimer(IDs::TIMER_ID_DAILY_TASK, Now() + std::chrono::seconds(dailyTaskData.Time), TimerType::Task);
}

void TimerManager::CreateBattleArenaTimers(const BattleArenasData& arenasData) {
    ResetTimerList(BattleArenaTimers);
    if (!arenasData.BattleArenas) return;
    const TimePoint now = Now();
    // Season dates without a zone are the device's local clock times.
    std::optional<TimePoint> nextStart;
    for (const BattleArenaData& arena : *arenasData.BattleArenas) {
        const TimePoint start = TimeUtils::LocalToUniversal(arena.StartAt);
        const TimePoint end = TimeUtils::LocalToUniversal(arena.EndAt);
        // The end is exclusive, so where one season ends exactly when the next starts, only the
        // next counts as running at that moment. A running season wins even when a future start
        // was noted earlier in the loop.
        if (start <= now && now < end) {
            CreateTimer(IDs::TIMER_ID_BATTLE_ARENA_SEASON_END, end, TimerType::BattleArena);
            return;
        }
        // Keeps the earliest start whatever the list order: on 11 May, with seasons starting on 20
        // May and then 12 May, the first sets 20 May and the second replaces it.
        if (start > now && (!nextStart || start < *nextStart)) nextStart = start;
    }
    if (nextStart) CreateTimer(IDs::TIMER_ID_BATTLE_ARENA_SEASON_START, *nextStart, TimerType::BattleArena);
}

void TimerManager::CreateCombatTimers() {
    ResetTimerList(CombatTimers);
    // Stays 0 when the storage, its game data or the time data is absent. A timer is made all the
    // same and finishes almost at once.
    int turnTimeout = 0;
    if (LocalDataStorage* storage = LocalDataStorage::Instance();
        storage != nullptr && storage->GameData && storage->GameData->GetTimeData()) {
        turnTimeout = storage->GameData->GetTimeData()->TurnTimeout;
    }
    CreateTimer(COMBAT_TIMER_ID, Now() + std::chrono::seconds(turnTimeout), TimerType::Combat);
}

void TimerManager::CreateEmailVerificationCodeTimers(int timeInSeconds) {
    // Asking again during a cooldown replaces the old timer, so the count restarts in full.
    // CooldownActive is not touched here; OnTimerEnded clears it.
    ResetTimerList(EmailVerificationCodeTimers);
    CreateTimer(IDs::TIMER_ID_EMAIL_VERIFICATION_CODE_COOLDOWN, Now() + std::chrono::seconds(timeInSeconds),
                TimerType::EmailVerificationCode);
}

Timer* TimerManager::GetTimerById(TimerType timerType, const std::string& id) {
    const auto* timers = ListOf(timerType);
    if (timers == nullptr) return nullptr;
    for (const engine::Ref<Timer>& ref : *timers) {
        Timer* timer = ref.Get();
        // A destroyed timer can leave a null entry in its list, hence the test before the id is
        // read.
        if (timer != nullptr && timer->InstanceId() == id) return timer;
    }
    return nullptr;
}

bool TimerManager::RemoveTimerById(TimerType timerType, const std::string& id) {
    Timer* timer = GetTimerById(timerType, id);
    if (timer == nullptr) return false;
    Unhook(timer);
    // ListOf cannot be null here, because GetTimerById finds timers only for kinds that have a
    // list.
    std::erase_if(*ListOf(timerType), [timer](const engine::Ref<Timer>& ref) { return ref == timer; });
    Discard(timer);
    return true;
}

void TimerManager::OnError(const std::string& errorMessage) { ScreenManager::ShowError(errorMessage); }

// The id is taken by value: the event passes a reference, which may be gone by the time the
// coroutine resumes after a server call.
engine::Task<void> TimerManager::OnTimerEnded(TimerType timerType, std::string instanceId) {
    const engine::Ref<TimerManager> self(this);
    // Holds a Ref rather than the bare pointer, so an error reported after the manager is
    // destroyed is dropped.
    const TimerServerCalls::OnError onError = [self](const std::string& errorMessage) {
        if (self) self->OnError(errorMessage);
    };
    switch (timerType) {
        case TimerType::EggHatch:
            TimerEvents::OnEggHatchTimerEndedInvoke(instanceId);
            break;
        case TimerType::AlienHeal:
            // The calls run one after the other. Refetch reports a failed call instead of throwing
            // it on, so the second call and the broadcast still follow a failed first one.
            co_await Refetch(TimerServerCalls::FetchAliens, onError).BoundTo(Lifetime());
            co_await Refetch(TimerServerCalls::GetBattleArenaData, onError).BoundTo(Lifetime());
            TimerEvents::OnAlienHealTimerEndedInvoke(instanceId);
            break;
        case TimerType::Maintenance:
            // Both maintenance timers share one kind, so the id tells them apart; another id
            // broadcasts nothing.
            if (instanceId == IDs::TIMER_ID_MAINTENANCE_START) {
                TimerEvents::OnMaintenanceStartTimerEndedInvoke(instanceId);
            } else if (instanceId == IDs::TIMER_ID_MAINTENANCE_END) {
                TimerEvents::OnMaintenanceEndTimerEndedInvoke(instanceId);
            }
            break;
        case TimerType::Task:
            co_await Refetch(TimerServerCalls::GetDailyTasks, onError).BoundTo(Lifetime());
            TimerEvents::OnTaskTimerEndedInvoke(instanceId);
            break;
        case TimerType::BattleArena:
            co_await Refetch(TimerServerCalls::GetBattleArenaData, onError).BoundTo(Lifetime());
            TimerEvents::OnBattleArenaTimerEndedInvoke(instanceId);
            break;
        case TimerType::EmailVerificationCode:
            if (LocalDataStorage* storage = LocalDataStorage::Instance();
                storage != nullptr && storage->EmailVerificationData) {
                storage->EmailVerificationData->CooldownActive = false;
            }
            // Runs inside this very timer's OnTimerEnd, so the timer must outlive the call:
            // Discard disables it now and leaves the destruction for later. It is removed even
            // when there was no stored record to update.
            RemoveTimerById(TimerType::EmailVerificationCode, IDs::TIMER_ID_EMAIL_VERIFICATION_CODE_COOLDOWN);
            break;
        case TimerType::Combat:
        case TimerType::None:
            break;
    }
}

}  // namespace vxc
