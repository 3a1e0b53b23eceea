// The server clock: the offset rules for each reply, the 25 s poll through the loopback server,
// a failed sync, and the heartbeat's replies leaving the offset alone.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/state/LocalDataStorage.h"
#include "core/timers/ConnectivityChecker.h"
#include "engine/GameObject.h"
#include "tests/core/timers/TimersFixture.h"

namespace vxc {
namespace {

using engine::DeviceClock;
using namespace std::chrono_literals;
using TimePoint = std::chrono::system_clock::time_point;
using Ms = std::chrono::milliseconds;

class TimeSynchronizerTest : public testing::TimersFixture {
protected:
    // The device clock's start time. Times in these tests are written as distances from it, so
    // offsets can be worked out by hand.
    static constexpr TimePoint BASE{testing::EngineFixture::DEVICE_START};

    TimeSynchronizer& PlaceClock() {
        return engine::GameObject::Create("Clock").AddComponent<TimeSynchronizer>();
    }

    // One reply processed while the device clock reads BASE + deviceMs, carrying BASE + serverMs.
    static void Answer(TimeSynchronizer& clock, long deviceMs, long serverMs) {
        Answer(clock, deviceMs, {BASE + Ms(serverMs), true});
    }
    // Hands a reply straight to the success handler without the server. The device clock must be
    // set first, because the fresh offset is the server time minus the device time at the moment
    // of handling: device 10000 and server 11200 give 1200.
    static void Answer(TimeSynchronizer& clock, long deviceMs, platform::json::DateTime serverTime) {
        DeviceClock::Set(BASE + Ms(deviceMs));
        auto data = std::make_shared<TimeData>();
        data->CurrentTime = serverTime;
        clock.OnGetTimerVariablesSuccess(data);
    }
    static TimePoint StoredServerTime() {
        return LocalDataStorage::Instance()->GameData->GetTimeData()->CurrentTime.Time;
    }
};

TEST_F(TimeSynchronizerTest, EachReplyMovesTheOffsetByTheRules) {
    struct Step {
        long deviceMs;
        long serverMs;
    };
    struct Row {
        const char* name;
        std::vector<Step> steps;
        float offset;
        // Holds the offsets replaced or reconsidered by later replies, oldest first; the current
        // offset of the last reply is not in it.
        std::vector<float> history;
    };
    std::vector<Step> twentyFive;
    std::vector<float> lastTwenty;
    // Step i has a fresh offset of (i + 1) * 10, so the offsets run from 10 to 250. The last, 250,
    // is current, and of the 24 earlier ones the newest 20 are 50 to 240, which the next loop
    // builds.
    for (long i = 0; i < 25; ++i) twentyFive.push_back({i * 1000, i * 1000 + (i + 1) * 10});
    for (long i = 5; i < 25; ++i) lastTwenty.push_back(static_cast<float>(i * 10));
    // Timeliness is measured between server times, not device times. In the 27,500 row the replies
    // carry 1000 and 28500, exactly 27500 apart, although the device clock moved by 27200. A zero
    // offset marks the state before any reply, so after {0, 0} the next reply is taken as the
    // first and adds no history.
    const std::vector<Row> rows = {
        {"before any reply", {}, 0.0f, {}},
        {"the first reply takes the fresh offset", {{0, 1000}}, 1000.0f, {}},
        {"a timely reply takes the fresh offset", {{0, 1000}, {10000, 11200}}, 1200.0f, {1000}},
        {"27,500 ms after the previous reply is still timely", {{0, 1000}, {27200, 28500}}, 1300.0f, {1000}},
        {"27,501 ms later takes the mean when 0.9 x mean is above the fresh offset",
         {{0, 1000}, {1000, 2000}, {2000, 3400}, {30101, 30901}},
         3400.0f / 3.0f,
         {1000, 1000, 1400}},
        {"27,501 ms later keeps the offset otherwise",
         {{0, 1000}, {1000, 2000}, {2000, 3400}, {29801, 30901}},
         1400.0f,
         {1000, 1000, 1400}},
        {"an offset of exactly 0 counts as no reply yet", {{0, 0}, {1000, 1500}}, 500.0f, {}},
        {"the history keeps the 20 most recent earlier offsets", twentyFive, 250.0f, lastTwenty},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TimeSynchronizer& clock = PlaceClock();
        // In both late rows the server times 3400 and 30901 are 27501 apart, and the current 1400
        // joins the history before the mean is taken: (1000 + 1000 + 1400) / 3 is about 1133.3,
        // and 0.9 of it is 1020. Device time 30101 gives a fresh offset of 800, below 1020, so the
        // mean is used. Device time 29801 gives 1100, above 1020, so 1400 stays.
        for (const Step& step : row.steps) Answer(clock, step.deviceMs, step.serverMs);
        EXPECT_NEAR(clock.TimeOffsetMilliseconds(), row.offset, 1e-3f);
        EXPECT_EQ(clock.TimeOffsets(), row.history);
        if (!row.steps.empty()) {
            // Both times follow the newest reply even when the offset was kept or averaged.
            EXPECT_EQ(clock.ApiReferenceTime(), BASE + Ms(row.steps.back().serverMs));
            EXPECT_EQ(clock.LastApiCallTime(), BASE + Ms(row.steps.back().serverMs));
        }
        // The server clock is the device clock moved by the offset.
        const auto offset = std::chrono::microseconds(std::llround(clock.TimeOffsetMilliseconds() * 1000.0));
        // The offset is applied in whole microseconds, so 1133.333 ms moves the clock by 1133333
        // of them.
        EXPECT_EQ(clock.GetCurrentTime(), DeviceClock::UtcNow() + offset);
        EXPECT_EQ(clock.AdjustTimeWithServer(BASE), BASE + offset);
        // Removes the clock at once, so each row starts from a new one with no offset or history.
        engine::Object::DestroyImmediate(&clock.gameObject());
    }
}

TEST_F(TimeSynchronizerTest, AServerTimeWithoutAZoneIsTheDevicesLocalTime) {
    // Local time is two hours ahead of UTC. The zoneless reading below, BASE + 5 s + 120 min,
    // therefore means BASE + 5 s.
    DeviceClock::SetLocalUtcOffset(120min);
    TimeSynchronizer& clock = PlaceClock();
    // 5 s after the device's clock, written as the local clock reading.
    Answer(clock, 0, {BASE + 5s + 120min, false});
    EXPECT_FLOAT_EQ(clock.TimeOffsetMilliseconds(), 5000.0f);
    EXPECT_EQ(clock.ApiReferenceTime(), BASE + 5s);
    // With a zone the local offset is not subtracted: server 7 s minus device 1 s gives 6000 ms.
    Answer(clock, 1000, {BASE + 7s, true});
    EXPECT_FLOAT_EQ(clock.TimeOffsetMilliseconds(), 6000.0f) << "a zone is taken as written";
}

TEST_F(TimeSynchronizerTest, ItPollsEveryTwentyFiveSecondsAndItsRepliesMoveTheOffset) {
    server.Script("GET", TIMER_VARIABLES, Reply(TimeVariables(BASE + 5s)));
    TimeSynchronizer& clock = PlaceClock();

    // Stops just short of the period to show that, unlike the heartbeat, the clock sends nothing
    // at the start.
    engine().RunFor(24.98);
    EXPECT_EQ(server.RequestCount(), 0u);
    engine().RunFor(0.02);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Paths(), std::vector<std::string>{TIMER_VARIABLES});
    EXPECT_FLOAT_EQ(clock.TimeOffsetMilliseconds(), -20000.0f) << "server 5 s, device 25 s";
    EXPECT_EQ(StoredServerTime(), BASE + 5s) << "the service stores the reply";
    ASSERT_TRUE(clock.GetTimeData());
    EXPECT_EQ(clock.GetTimeData()->CurrentTime.Time, BASE + 5s);

    engine().RunFor(25.0);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.RequestCount(), 2u);
    // The scripted reply still says 5 s while the device is at 50 s, hence -45 s. Equal server
    // times are 0 ms apart, so the reply is timely and its fresh offset is taken.
    EXPECT_FLOAT_EQ(clock.TimeOffsetMilliseconds(), -45000.0f);
    EXPECT_EQ(clock.TimeOffsets(), std::vector<float>{-20000.0f});
}

TEST_F(TimeSynchronizerTest, HeartbeatRepliesNeverMoveTheOffsetButItsOwnSyncDoes) {
    server.Script("GET", TIMER_VARIABLES, Reply(TimeVariables(BASE + 1h)));
    TimeSynchronizer& clock = PlaceClock();
    engine::GameObject::Create("Heartbeat").AddComponent<ConnectivityChecker>();

    engine().RunFrame();  // the heartbeat's first check
    ASSERT_TRUE(Settle());
    engine().RunFor(10.0);  // and its second
    ASSERT_TRUE(Settle());
    // Both requests are the heartbeat's: little more than 10 s have passed and the clock's own
    // first poll comes at 25 s.
    EXPECT_EQ(server.RequestCount(), 2u);
    EXPECT_EQ(StoredServerTime(), BASE + 1h) << "the replies were read";
    EXPECT_EQ(clock.TimeOffsetMilliseconds(), 0.0f);

    // An awaiting caller resumes with the new offset in place.
    float offsetAtCompletion = 0.0f;
    engine::Task<void> sync = clock.UpdateApiReferenceTime();
    // Records the offset at the moment the task completes. A task that finished before the handler
    // ran would record the old value, 0.
    sync.Then([&] { offsetAtCompletion = clock.TimeOffsetMilliseconds(); });
    ASSERT_TRUE(Settle());
    // Works from the present device time, since the frames run so far have moved the clock: one
    // hour minus the time elapsed since BASE.
    const float expected =
        3600000.0f -
        static_cast<float>(std::chrono::duration<double, std::milli>(DeviceClock::UtcNow() - BASE).count());
    EXPECT_FLOAT_EQ(clock.TimeOffsetMilliseconds(), expected);
    EXPECT_FLOAT_EQ(offsetAtCompletion, expected);
}

TEST_F(TimeSynchronizerTest, AFailedSyncShowsAnErrorPopupAndKeepsTheOffset) {
    TimeSynchronizer& clock = PlaceClock();
    // Gives the clock an offset other than 0, so that keeping it can be told from resetting it.
    Answer(clock, 0, 1000);
    server.Script("GET", TIMER_VARIABLES, Reply(R"({"detail":"busy"})", 500));

    clock.UpdateApiReferenceTime();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(PopupTexts(), std::vector<std::string>{
                                "[CommonService] GetTimerVariables: Request failed with HTTP status 500"});
    EXPECT_EQ(clock.TimeOffsetMilliseconds(), 1000.0f);
    // A failure leaves the history alone too. An entry of 1000 here would mean that the failed
    // reply had been processed like a successful one.
    EXPECT_TRUE(clock.TimeOffsets().empty());
    EXPECT_FALSE(clock.GetTimeData()) << "the failed call yields no record";
}

}  // namespace
}  // namespace vxc
