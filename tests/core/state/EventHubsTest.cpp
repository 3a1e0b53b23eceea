/*
 * Checks how the static event hubs deliver a raise: an Invoke call runs the callbacks bound to its
 * event in the order they were bound, and does nothing when there are none. The callbacks write
 * strings into a local journal, so a single comparison covers who heard an event, with which
 * payload and in what order. A binding lasts as long as its Subscription object, and the hubs are
 * static, so the subscriptions here are kept inside the test body and cannot leak into the next
 * test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/common/ITransactionHandler.h"
#include "core/state/AuthEvents.h"
#include "core/state/TransactionEvents.h"
#include "engine/Event.h"
#include "engine/Log.h"
#include "platform/json/EnumTable.h"

namespace vxc {
namespace {

using TransactionType = GlobalConstants::TransactionType;

// A payment screen, bound to the two outcome events while it lives.
class RecordingHandler : public ITransactionHandler {
public:
    // The callbacks capture this, so a handler must stay at one address while bound; the tests
    // build it in place or on the heap and do not copy or move it.
    RecordingHandler(std::string name, std::vector<std::string>& journal)
        : _name(std::move(name)),
          _journal(journal),
          _succeeded(TransactionEvents::OnTransactionSucceeded,
                     [this](TransactionType type) { OnTransactionSucceeded(type); }),
          _failed(TransactionEvents::OnTransactionFailed,
                  [this](TransactionType type) { OnTransactionFailed(type); }) {}

    void OnTransactionSucceeded(TransactionType type) override {
        // WireText gives an optional-like result that is dereferenced unchecked, so the types
        // raised here must have a wire text, as TX_TYPE_COINS_PACK has "coins_pack".
        _journal.push_back(_name + " ok " + std::string(*platform::json::WireText(type)));
    }
    void OnTransactionFailed(TransactionType type) override {
        _journal.push_back(_name + " failed " + std::string(*platform::json::WireText(type)));
    }

private:
    std::string _name;
    std::vector<std::string>& _journal;
    // Declared after the name and journal on purpose of lifetime: members are destroyed in reverse
    // order, so both bindings end before the data their callbacks use goes away.
    engine::Subscription _succeeded;
    engine::Subscription _failed;
};

TEST(EventHubsTest, RaisingWithoutSubscribersDoesNothing) {
    // Must exist before the first raise, since it is the only witness here: a hub that complained
    // about having no subscribers would leave an entry.
    engine::LogCapture log;
    TransactionEvents::OnMobileTransactionSucceededInvoke();
    TransactionEvents::OnReceivedTransactionErrorInvoke("declined");
    TransactionEvents::OnReceivedUserAddressInvoke("0xabc");
    TransactionEvents::OnReceivedTransactionHashInvoke("0xdef");
    TransactionEvents::OnTransactionSucceededInvoke(TransactionType::TX_TYPE_SHOP_ITEM);
    TransactionEvents::OnTransactionFailedInvoke(TransactionType::TX_TYPE_SHOP_ITEM);
    AuthEvents::OnReceivedRefreshTokenInvoke("token");
    EXPECT_TRUE(log.Entries().empty()) << log.Text();
}

TEST(EventHubsTest, BoundHandlersHearEveryOutcomeInBindingOrder) {
    std::vector<std::string> journal;
    {
        RecordingHandler first("first", journal);
        RecordingHandler second("second", journal);
        TransactionEvents::OnTransactionSucceededInvoke(TransactionType::TX_TYPE_COINS_PACK);
        TransactionEvents::OnTransactionFailedInvoke(TransactionType::TX_TYPE_SEASON_PASS);
    }
    // The journal is grouped by raise, not by handler: both handlers finish the success before the
    // failure is raised.
    EXPECT_EQ(journal, (std::vector<std::string>{"first ok coins_pack", "second ok coins_pack",
                                                 "first failed season_pass", "second failed season_pass"}));
    // The handlers left their scope above, so their destructors must have removed both bindings
    // from the static events.
    EXPECT_FALSE(TransactionEvents::OnTransactionSucceeded.HasSubscribers());
    EXPECT_FALSE(TransactionEvents::OnTransactionFailed.HasSubscribers());
}

TEST(EventHubsTest, UnboundHandlerReceivesNothing) {
    std::vector<std::string> journal;
    auto early = std::make_unique<RecordingHandler>("early", journal);
    RecordingHandler staying("staying", journal);
    // The early handler was bound first, so a binding that survived this reset would put "early ok
    // coins_pack" at the front of the journal.
    early.reset();  // the screen closed before the payment completed
    TransactionEvents::OnTransactionSucceededInvoke(TransactionType::TX_TYPE_COINS_PACK);
    EXPECT_EQ(journal, std::vector<std::string>{"staying ok coins_pack"});
}

// A handler that unbinds another during a raise: the other is skipped, and one that subscribes
// during the raise first hears the next one.
TEST(EventHubsTest, ChangesDuringARaiseFollowTheSnapshot) {
    std::vector<std::string> journal;
    // Both are declared empty before the first subscription because its callback captures them by
    // reference and changes them while the event is being raised.
    engine::Subscription second;
    engine::Subscription late;
    engine::Subscription first(TransactionEvents::OnReceivedTransactionHash, [&](const std::string& hash) {
        journal.push_back("first " + hash);
        second.Reset();
        // Binds the late callback once. During h2 it is already active, so the guard keeps that
        // binding in place and lets it hear h2.
        if (!late.Active()) {
            late = engine::Subscription(TransactionEvents::OnReceivedTransactionHash,
                                        [&](const std::string& h) { journal.push_back("late " + h); });
        }
    });
    second = engine::Subscription(TransactionEvents::OnReceivedTransactionHash,
                                  [&](const std::string& hash) { journal.push_back("second " + hash); });
    TransactionEvents::OnReceivedTransactionHashInvoke("h1");
    TransactionEvents::OnReceivedTransactionHashInvoke("h2");
    // For h1 the snapshot holds first and second; first unbinds second, which is then skipped, and
    // binds late, which is not in that snapshot. For h2 the bound callbacks are first and late.
    EXPECT_EQ(journal, (std::vector<std::string>{"first h1", "first h2", "late h2"}));
}

TEST(EventHubsTest, PayloadsReachTheirEvents) {
    std::vector<std::string> journal;
    engine::Subscription mobile(TransactionEvents::OnMobileTransactionSucceeded,
                                [&] { journal.push_back("mobile"); });
    engine::Subscription error(TransactionEvents::OnReceivedTransactionError,
                               [&](const std::string& e) { journal.push_back("error " + e); });
    engine::Subscription address(TransactionEvents::OnReceivedUserAddress,
                                 [&](const std::string& a) { journal.push_back("address " + a); });
    TransactionEvents::OnMobileTransactionSucceededInvoke();
    TransactionEvents::OnReceivedTransactionErrorInvoke("User rejected");
    TransactionEvents::OnReceivedUserAddressInvoke("0x12ab");
    // Three different events share one journal, so a payload sent to the wrong event would change
    // its prefix, and a second delivery would add an entry.
    EXPECT_EQ(journal, (std::vector<std::string>{"mobile", "error User rejected", "address 0x12ab"}));
}

TEST(EventHubsTest, RefreshTokensArriveInOrderAtEverySubscriber) {
    std::vector<std::string> menu, splash;
    engine::Subscription a(AuthEvents::OnReceivedRefreshToken,
                           [&](const std::string& t) { menu.push_back(t); });
    engine::Subscription b(AuthEvents::OnReceivedRefreshToken,
                           [&](const std::string& t) { splash.push_back(t); });
    AuthEvents::OnReceivedRefreshTokenInvoke("r1");
    AuthEvents::OnReceivedRefreshTokenInvoke("r2");
    EXPECT_EQ(menu, (std::vector<std::string>{"r1", "r2"}));
    // Comparing the lists with each other is enough, as menu has just been checked against the
    // expected order.
    EXPECT_EQ(splash, menu);
}

}  // namespace
}  // namespace vxc
