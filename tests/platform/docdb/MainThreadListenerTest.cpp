/*
 * Checks that a database listener whose callbacks are handed from a worker to the main thread
 * falls silent once it is removed, replaced or destroyed, even for snapshots already waiting in
 * the queue. The tests register a listener on `_db`, write through ServerSetDocument and let the
 * main-thread queue run with Settle or Drain. Where snapshots must be queued but not yet run, a
 * DeliveredProbe on the same path tells the test when the worker has got that far.
 */
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "platform/docdb/DocumentPath.h"
#include "platform/docdb/MainThreadListener.h"
#include "tests/platform/docdb/DocDbTestSupport.h"

namespace vxc::platform::docdb::testing {
namespace {

using MainThreadListenerTest = DocDbTest;

// Signals from the worker once it has had `wanted` callbacks at `path` (a document or a
// collection). Registered after the listener under test at the same path, it is called
// after that listener has posted its hand-off.
struct DeliveredProbe {
    std::promise<void> delivered;
    std::future<void> signal = delivered.get_future();
    // Goes on counting past `wanted` without signalling again, since setting a promise twice
    // throws.
    int seen = 0;
    ListenerRegistration registration;

    // `wanted` includes the snapshot that follows registration: 2 stands for that one plus one
    // later write. The callback captures `this`, so the probe must stay at its address while
    // registered.
    DeliveredProbe(DocumentDatabase& db, const std::string& path, int wanted) {
        auto count = [this, wanted](const auto&, const auto&) {
            if (++seen == wanted) delivered.set_value();
        };
        registration = DocumentPath::IsCollection(path) ? db.ListenCollection(path, count)
                                                        : db.ListenDocument(path, count);
    }
};

TEST_F(MainThreadListenerTest, RemoveDropsASnapshotAlreadyQueued) {
    std::vector<DocumentSnapshot> seen;
    auto listener = MainThreadListener::ListenDocument(
        *_db, "matches/m1", [&](const DocumentSnapshot& snapshot, const std::optional<DatabaseError>&) {
            seen.push_back(snapshot);
        });
    DeliveredProbe probe(*_db, "matches/m1", 2);
    (void)_db->ServerSetDocument("matches/m1", Json{{"uid", "m1"}});
    ASSERT_TRUE(WaitFor(probe.signal));

    // Both snapshots wait in the main-thread queue; none has run.
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(listener.IsActive());
    listener.Remove();
    EXPECT_FALSE(listener.IsActive());
    // Runs the hand-offs that were queued before Remove; they must find the listener gone.
    engine::MainThreadQueue::Instance().Drain();
    EXPECT_TRUE(seen.empty());

    (void)_db->ServerSetDocument("matches/m1", Json{{"uid", "m1"}, {"state", 1}});
    Settle();
    EXPECT_TRUE(seen.empty());
}

TEST_F(MainThreadListenerTest, DestroyingOrReplacingItStopsDelivery) {
    int firstCalls = 0;
    int secondCalls = 0;
    auto listener = MainThreadListener::ListenCollection(
        *_db, "reactions/m1/items", [&](const CollectionSnapshot&, const auto&) { ++firstCalls; });
    Settle();
    ASSERT_EQ(firstCalls, 1);

    DeliveredProbe probe(*_db, "reactions/m1/items", 2);
    (void)_db->ServerSetDocument("reactions/m1/items/r1", Json{{"type", 1}});
    ASSERT_TRUE(WaitFor(probe.signal));
    // Replacing the listener stops the old one, its queued snapshot included.
    listener = MainThreadListener::ListenCollection(
        *_db, "reactions/m2/items", [&](const CollectionSnapshot&, const auto&) { ++secondCalls; });
    Settle();
    // Still 1: the snapshot holding r1 was queued for the old listener. The 1 below is the first
    // snapshot of m2, whose collection is still empty.
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 1);

    {
        MainThreadListener moved = std::move(listener);
        EXPECT_FALSE(listener.IsActive());
        EXPECT_TRUE(moved.IsActive());
    }  // destroyed: removed
    (void)_db->ServerSetDocument("reactions/m2/items/r1", Json{{"type", 1}});
    Settle();
    EXPECT_EQ(secondCalls, 1);
}

TEST_F(MainThreadListenerTest, CallbackMayRemoveItsListener) {
    int calls = 0;
    // Declared before it is assigned, so the callback can capture by reference the object that
    // will own the registration.
    MainThreadListener listener;
    listener = MainThreadListener::ListenDocument(*_db, "matches/m1", [&](const auto&, const auto&) {
        ++calls;
        listener.Remove();
    });
    DeliveredProbe probe(*_db, "matches/m1", 2);
    (void)_db->ServerSetDocument("matches/m1", Json{{"uid", "m1"}});
    ASSERT_TRUE(WaitFor(probe.signal));
    Settle();
    EXPECT_EQ(calls, 1);  // the second snapshot was queued, and dropped by the first
}

TEST_F(MainThreadListenerTest, ErrorsReachTheMainThreadToo) {
    std::vector<std::optional<DatabaseError>> errors;
    bool onMain = false;
    // The doubled slash leaves an empty path segment, which is reported through the callback as
    // one InvalidArgument error.
    auto listener = MainThreadListener::ListenDocument(
        *_db, "matches//x", [&](const DocumentSnapshot&, const std::optional<DatabaseError>& error) {
            onMain = engine::MainThreadQueue::Instance().IsMainThread();
            errors.push_back(error);
        });
    Settle();
    ASSERT_EQ(errors.size(), 1u);
    ASSERT_TRUE(errors[0]);
    EXPECT_EQ(errors[0]->Code(), DatabaseErrorCode::InvalidArgument);
    EXPECT_TRUE(onMain);
}

}  // namespace
}  // namespace vxc::platform::docdb::testing
