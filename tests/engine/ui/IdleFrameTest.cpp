#include <gtest/gtest.h>

#include "engine/Event.h"
#include "engine/MainThreadQueue.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Tween.h"
#include "tests/engine/ui/AllocationCounter.h"
#include "tests/engine/ui/UiFixture.h"

namespace vxc::engine {
namespace {

// What a screen at rest keeps doing every frame: it updates, raises an event its widgets
// listen to, has a countdown invocation firing, routines waiting on time and on a condition.
class RestingScreen : public Component {
public:
    Event<int> ticked;
    int ticks = 0;
    int seconds = 0;

protected:
    void Awake() override {
        RegisterInvocable("Countdown", [this] { ++seconds; });
    }
    void Start() override { InvokeRepeating("Countdown", 0.02, 0.02); }
    void Update() override { ticked.Invoke(++ticks); }
};

Routine WaitForever() { co_await WaitForSeconds(1e6); }

Routine WaitFor(const bool* flag) {
    co_await WaitUntil([flag] { return *flag; });
}

class IdleFrameTest : public UiFixture {};

TEST_F(IdleFrameTest, AFrameAtRestAllocatesNothing) {
    auto& screen = Make("Screen").AddComponent<RestingScreen>();
    int heard = 0;
    for (int i = 0; i < 3; ++i) screen.ticked.Subscribe([&heard](int) { ++heard; });
    screen.StartCoroutine(WaitForever());
    bool never = false;
    screen.StartCoroutine(WaitFor(&never));
    auto& image = Make("Bar", &screen.gameObject()).AddComponent<Image>();
    Tween::Fill(image, 0, 1000).SetEase(Ease::Linear);
    Tween::Move(image.transform(), {10, 0, 0}, 1000);
    engine().RunFrames(3);  // starts everything and lets the lists reach their size

    const int ticksBefore = screen.ticks;
    const int secondsBefore = screen.seconds;
    const float fillBefore = image.fillAmount();
    std::size_t allocations = 0;
    {
        testing::AllocationCounter counter;
        engine().RunFrames(10);
        allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0u);
    // The frames did their work.
    EXPECT_EQ(screen.ticks, ticksBefore + 10);
    EXPECT_EQ(heard, 3 * screen.ticks);
    EXPECT_EQ(screen.seconds, secondsBefore + 10);
    EXPECT_LT(image.fillAmount(), fillBefore);
    EXPECT_EQ(MainThreadQueue::Instance().Pending(), 0u);
}

TEST_F(IdleFrameTest, TheCounterSeesAllocations) {
    testing::AllocationCounter counter;
    // A direct call: a new-expression could be optimised away.
    void* volatile memory = ::operator new(16);
    ::operator delete(memory);
    EXPECT_EQ(counter.Count(), 1u);
}

}  // namespace
}  // namespace vxc::engine
