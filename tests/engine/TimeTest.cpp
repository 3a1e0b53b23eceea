/*
 * Checks how game time, unscaled time and the device clock advance as the engine runs frames. A
 * test may set a frame step on the fixture's clock, runs frames through the engine, then reads the
 * static Time and DeviceClock values. The expected numbers rest on a frame step of 0.02 s unless a
 * test sets another. StepCounter records what a component sees from inside its own update calls.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

#include "engine/DeviceClock.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "tests/support/EngineFixture.h"

namespace vxc::engine {
namespace {

struct StepCounter : Component {
    void FixedUpdate() override {
        ++fixedSteps;
        fixedDelta = Time::deltaTime();
    }
    void Update() override {
        ++updates;
        delta = Time::deltaTime();
    }
    int fixedSteps = 0;
    int updates = 0;
    float fixedDelta = 0;
    float delta = 0;
};

class TimeTest : public vxc::testing::EngineFixture {};

TEST_F(TimeTest, FramesMoveGameTimeByTheScaledStep) {
    engine().RunFrames(50);
    EXPECT_EQ(Time::timeMicros(), 1'000'000);
    EXPECT_DOUBLE_EQ(Time::time(), 1.0);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.02f);
    Time::SetTimeScale(0.5f);
    engine().RunFrame();
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.01f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.02f);
    // The scaled frame adds 0.5 * 20,000 us to the 1,000,000 us already played, while unscaled
    // time takes the full 0.02 s.
    EXPECT_EQ(Time::timeMicros(), 1'010'000);
    EXPECT_DOUBLE_EQ(Time::unscaledTime(), 1.02);
}

TEST_F(TimeTest, FixedStepsAccumulateFromTheFrames) {
    clock().SetFrameStep(1.0 / 60);
    auto& counter = GameObject::Create("Counter").AddComponent<StepCounter>();
    // Sixty frames would end nominally at 1.0 s, right on the edge of the 50th step; the extra
    // frame keeps rounding from deciding the count.
    engine().RunFrames(61);  // the first frame starts the component
    EXPECT_EQ(counter.updates, 61);
    EXPECT_EQ(counter.fixedSteps, 50) << "61 frames of 1/60 s hold 50 whole steps of 0.02 s";
    EXPECT_FLOAT_EQ(counter.fixedDelta, 0.02f);
    EXPECT_NEAR(counter.delta, 1.0f / 60, 1e-6);

    LogCapture log;
    Time::SetFixedDeltaTime(0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "above 0"));
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
}

TEST_F(TimeTest, RealTimeMovesApartFromGameTime) {
    engine().RunFrame();
    clock().AdvanceRealTime(30);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), 30.02);
    engine().RunFrame();
    // The 30 s jump reaches unscaled time (0.02 + 30 + 0.02) but not game time, which holds just
    // two frame steps.
    EXPECT_EQ(Time::timeMicros(), 40'000);
    EXPECT_DOUBLE_EQ(Time::unscaledTime(), 30.04);
}

TEST_F(TimeTest, RunForStopsOnceTheGameTimePassedAndRefusesAPause) {
    clock().SetFrameStep(0.3);
    engine().RunFor(1);
    // Three frames give 0.9 s, still short of 1 s, so a fourth is run and game time ends at 1.2 s.
    EXPECT_EQ(Time::frameCount(), 4);
    Time::SetTimeScale(0);
    // At scale 0 game time cannot reach the target, so the call throws instead of running frames
    // without end.
    EXPECT_THROW(engine().RunFor(1), std::logic_error);
}

TEST_F(TimeTest, RunUntilGivesUpAfterItsFrameBudget) {
    int frames = 0;
    EXPECT_FALSE(engine().RunUntil([&] { return ++frames > 100; }, 10, std::chrono::milliseconds(0)));
    EXPECT_EQ(Time::frameCount(), 10);
}

TEST_F(TimeTest, InjectedDeviceClockFollowsTheEngineClock) {
    auto start = DeviceClock::UtcNow();
    EXPECT_EQ(start, DeviceClock::TimePoint(DEVICE_START));
    engine().RunFrames(50);
    clock().AdvanceRealTime(9);
    // 50 frames of 0.02 s make 1 s, and the 9 s of real time bring it to 10.
    EXPECT_EQ(DeviceClock::UtcNow() - start, std::chrono::seconds(10));
    DeviceClock::Advance(std::chrono::hours(1));
    EXPECT_EQ(DeviceClock::UtcNow() - start, std::chrono::seconds(3610));

    DeviceClock::SetLocalUtcOffset(std::chrono::minutes(120));
    EXPECT_EQ(DeviceClock::LocalUtcOffset(start), std::chrono::minutes(120));
    DeviceClock::SetLocalUtcOffset(std::nullopt);
}

}  // namespace
}  // namespace vxc::engine
