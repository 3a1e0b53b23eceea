// The timers driven as the game drives them: built from the records by kind, counted on the
// engine loop with the manual clock, ended with their refetch (real HTTP to the loopback server)
// and their TimerEvents, replaced by kind; the countdown texts and the bars.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/state/DataEvents.h"
#include "core/state/LocalDataStorage.h"
#include "core/state/TimerEvents.h"
#include "core/timers/AlienHealProgressBar.h"
#include "core/timers/EggHatchProgressBar.h"
#include "core/timers/ProgressBar.h"
#include "core/timers/TimerDisplay.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "tests/core/timers/TimersFixture.h"

namespace vxc {
namespace {

using engine::DeviceClock;
using namespace std::chrono_literals;
using TimePoint = std::chrono::system_clock::time_point;

// Members are initialized after the TimersFixture constructor, so the scripted server, the facade
// and the canvas exist before the manager is placed. Each test starts with one enabled manager
// whose lists are its own to fill.
class TimersTest : public testing::TimersFixture {
protected:
    // Zoneless dates are read through this offset, so it is pinned: the results must not depend on
    // the time zone of the machine. A test that is about zones sets another value itself.
    TimersTest() { DeviceClock::SetLocalUtcOffset(0min); }
    // The base runs first because it still pumps the open replies, and these are handled under the
    // pinned offset. The offset is global state, so it is cleared for the next test.
    void TearDown() override {
        TimersFixture::TearDown();
        DeviceClock::SetLocalUtcOffset(std::nullopt);
    }

    // The device clock moves only with the frames a test runs, so two readings without a frame
    // between them are equal and exact comparisons hold.
    static TimePoint Now() { return DeviceClock::UtcNow(); }

    // "id=seconds left" of each live timer of the list, in list order.
    static std::vector<std::string> Summary(const std::vector<engine::Ref<Timer>>& timers) {
        // A reference to a destroyed timer tests false and is left out, while an ended timer that
        // still exists shows as "id=0". Seconds are rounded, so 59.7 would read as 60.
        std::vector<std::string> out;
        for (const auto& timer : timers) {
            if (timer)
                out.push_back(timer->InstanceId() + "=" + std::to_string(std::lround(timer->SecondsLeft())));
        }
        return out;
    }
    static OwnedAlien Alien(std::string uid, int healthyTimeout) {
        OwnedAlien alien;
        alien.AlienUID = std::move(uid);
        alien.HealthyTimeout = healthyTimeout;
        return alien;
    }
    // The seconds stay text, as in the record itself, so that a test can also hand in values that
    // are no number.
    static Egg HatchingEgg(std::string uid, std::string hatchedAtSeconds) {
        Egg egg;
        egg.UID = std::move(uid);
        egg.HatchedAtSeconds = std::move(hatchedAtSeconds);
        return egg;
    }
    // A moment as the server writes it with a zone, and as it writes it without one (the device's
    // local clock reading).
    static platform::json::DateTime Zoned(TimePoint utc) { return {utc, true}; }
    // With an offset of 120 minutes, 10:00 UTC becomes 12:00 with the zone flag off. The manager
    // has to take the same two hours off again to arrive at the right moment.
    static platform::json::DateTime LocalText(TimePoint utc) {
        return {utc + DeviceClock::LocalUtcOffset(utc), false};
    }
    static BattleArenaData Arena(std::string uid, TimePoint start, TimePoint end) {
        return Arena(std::move(uid), Zoned(start), Zoned(end));
    }
    static BattleArenaData Arena(std::string uid, platform::json::DateTime start,
                                 platform::json::DateTime end) {
        BattleArenaData arena;
        arena.UID = std::move(uid);
        arena.StartAt = start;
        arena.EndAt = end;
        return arena;
    }
    // This always sets the list, even if to an empty one. A default BattleArenasData has no list
    // at all, which is a separate case below.
    static BattleArenasData Arenas(std::vector<BattleArenaData> arenas) {
        BattleArenasData data;
        data.BattleArenas = std::move(arenas);
        return data;
    }
    // A maintenance notice whose start is written without a zone, as that local clock time.
    static MaintenanceData Maintenance(std::optional<TimePoint> start, int durationMinutes) {
        // The explicit optional gives both branches one type and selects the overload below
        // instead of this one. An absent start stays absent and is not turned into a date.
        return Maintenance(start ? std::optional(LocalText(*start)) : std::nullopt, durationMinutes);
    }
    // Both overloads accept an optional, so a bare nullopt would be ambiguous: a caller without a
    // start has to name the type of its empty optional.
    static MaintenanceData Maintenance(std::optional<platform::json::DateTime> start, int durationMinutes) {
        MaintenanceData data;
        data.Start = start;
        data.Duration = durationMinutes;
        return data;
    }
    static DailyTaskData Tasks(int secondsToReset) {
        DailyTaskData data;
        data.Time = secondsToReset;
        return data;
    }
    static LocalDataStorage& Storage() { return *LocalDataStorage::Instance(); }

    TimerManager* manager = &PlaceTimerManager();
};

// Each row calls one Create method and reads the list of that kind at once, without a frame. The
// rows share one manager, so the several maintenance, task and arena rows also show that a new
// call replaces what the row before it left behind.
TEST_F(TimersTest, EachKindIsBuiltFromItsDataAndFoundByKindAndId) {
    // The maintenance start travels as device-local clock time.
    DeviceClock::SetLocalUtcOffset(120min);
    // CreateCombatTimers takes no argument: it reads the length of the turn from the stored time
    // data, which gives the 30 of the combat row.
    Storage().GameData->GetTimeData()->TurnTimeout = 30;
    // One reading serves all rows. No frame runs until they are done, so the expected seconds are
    // exact.
    const TimePoint now = Now();
    struct Row {
        const char* name;
        std::function<void()> create;
        const std::vector<engine::Ref<Timer>>* list;
        std::vector<std::string> expected;
    };
    // The maintenance rows use a notice of 30 minutes, which is 1800 s. Started 600 s ago it has
    // 1200 s to its end, started 3600 s ago it is over, and 600 s ahead the timer counts to the
    // start instead.
    const std::vector<Row> rows = {
        {"eggs: only a whole number above 0 hatches",
         [&] {
             // The whole text must be a number: "12s" is refused rather than read as 12, and the
             // empty text, the word, zero and the negative value give no timer either.
             manager->CreateEggHatchTimers({HatchingEgg("e-120", "120"), HatchingEgg("e-0", "0"),
                                            HatchingEgg("e-neg", "-5"), HatchingEgg("e-word", "soon"),
                                            HatchingEgg("e-empty", ""), HatchingEgg("e-unit", "12s")});
         },
         &manager->EggHatchTimers,
         {"e-120=120"}},
        {"aliens: only a heal time-out above 0",
         [&] {
             manager->CreateAlienHealTimers({Alien("healthy", 0), Alien("hurt", 120)});
         },
         &manager->AlienHealTimers,
         {"hurt=120"}},
        {"maintenance ahead",
         [&] { manager->CreateMaintenanceTimers(Maintenance(now + 600s, 30)); },
         &manager->MaintenanceTimers,
         {"MaintenanceStart=600"}},
        {"maintenance running",
         [&] { manager->CreateMaintenanceTimers(Maintenance(now - 600s, 30)); },
         &manager->MaintenanceTimers,
         {"MaintenanceEnd=1200"}},
        {"maintenance over",
         [&] { manager->CreateMaintenanceTimers(Maintenance(now - 3600s, 30)); },
         &manager->MaintenanceTimers,
         {}},
        {"maintenance ahead, written with a zone",
         [&] { manager->CreateMaintenanceTimers(Maintenance(Zoned(now + 600s), 30)); },
         &manager->MaintenanceTimers,
         {"MaintenanceStart=600"}},
        {"no maintenance",
         [&] { manager->CreateMaintenanceTimers(Maintenance(std::optional<TimePoint>(), 30)); },
         &manager->MaintenanceTimers,
         {}},
        {"daily tasks",
         [&] { manager->CreateTaskTimers(Tasks(3600)); },
         &manager->TaskTimers,
         {"DailyTasks=3600"}},
        {"daily tasks without time", [&] { manager->CreateTaskTimers(Tasks(0)); }, &manager->TaskTimers, {}},
        {"the first running season in list order",
         [&] {
             // A running season wins over a future one even if that stands first in the list. Of
             // the two running seasons the first listed counts, which gives 500 s and not 900 s.
             manager->CreateBattleArenaTimers(
                 Arenas({Arena("future", now + 1000s, now + 2000s), Arena("running", now - 100s, now + 500s),
                         Arena("also running", now - 50s, now + 900s)}));
         },
         &manager->BattleArenaTimers,
         {"BattleArenaSeasonEnd=500"}},
        {"the earliest future season",
         [&] {
             // With no season running, the start decides and not the list order: 300 s beats the
             // 900 s listed before it. The past season is passed over, and the tie at 300 s gives
             // a single timer.
             manager->CreateBattleArenaTimers(Arenas(
                 {Arena("later", now + 900s, now + 2000s), Arena("past", now - 900s, now - 100s),
                  Arena("next", now + 300s, now + 2000s), Arena("same start", now + 300s, now + 5000s)}));
         },
         &manager->BattleArenaTimers,
         {"BattleArenaSeasonStart=300"}},
        {"season dates without a zone are the device's local time",
         [&] {
             // The offset is 120 minutes here, so reading these dates as UTC would put the start
             // 7200 s too late, at 7500 s instead of 300 s.
             manager->CreateBattleArenaTimers(
                 Arenas({Arena("local", LocalText(now + 300s), LocalText(now + 2000s))}));
         },
         &manager->BattleArenaTimers,
         {"BattleArenaSeasonStart=300"}},
        {"only past seasons",
         [&] { manager->CreateBattleArenaTimers(Arenas({Arena("past", now - 9s, now - 1s)})); },
         &manager->BattleArenaTimers,
         {}},
        {"no arena list yet",
         [&] { manager->CreateBattleArenaTimers(BattleArenasData{}); },
         &manager->BattleArenaTimers,
         {}},
        {"combat turn", [&] { manager->CreateCombatTimers(); }, &manager->CombatTimers, {"CombatTimer=30"}},
        {"e-mail cooldown",
         [&] { manager->CreateEmailVerificationCodeTimers(45); },
         &manager->EmailVerificationCodeTimers,
         {"EmailVerificationCodeCooldown=45"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.create();
        EXPECT_EQ(Summary(*row.list), row.expected);
    }

    // Found by kind and exact id only.
    EXPECT_NE(manager->GetTimerById(TimerType::EggHatch, "e-120"), nullptr);
    // Ids are compared with their case, and they belong to a kind: the same id under another kind
    // finds nothing. The kind None has no list to search, so finding and removing both fail there.
    EXPECT_EQ(manager->GetTimerById(TimerType::EggHatch, "E-120"), nullptr);
    EXPECT_EQ(manager->GetTimerById(TimerType::AlienHeal, "e-120"), nullptr);
    EXPECT_EQ(manager->GetTimerById(TimerType::None, "e-120"), nullptr);
    EXPECT_FALSE(manager->RemoveTimerById(TimerType::None, "e-120"));
    // Removal takes effect in the list at once, without a frame, so the second call already finds
    // nothing and reports false.
    EXPECT_TRUE(manager->RemoveTimerById(TimerType::EggHatch, "e-120"));
    EXPECT_FALSE(manager->RemoveTimerById(TimerType::EggHatch, "e-120"));
    EXPECT_TRUE(manager->EggHatchTimers.empty());

    // Each timer that starts asks the clock for one sync; the replaced ones never started.
    std::size_t live = 0;
    for (const auto* list : {&manager->EggHatchTimers, &manager->AlienHealTimers, &manager->MaintenanceTimers,
                             &manager->TaskTimers, &manager->CombatTimers, &manager->BattleArenaTimers,
                             &manager->EmailVerificationCodeTimers}) {
        live += Summary(*list).size();
    }
    // Left over are the hurt alien, the combat turn and the e-mail cooldown. The egg was removed
    // above, and the last maintenance, task and arena rows each ended with an empty list.
    EXPECT_EQ(live, 3u);
    // The sync requests are sent when the timers start, which takes a frame. The server receives
    // them on real connections, so the test waits for them to arrive before it counts.
    engine().RunFrame();
    EXPECT_TRUE(server.WaitForRequests(live));
    EXPECT_EQ(CountOf(TIMER_VARIABLES), live);
}

TEST_F(TimersTest, ACountdownTakesWholeSecondsAndEndsOnTimeWithItsEventOneSecondLater) {
    const TimePoint start = Now();
    // The odd 0.7 s shows the two rules apart: the display value falls in whole steps from 59.7,
    // while the end comes with the 60th step and not at 59.7 s.
    Timer* timer = manager->CreateTimer("turn", start + 59700ms, TimerType::Combat);
    std::vector<double> ends;
    timer->OnTimerEnd.Subscribe([&](TimerType type, const std::string& id) {
        EXPECT_EQ(type, TimerType::Combat);
        EXPECT_EQ(id, "turn");
        ends.push_back(std::chrono::duration<double>(Now() - start).count());
    });

    engine().RunFor(0.5);
    EXPECT_FLOAT_EQ(timer->SecondsLeft(), 59.7f) << "no whole second yet";
    engine().RunFor(0.5);
    EXPECT_FLOAT_EQ(timer->SecondsLeft(), 58.7f);
    // This makes 59.98 s in all, so 59 whole seconds are taken off and 0.7 is left. The timer has
    // to be running still, although its target moment has already passed.
    engine().RunFor(58.98);
    EXPECT_NEAR(timer->SecondsLeft(), 0.7f, 1e-4f);
    EXPECT_TRUE(timer->IsRunning());
    // At 60 s the last step would lead to -0.3, which is held at 0. The timer stops here, but its
    // event is still to come.
    engine().RunFor(0.02);
    EXPECT_EQ(timer->SecondsLeft(), 0.0f) << "the 60th whole second ends it";
    EXPECT_FALSE(timer->IsRunning());
    EXPECT_TRUE(ends.empty());
    engine().RunFor(1.0);
    // The event comes 1 s after zero, at 60 + 1 = 61 s from the creation. The further 5 s below
    // show that it is raised once only.
    EXPECT_EQ(ends, std::vector<double>{61.0});
    engine().RunFor(5.0);
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_EQ(Summary(manager->CombatTimers), std::vector<std::string>{"turn=0"})
        << "an ended timer stays filed";
}

TEST_F(TimersTest, ALongCountdownKeepsTheFractionOfEachStepAndEndsOnTime) {
    // Frames of 0.03 s: dropping the fraction would lose 0.02 s per counted second.
    clock().SetFrameStep(0.03);
    const TimePoint start = Now();
    Timer* timer = manager->CreateTimer("hour", start + 3600s, TimerType::Combat);
    // These are 119999 frames, in which 3599 seconds are counted; frame 120000 completes the hour.
    // If the fraction were dropped, each counted second would need 34 frames or 1.02 s, and the
    // hour would end 72 s late.
    engine().RunFor(3599.97);
    EXPECT_FLOAT_EQ(timer->SecondsLeft(), 1.0f);
    engine().RunFor(0.03);
    EXPECT_EQ(timer->SecondsLeft(), 0.0f);
    EXPECT_EQ(Now() - start, 3600s);
}

// An arena season a year away: a float of its seconds cannot take one second off.
TEST_F(TimersTest, ACountdownOfMoreThanAYearTakesOffEverySecond) {
    const TimePoint start = Now();
    Timer* timer = manager->CreateTimer("BattleArenaSeasonEnd", start + 367 * 24h + 18h + 54min + 20s,
                                        TimerType::BattleArena);
    const std::int64_t first = timer->WholeSecondsLeft();
    // This is 31776860. Above 16777216 a float holds only even whole numbers, so 31776859 would
    // round back to 31776860 and a countdown kept in a float would stand still. The whole seconds
    // are therefore compared as integers.
    EXPECT_EQ(first, ((367 * 24 + 18) * 60 + 54) * 60 + 20);
    for (int second = 1; second <= 5; ++second) {
        engine().RunFor(1.0);
        EXPECT_EQ(timer->WholeSecondsLeft(), first - second);
    }
    // Setting the time through the float method has to reach the integer count too, otherwise the
    // two readings would disagree.
    timer->UpdateTimeLeft(0.0f);
    EXPECT_EQ(timer->WholeSecondsLeft(), 0);
}

TEST_F(TimersTest, AnExpiredTimerEndsAfterOnePointOneSecondsUnlessRestartedFirst) {
    int expiredEnds = 0;
    int restartedEnds = 0;
    // A target in the past gives a timer all the same: it is marked invalid, shows 0 rather than
    // -5 and does not run, yet it still raises its end.
    Timer* expired = manager->CreateTimer("expired", Now() - 5s, TimerType::Combat);
    Timer* restarted = manager->CreateTimer("restarted", Now() - 5s, TimerType::Combat);
    expired->OnTimerEnd.Subscribe([&](TimerType, const std::string&) { ++expiredEnds; });
    restarted->OnTimerEnd.Subscribe([&](TimerType, const std::string&) { ++restartedEnds; });
    EXPECT_TRUE(expired->IsInvalid());
    EXPECT_EQ(expired->SecondsLeft(), 0.0f);
    EXPECT_FALSE(expired->IsRunning());

    // Past its delayed start, the restart drops the pending end as well.
    engine().RunFor(0.5);
    // A new target makes the timer valid and running again at once. The end that was already on
    // its way must be dropped, or the new countdown would seem to end about 0.6 s from now.
    restarted->UpdateTime(Now() + 10s);
    EXPECT_FALSE(restarted->IsInvalid());
    EXPECT_TRUE(restarted->IsRunning());
    EXPECT_EQ(restarted->SecondsLeft(), 10.0f);

    // The time since creation is now 0.5 + 0.58 = 1.08 s, just short of 1.1 s; the next 0.02 s
    // reaches it.
    engine().RunFor(0.58);
    EXPECT_EQ(expiredEnds, 0);
    engine().RunFor(0.02);
    EXPECT_EQ(expiredEnds, 1) << "1.1 s after the start";
    EXPECT_EQ(restartedEnds, 0);
    // The restart came at 0.5 s, so its countdown reaches 0 at 10.5 s and its event is due at 11.5
    // s. The checks stand at 11.1 s, between the two, and then at 12.1 s.
    engine().RunFor(10.0);
    EXPECT_EQ(restarted->SecondsLeft(), 0.0f);
    EXPECT_EQ(restartedEnds, 0);
    engine().RunFor(1.0);
    EXPECT_EQ(restartedEnds, 1) << "only the end of the new countdown";
    EXPECT_EQ(expiredEnds, 1);
}

TEST_F(TimersTest, ResumingOrRestartingCountsOnFromThatMomentOnly) {
    Timer* paused = manager->CreateTimer("paused", Now() + 10s, TimerType::Combat);
    Timer* stopped = manager->CreateTimer("stopped", Now() + 1s, TimerType::Combat);
    engine().RunFor(2.0);
    paused->Pause();
    EXPECT_EQ(paused->SecondsLeft(), 8.0f);
    EXPECT_EQ(stopped->SecondsLeft(), 0.0f);

    // Neither timer counts during these ten minutes, one being paused and the other ended. A timer
    // that kept measuring from its last counted second would lose them all in its first step after
    // the restart.
    engine().RunFor(600.0);
    EXPECT_EQ(paused->SecondsLeft(), 8.0f);
    paused->Resume();
    stopped->UpdateTime(Now() + 60s);
    engine().RunFor(1.0);
    EXPECT_EQ(paused->SecondsLeft(), 7.0f) << "the paused time is not taken off";
    EXPECT_EQ(stopped->SecondsLeft(), 59.0f) << "the idle minutes are not taken off the new countdown";
}

TEST_F(TimersTest, RecreatingAKindDestroysItsTimersAndTheirPendingEnds) {
    int hubEnds = 0;
    int timerEnds = 0;
    engine::Subscription hub(TimerEvents::OnAlienHealTimerEnded, [&](const std::string&) { ++hubEnds; });
    manager->CreateAlienHealTimers({Alien("a1", 1), Alien("a2", 300)});
    // The reference turns empty when the timer is destroyed, which a plain pointer would not do,
    // so it can still be tested after the kind is recreated.
    engine::Ref<Timer> old = manager->GetTimerById(TimerType::AlienHeal, "a1");
    old->OnTimerEnd.Subscribe([&](TimerType, const std::string&) { ++timerEnds; });
    engine().RunFor(1.0);
    ASSERT_EQ(old->SecondsLeft(), 0.0f);

    // Within the second before its end event: a1 healed, a2 still hurt.
    manager->CreateAlienHealTimers({Alien("a1", 0), Alien("a2", 299)});
    engine().RunFor(3.0);
    EXPECT_EQ(timerEnds, 0);
    EXPECT_EQ(hubEnds, 0);
    EXPECT_FALSE(old) << "readers see the old timer gone";
    EXPECT_EQ(manager->GetTimerById(TimerType::AlienHeal, "a1"), nullptr);
    // The new a2 got 299 s and has run for 3 s, which leaves 296. The list holds it once, so the
    // old a2 is gone as well.
    EXPECT_EQ(Summary(manager->AlienHealTimers), std::vector<std::string>{"a2=296"});
    EXPECT_EQ(CountOf("/matches/aliens/"), 0u) << "no refetch for a destroyed timer";
}

TEST_F(TimersTest, EachKindEndsWithItsRefetchThenItsEvent) {
    server.Script("GET", "/matches/aliens/",
                  Reply(R"({"owned_aliens":[{"alien_uid":"a1","healty_timeout":0},)"
                        R"({"alien_uid":"a2","healty_timeout":300}],"aliens_slots":5})"));
    server.Script("GET", "/daily-tasks/", Reply(R"({"time":86400,"xp":3,"xp_season":4,"items":[]})"));
    server.Script("GET", "/matches/battle-arenas/",
                  Reply(R"([{"uid":"s2","start_at":"2025-02-01T00:00:00Z",)"
                        R"("end_at":"2025-03-01T00:00:00Z"}])"));
    auto& email = *Storage().EmailVerificationData;
    // The flag is saved as active first, so that the stored value and the one in memory can differ
    // once the cooldown has ended.
    email.CooldownActive = true;
    email.SaveEmailVerificationData();

    // What each end must have refreshed by the time its event comes.
    const auto aliensStored = [] { return Storage().PlayerData->GetAlienData()->Aliens.size() == 2; };
    // The list is optional and absent until arenas were stored, so it is tested before its size is
    // read.
    const auto arenasStored = [] {
        const auto& arenas = Storage().GameData->GetBattleArenasData()->BattleArenas;
        return arenas && arenas->size() == 1;
    };
    const auto tasksStored = [] { return Storage().GameData->GetDailyTaskData()->Time == 86400; };
    // With an event, refreshed must hold at the moment the event comes. Without one it tells when
    // the row is done, and id is not used. An empty refreshed or check is skipped.
    struct Row {
        const char* name;
        std::function<void()> create;
        engine::Event<const std::string&>* event;  // none: nothing is raised
        std::string id;
        std::vector<std::string> refetches;
        std::function<bool()> refreshed;
        std::function<void()> check;
    };
    // Every row builds a timer with 1 s left, so one run time fits all. The running maintenance
    // began 1799 s ago out of 1800 s, for example.
    const std::vector<Row> rows = {
        {"egg hatched",
         [&] { manager->CreateEggHatchTimers({HatchingEgg("e1", "1")}); },
         &TimerEvents::OnEggHatchTimerEnded,
         "e1",
         {},
         nullptr,
         nullptr},
        {"alien healed",
         [&] { manager->CreateAlienHealTimers({Alien("a1", 1)}); },
         &TimerEvents::OnAlienHealTimerEnded,
         "a1",
         {"/matches/aliens/", "/matches/battle-arenas/"},
         [&] { return aliensStored() && arenasStored(); },
         [&] { EXPECT_EQ(Summary(manager->AlienHealTimers), std::vector<std::string>{"a2=300"}); }},
        {"maintenance starts",
         [&] { manager->CreateMaintenanceTimers(Maintenance(Now() + 1s, 30)); },
         &TimerEvents::OnMaintenanceStartTimerEnded,
         "MaintenanceStart",
         {},
         nullptr,
         nullptr},
        {"maintenance ends",
         [&] { manager->CreateMaintenanceTimers(Maintenance(Now() - 1799s, 30)); },
         &TimerEvents::OnMaintenanceEndTimerEnded,
         "MaintenanceEnd",
         {},
         nullptr,
         nullptr},
        {"daily tasks reset",
         [&] { manager->CreateTaskTimers(Tasks(1)); },
         &TimerEvents::OnTaskTimerEnded,
         "DailyTasks",
         {"/daily-tasks/"},
         tasksStored,
         [&] { EXPECT_EQ(Summary(manager->TaskTimers), std::vector<std::string>{"DailyTasks=86400"}); }},
        {"arena season ends",
         [&] { manager->CreateBattleArenaTimers(Arenas({Arena("s1", Now() - 10s, Now() + 1s)})); },
         &TimerEvents::OnBattleArenaTimerEnded,
         "BattleArenaSeasonEnd",
         {"/matches/battle-arenas/"},
         arenasStored,
         [&] {
             // The scripted season has fixed dates, so its seconds left depend on where the clock
             // stands; only the number of timers is compared.
             EXPECT_EQ(Summary(manager->BattleArenaTimers).size(), 1u) << "rebuilt from the fresh arenas";
         }},
        {"e-mail cooldown over",
         [&] { manager->CreateEmailVerificationCodeTimers(1); },
         nullptr,
         "",
         {},
         [&] { return !email.CooldownActive; },
         [&] {
             // An ended e-mail cooldown leaves its list, unlike the combat turn below, which stays
             // filed at 0.
             EXPECT_TRUE(manager->EmailVerificationCodeTimers.empty());
             // The flag in memory is already cleared at this point. Reloading the preferences
             // makes the next read show what was stored, which is still the active flag.
             engine::PlayerPrefs::Reload();
             EXPECT_TRUE(EmailVerificationData::LoadEmailVerificationData().CooldownActive) << "not saved";
         }},
        {"combat turn over",
         [&] {
             Storage().GameData->GetTimeData()->TurnTimeout = 1;
             manager->CreateCombatTimers();
         },
         nullptr,
         "",
         {},
         nullptr,
         [&] { EXPECT_EQ(Summary(manager->CombatTimers), std::vector<std::string>{"CombatTimer=0"}); }},
    };
    // Every row listens to all six events, so an end that is raised for the wrong kind is seen as
    // well.
    engine::Event<const std::string&>* hubs[] = {&TimerEvents::OnEggHatchTimerEnded,
                                                 &TimerEvents::OnAlienHealTimerEnded,
                                                 &TimerEvents::OnMaintenanceStartTimerEnded,
                                                 &TimerEvents::OnMaintenanceEndTimerEnded,
                                                 &TimerEvents::OnTaskTimerEnded,
                                                 &TimerEvents::OnBattleArenaTimerEnded};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> raised;
        bool refreshedFirst = true;
        // It is declared after the variables its handlers refer to, so it is destroyed before them
        // at the end of the row.
        std::vector<engine::Subscription> listening;
        for (auto* hub : hubs) {
            // The hub is captured by value because the loop variable changes with each pass. An
            // event from another hub gets a prefix, so it can never equal the expected id.
            listening.emplace_back(*hub, [&, hub](const std::string& id) {
                raised.push_back((hub == row.event ? "" : "other hub: ") + id);
                if (row.refreshed && !row.refreshed()) refreshedFirst = false;
            });
        }
        // The server keeps the requests of the earlier rows, so only those from this position on
        // belong to the row.
        const std::size_t requestsBefore = server.RequestCount();
        row.create();
        engine().RunFor(2.0);  // 1 s to 0, then 1 s to the end
        // Pumping runs no frames, so the rebuilt timers still show their full 300 and 86400 s in
        // the checks. A row with neither event nor condition is done at once.
        const bool settled =
            Pump([&] { return row.event ? !raised.empty() : !row.refreshed || row.refreshed(); });
        ASSERT_TRUE(settled) << ::testing::PrintToString(Paths());
        std::vector<std::string> refetched;
        // The loop works on a copy of the list, so a request that arrives meanwhile cannot change
        // it. Clock syncs are left out, since each started timer sends one and they are no
        // refetch.
        const auto requests = server.Requests();
        for (std::size_t i = requestsBefore; i < requests.size(); ++i) {
            if (requests[i].path != TIMER_VARIABLES) refetched.push_back(requests[i].path);
        }
        // The order counts too: after a heal the aliens are requested before the arenas.
        EXPECT_EQ(refetched, row.refetches);
        EXPECT_EQ(raised, row.event ? std::vector<std::string>{row.id} : std::vector<std::string>{});
        EXPECT_TRUE(refreshedFirst) << "the event comes after the refetch";
        if (row.check) row.check();
    }
    EXPECT_TRUE(PopupTexts().empty());
}

TEST_F(TimersTest, AFailedRefetchShowsAnErrorPopupAndTheEventStillComes) {
    // Three kinds of failure meet here: an error status for the tasks, a successful reply with an
    // empty body for the aliens, and no script at all for the arenas, which the server answers
    // with 404.
    server.Script("GET", "/daily-tasks/", Reply(R"({"detail":"down"})", 503));
    server.Script("GET", "/matches/aliens/", Reply(""));
    std::vector<std::string> ends;
    engine::Subscription tasks(TimerEvents::OnTaskTimerEnded,
                               [&](const std::string& id) { ends.push_back(id); });
    engine::Subscription heals(TimerEvents::OnAlienHealTimerEnded,
                               [&](const std::string& id) { ends.push_back(id); });
    manager->CreateTaskTimers(Tasks(1));
    manager->CreateAlienHealTimers({Alien("a1", 1)});
    // A marker value that differs from both the 1 s of the timer and a default of 0, so a failed
    // refetch that touched the stored tasks would show.
    Storage().GameData->GetDailyTaskData()->Time = 7;

    engine().RunFor(2.0);
    ASSERT_TRUE(Pump([&] { return ends.size() == 2; })) << engine::UI::Dump();
    // The two refetches run side by side: their replies may come in either order.
    std::sort(ends.begin(), ends.end());
    EXPECT_EQ(ends, (std::vector<std::string>{"DailyTasks", "a1"}));
    std::vector<std::string> popups = PopupTexts();
    std::sort(popups.begin(), popups.end());
    EXPECT_EQ(popups, (std::vector<std::string>{
                          "[AlienInventoryService] FetchAliens: Response is empty",
                          "[BattleArenaService] GetBattleArenaData: Request failed with HTTP status 404",
                          "[CommonService] GetDailyTasks: Request failed with HTTP status 503"}));
    EXPECT_EQ(Storage().GameData->GetDailyTaskData()->Time, 7) << "the stored tasks stay";
    // Without fresh data the timer is not rebuilt and stays filed at 0, so the failed refetch does
    // not start over by itself.
    EXPECT_EQ(Summary(manager->TaskTimers), std::vector<std::string>{"DailyTasks=0"});
}

TEST_F(TimersTest, EggTimersFollowTheEggDataWhileTheManagerIsEnabled) {
    // An absent progress list and an empty one are different things, so the helper takes an
    // optional and passes it on as it is.
    const auto eggs = [](std::optional<std::vector<Egg>> progress) {
        auto data = std::make_shared<EggData>();
        data->EggsProgress = std::move(progress);
        return data;
    };
    int ends = 0;
    engine::Subscription hatched(TimerEvents::OnEggHatchTimerEnded, [&](const std::string&) { ++ends; });

    // The manager hears of new egg data as it is set, so the list is right before any frame runs.
    // The egg with 0 seconds gets no timer.
    Storage().PlayerData->SetEggData(eggs(std::vector<Egg>{HatchingEgg("e1", "30"), HatchingEgg("e2", "0")}));
    EXPECT_EQ(Summary(manager->EggHatchTimers), std::vector<std::string>{"e1=30"});
    Storage().PlayerData->SetEggData(eggs(std::nullopt));
    EXPECT_EQ(Summary(manager->EggHatchTimers), std::vector<std::string>{"e1=30"})
        << "no progress list: unchanged";

    // Disabling the manager ends its listening, both to the egg data and to the ends of its
    // timers. The timers are components of their own and go on counting.
    manager->SetEnabled(false);
    Storage().PlayerData->SetEggData(eggs(std::vector<Egg>{HatchingEgg("e3", "5")}));
    EXPECT_EQ(Summary(manager->EggHatchTimers), std::vector<std::string>{"e1=30"}) << "not listening";
    // The 30 s countdown and the 1 s before its event are both over by then, with 1 s to spare, so
    // an end that was still handled would have been counted.
    engine().RunFor(32.0);
    EXPECT_EQ(Summary(manager->EggHatchTimers), std::vector<std::string>{"e1=0"}) << "it still counts";
    EXPECT_EQ(ends, 0) << "its end is no longer handled";
}

TEST_F(TimersTest, SignOutRemovesEveryTimerOfTheAccount) {
    manager->CreateEggHatchTimers({HatchingEgg("e1", "1")});
    manager->CreateAlienHealTimers({Alien("a1", 1)});
    manager->CreateTaskTimers(Tasks(1));
    manager->CreateEmailVerificationCodeTimers(1);
    // A timer of the kind None is in none of the lists. Clearing the lists alone would leave it
    // running, so the sign-out has to reach it in another way.
    engine::Ref<Timer> unfiled = manager->CreateTimer("unfiled", Now() + 1s, TimerType::None);
    int ends = 0;
    unfiled->OnTimerEnd.Subscribe([&](TimerType, const std::string&) { ++ends; });
    engine::Subscription hatched(TimerEvents::OnEggHatchTimerEnded, [&](const std::string&) { ++ends; });
    engine::Subscription healed(TimerEvents::OnAlienHealTimerEnded, [&](const std::string&) { ++ends; });

    Storage().ResetData();
    EXPECT_TRUE(manager->EggHatchTimers.empty());
    EXPECT_TRUE(manager->AlienHealTimers.empty());
    EXPECT_TRUE(manager->TaskTimers.empty());
    EXPECT_TRUE(manager->EmailVerificationCodeTimers.empty());
    // All timers had 1 s left and would have raised their ends after 2 s. The 3 s pass that moment
    // and also let the destruction take effect before the components are counted.
    engine().RunFor(3.0);
    EXPECT_FALSE(unfiled);
    EXPECT_EQ(manager->gameObject().GetComponents<Timer>().size(), 0u);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(CountOf("/matches/aliens/") + CountOf("/daily-tasks/"), 0u);
}

TEST_F(TimersTest, TheCountdownTextShowsHoursMinutesAndSeconds) {
    struct Row {
        float seconds;
        const char* text;
    };
    // Seconds are cut off and not rounded, so 59.7 reads 59s. Zero minutes are still written after
    // hours, and there is no unit above hours: 90061 s is 25 x 3600 + 60 + 1.
    for (const Row& row : {Row{3661, "1h 1m 1s"}, Row{3600, "1h 0m 0s"}, Row{61, "1m 1s"}, Row{60, "1m 0s"},
                           Row{59.7f, "59s"}, Row{0.4f, "0s"}, Row{90061, "25h 1m 1s"}}) {
        EXPECT_EQ(TimerDisplay::FormatTimeLeft(row.seconds), row.text) << row.seconds;
    }
}

TEST_F(TimersTest, TheDisplayRefreshesEverySecondStopsAtZeroAndRestartsWhenEnabled) {
    auto& object = engine::GameObject::Create("Countdown", nullptr, true);
    auto& text = object.AddComponent<engine::Text>();
    auto& display = object.AddComponent<TimerDisplay>();
    display.SetTimerText(&text);
    Timer* timer = manager->CreateTimer("cooldown", Now() + 60s, TimerType::EmailVerificationCode);

    // Init writes the text itself, so the player sees the right value before the first frame.
    display.Init(timer, true);
    EXPECT_EQ(text.text(), "1m 0s");
    engine().RunFor(1.0);
    EXPECT_EQ(text.text(), "59s");
    engine().RunFor(58.0);
    EXPECT_EQ(text.text(), "1s");
    // The timer reaches 0 at 60 s, within this run. The refresh that finds it there stops without
    // writing, so the last text stays.
    engine().RunFor(3.0);
    EXPECT_EQ(text.text(), "1s") << "at 0 it stops without writing 0s";

    // A display that ran before restarts when enabled again.
    manager->CreateEmailVerificationCodeTimers(120);
    display.Init(manager->GetTimerById(TimerType::EmailVerificationCode, "EmailVerificationCodeCooldown"),
                 true);
    EXPECT_EQ(text.text(), "2m 0s");
    display.SetEnabled(false);
    engine().RunFor(10.0);
    EXPECT_EQ(text.text(), "2m 0s");
    // Enabling writes the text at once. The timer went on counting while the display was off, so
    // 120 - 10 = 110 s shows as 1m 50s.
    display.SetEnabled(true);
    EXPECT_EQ(text.text(), "1m 50s");

    // Its timer destroyed (the kind was recreated): the text keeps its last value.
    manager->CreateEmailVerificationCodeTimers(500);
    engine().RunFor(2.0);
    EXPECT_EQ(text.text(), "1m 50s");
}

TEST_F(TimersTest, TheBarsGuardTheirDurationAndShowTheirFinishedLook) {
    struct Row {
        double elapsed;
        double duration;
        float progress;
    };
    // The result stays within 0 and 1: 30 of 120 gives 0.25 and 200 of 120 gives 1. A duration of
    // 0 or less counts as finished, while a value that is not finite gives 0, even an infinite
    // elapsed time.
    for (const Row& row :
         {Row{30, 120, 0.25f}, Row{200, 120, 1.0f}, Row{-5, 120, 0.0f}, Row{5, 0, 1.0f}, Row{5, -10, 1.0f},
          Row{NAN, 120, 0.0f}, Row{5, NAN, 0.0f}, Row{INFINITY, 120, 0.0f}}) {
        EXPECT_EQ(ProgressBar::Progress(row.elapsed, row.duration), row.progress)
            << row.elapsed << " of " << row.duration;
    }

    auto& object = engine::GameObject::Create("Bars", nullptr, true);
    auto& fill = object.AddComponent<engine::Image>();
    auto& heal = object.AddComponent<AlienHealProgressBar>();
    auto& hatch = object.AddComponent<EggHatchProgressBar>();
    // Both bars drive the same image, so each check has to come before the next update of either
    // bar.
    heal.SetFilledBar(&fill);
    hatch.SetFilledBar(&fill);
    const engine::Color normal{0.2f, 0.4f, 0.6f, 1.0f};
    const engine::Color done{0.1f, 0.9f, 0.1f, 1.0f};
    hatch.SetColors(normal, done);

    heal.UpdateBar(0.5f);
    EXPECT_EQ(fill.fillAmount(), 0.5f);
    // The two kinds treat the end differently: a finished heal empties its bar, while a finished
    // egg below keeps it full and changes to the second colour.
    heal.UpdateBar(1.0f);
    EXPECT_EQ(fill.fillAmount(), 0.0f) << "a finished heal shows an empty bar";
    hatch.UpdateBar(0.75f);
    EXPECT_EQ(fill.fillAmount(), 0.75f);
    EXPECT_EQ(fill.color(), normal);
    hatch.UpdateBar(1.0f);
    EXPECT_EQ(fill.fillAmount(), 1.0f);
    EXPECT_EQ(fill.color(), done);
    // The bar itself guards against a value that is not a number, not just Progress, so nothing
    // unusable reaches the image.
    hatch.UpdateBar(NAN);
    EXPECT_EQ(fill.fillAmount(), 0.0f);
}

}  // namespace
}  // namespace vxc
