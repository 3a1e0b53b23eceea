/*
 * Checks delayed and repeated calls that a component makes by name through Invoke, InvokeRepeating
 * and CancelInvoke. A Ticker registers two names whose callbacks record the game time, and the
 * tests run frames and compare those records. Calls fire inside a frame once game time has reached
 * their due time, with frames of 0.02 s unless a test sets another step or scale. Expected times
 * are therefore frame times in microseconds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "tests/support/EngineFixture.h"

namespace vxc::engine {
namespace {

// Registers "Tick" and "Tock", which record the game time (µs) they fire at.
struct Ticker : Component {
    Ticker() {
        RegisterInvocable("Tick", [this] { ticks.push_back(Time::timeMicros()); });
        RegisterInvocable("Tock", [this] { tocks.push_back(Time::timeMicros()); });
    }
    std::vector<std::int64_t> ticks;
    std::vector<std::int64_t> tocks;
};

using Times = std::vector<std::int64_t>;

class InvokeTest : public vxc::testing::EngineFixture {
protected:
    // Base classes are constructed before members, so EngineFixture's constructor has run by the
    // time this creates an object.
    Ticker& ticker = GameObject::Create("Ticker").AddComponent<Ticker>();
};

TEST_F(InvokeTest, RepeatingFiresExactlyOnItsPeriod) {
    ticker.InvokeRepeating("Tick", 25, 25);
    // 1249 frames of 0.02 s make 24.98 s, one frame short of the due time.
    engine().RunFrames(1249);
    EXPECT_TRUE(ticker.ticks.empty()) << "not a frame early";
    engine().RunFrame();
    EXPECT_EQ(ticker.ticks, (Times{25'000'000})) << "frame 1250 is 25 s";
    engine().RunFor(25);
    EXPECT_EQ(ticker.ticks, (Times{25'000'000, 50'000'000}));
    EXPECT_EQ(Time::frameCount(), 2500);
}

TEST_F(InvokeTest, OneShotFiresOnceAndNeverInTheFrameThatAskedForIt) {
    ticker.Invoke("Tick", 0.1);
    // The call is due in the fifth frame; running a full second shows that it does not repeat.
    engine().RunFor(1);
    EXPECT_EQ(ticker.ticks, (Times{100'000}));
    EXPECT_FALSE(ticker.IsInvoking());

    // Asked during a frame with no delay: the next frame.
    struct Asker : Component {
        Ticker* target = nullptr;
        void Update() override {
            if (!asked) target->Invoke("Tock", 0);
            asked = true;
        }
        bool asked = false;
    };
    auto& asker = GameObject::Create("Asker").AddComponent<Asker>();
    asker.target = &ticker;
    engine().RunFrame();  // Asker starts and asks here
    EXPECT_TRUE(ticker.tocks.empty());
    engine().RunFrame();
    EXPECT_EQ(ticker.tocks.size(), 1u);
}

TEST_F(InvokeTest, ShortPeriodCatchesUpOncePerPeriodPassed) {
    clock().SetFrameStep(0.1);
    ticker.InvokeRepeating("Tick", 0.03, 0.03);
    engine().RunFrame();
    // One frame of 0.1 s covers three due times. All three calls record the frame's time, not
    // their own, and the fourth at 0.12 has to wait.
    EXPECT_EQ(ticker.ticks, (Times{100'000, 100'000, 100'000})) << "due at 0.03, 0.06 and 0.09";
}

TEST_F(InvokeTest, CancelByNameOrAll) {
    ticker.InvokeRepeating("Tick", 1, 1);
    ticker.InvokeRepeating("Tock", 1, 1);
    EXPECT_TRUE(ticker.IsInvoking("Tick"));
    ticker.CancelInvoke("Tick");
    EXPECT_FALSE(ticker.IsInvoking("Tick"));
    EXPECT_TRUE(ticker.IsInvoking());
    engine().RunFor(2);
    EXPECT_TRUE(ticker.ticks.empty());
    EXPECT_EQ(ticker.tocks.size(), 2u);
    ticker.CancelInvoke();
    EXPECT_FALSE(ticker.IsInvoking());
    engine().RunFor(2);
    EXPECT_EQ(ticker.tocks.size(), 2u);
}

TEST_F(InvokeTest, AMethodMayCancelItself) {
    ticker.RegisterInvocable("Once", [this] {
        ticker.ticks.push_back(Time::timeMicros());
        ticker.CancelInvoke("Once");
    });
    // The period equals one frame, so without the cancel from inside the callback five frames
    // would give five calls.
    ticker.InvokeRepeating("Once", 0.02, 0.02);
    engine().RunFrames(5);
    EXPECT_EQ(ticker.ticks.size(), 1u);
}

TEST_F(InvokeTest, DisabledOrInactiveKeepInvokingDestroyedStops) {
    ticker.InvokeRepeating("Tick", 1, 1);
    ticker.SetEnabled(false);
    engine().RunFor(1);
    ticker.SetEnabled(true);
    ticker.gameObject().SetActive(false);
    engine().RunFor(1);
    EXPECT_EQ(ticker.ticks.size(), 2u) << "invocations go on while disabled or inactive";

    auto& doomed = GameObject::Create("Doomed").AddComponent<Ticker>();
    Ref<Ticker> doomedRef(doomed);
    doomed.InvokeRepeating("Tick", 0.02, 0.02);
    engine().RunFrame();
    Object::Destroy(doomed.gameObject());
    engine().RunFor(1);
    EXPECT_FALSE(doomedRef) << "and its invocation ended with it (a call would touch freed memory)";
}

TEST_F(InvokeTest, DestroyingOwnersEndsOnlyTheirInvocations) {
    std::vector<Ticker*> owners;
    for (int i = 0; i < 6; ++i) {
        Ticker& owner = GameObject::Create("Owner").AddComponent<Ticker>();
        owner.InvokeRepeating("Tick", 0.02, 0.02);
        owner.Invoke("Tock", 0.1);
        owners.push_back(&owner);
    }
    engine().RunFrame();
    // The survivors' calls were scheduled in between those of the destroyed owners. After 0.22 s
    // in all, owner 1 has kept ticking, owner 4 has ticked just once before its cancel, and Tock
    // has fired once at 0.1 s.
    for (int i : {0, 2, 3}) Object::Destroy(owners[static_cast<std::size_t>(i)]->gameObject());
    owners[4]->CancelInvoke("Tick");
    engine().RunFor(0.2);
    for (int i : {1, 4, 5}) {
        Ticker& owner = *owners[static_cast<std::size_t>(i)];
        EXPECT_EQ(owner.IsInvoking("Tick"), i != 4) << i;
        EXPECT_FALSE(owner.IsInvoking("Tock")) << i;
        EXPECT_EQ(owner.tocks.size(), 1u) << i;
    }
    EXPECT_GT(owners[1]->ticks.size(), owners[4]->ticks.size());
}

TEST_F(InvokeTest, AMethodMayReplaceItselfWhileItRuns) {
    std::vector<std::string> calls;
    const std::string label(64, 'a');  // long enough to live on the heap
    ticker.RegisterInvocable("Grow", [this, &calls, label] {
        // The new callable takes over the name while the old one is still running, so the old
        // one's captures must last until it returns. The pending repetition goes by name and finds
        // the replacement from the second frame on.
        ticker.RegisterInvocable("Grow", [&calls] { calls.push_back("replacement"); });
        calls.push_back(label);  // the running method's captures are still there
    });
    ticker.InvokeRepeating("Grow", 0.02, 0.02);
    engine().RunFrames(3);
    EXPECT_EQ(calls, (std::vector<std::string>{label, "replacement", "replacement"}));
}

TEST_F(InvokeTest, BadRequestsAreRefusedWithAnError) {
    LogCapture log;
    ticker.Invoke("Missing", 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no invocable named 'Missing'"));
    // A repetition makes one call per period passed, a count that has no meaning for a period of
    // 0.
    ticker.InvokeRepeating("Tick", 1, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "must be above 0"));
    EXPECT_FALSE(ticker.IsInvoking());
}

TEST_F(InvokeTest, DelaysAreScaledGameTime) {
    Time::SetTimeScale(2);
    ticker.Invoke("Tick", 1);
    // At scale 2 a frame adds 0.04 s of game time: 24 frames reach 0.96 s, the 25th reaches 1 s.
    engine().RunFrames(24);
    EXPECT_TRUE(ticker.ticks.empty());
    engine().RunFrame();
    EXPECT_EQ(ticker.ticks, (Times{1'000'000}));
    Time::SetTimeScale(0);
    ticker.Invoke("Tock", 0.02);
    engine().RunFrames(10);
    EXPECT_TRUE(ticker.tocks.empty()) << "paused game time";
}

}  // namespace
}  // namespace vxc::engine
