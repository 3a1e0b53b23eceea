// The combat events' raisers: order of calls and changes made during a raise.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/CombatEvents.h"

namespace vxc {
namespace {

// calls is declared ahead of the subscriptions because their handlers hold it by reference, and
// the inner block ends the subscriptions first.
TEST(CombatEventsTest, RaisersCallEverySubscriberInOrderWithTheArgument) {
    std::vector<std::string> calls;
    {
        engine::Subscription first(CombatEvents::OnTimeChanged,
                                   [&](float t) { calls.push_back("first " + std::to_string(int(t))); });
        engine::Subscription second(CombatEvents::OnTimeChanged,
                                    [&](float t) { calls.push_back("second " + std::to_string(int(t))); });
        engine::Subscription boon(CombatEvents::OnBoonSelectionConfirmed,
                                  [&](int t) { calls.push_back("boon " + std::to_string(t)); });
        // The event and its raiser differ in name: OnRoundEndInvoke is what raises OnEndTurnEnded.
        engine::Subscription round(CombatEvents::OnEndTurnEnded, [&] { calls.push_back("round"); });
        // The handlers cast the float to int, so 12.5 is logged as 12.
        CombatEvents::OnTimeChangedInvoke(12.5f);
        CombatEvents::OnBoonSelectionConfirmedInvoke(4);
        CombatEvents::OnRoundEndInvoke();
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"first 12", "second 12", "boon 4", "round"}));
}

TEST(CombatEventsTest, ChangesDuringARaiseTakeEffectAtTheNextRaise) {
    std::vector<std::string> calls;
    // Declared before the handler that captures it by reference. The handler reads the id only
    // when raised, by which time Subscribe has returned it.
    engine::SubscriptionId selfRemoving = 0;
    engine::Subscription late;
    // The boons panel's automatic confirmation: it unsubscribes itself inside its handler.
    selfRemoving = CombatEvents::OnTimeChanged.Subscribe([&](float) {
        calls.push_back("panel");
        CombatEvents::OnTimeChanged.Unsubscribe(selfRemoving);
        late = engine::Subscription(CombatEvents::OnTimeChanged, [&](float) { calls.push_back("late"); });
    });
    // Subscribed after the panel's handler, so it must still be reached although that handler
    // changes the subscriber list ahead of it.
    engine::Subscription visuals(CombatEvents::OnTimeChanged, [&](float) { calls.push_back("visuals"); });

    CombatEvents::OnTimeChangedInvoke(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"panel", "visuals"})) << "the one added is not called yet";
    calls.clear();
    CombatEvents::OnTimeChangedInvoke(0);
    // The late handler was added behind visuals, hence the order.
    EXPECT_EQ(calls, (std::vector<std::string>{"visuals", "late"})) << "the one removed is not called again";

    // A handler removed by an earlier one during the same raise is skipped.
    calls.clear();
    // Left empty until remover is subscribed, so that remover runs first and can drop this one
    // before its turn comes.
    engine::Subscription removed;
    engine::Subscription remover(CombatEvents::OnCombatWon, [&] {
        calls.push_back("remover");
        removed.Reset();
    });
    removed = engine::Subscription(CombatEvents::OnCombatWon, [&] { calls.push_back("removed"); });
    CombatEvents::OnCombatWonInvoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"remover"}));
}

}  // namespace
}  // namespace vxc
