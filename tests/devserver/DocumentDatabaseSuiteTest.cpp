// One suite over both document-database backends: the in-memory one of the unit tests and the
// loopback one that talks to the devserver. Paths are those a signed-in player may write: the
// reactions of its own match.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/MainThreadQueue.h"
#include "platform/credentials/InMemoryCredentialStore.h"
#include "platform/docdb/InMemoryDocumentDatabase.h"
#include "platform/docdb/LoopbackDocumentDatabase.h"
#include "tests/devserver/DevServerTestSupport.h"
#include "tests/support/MainThreadPump.h"

namespace vxc::devserver::testing {
namespace {

namespace docdb = platform::docdb;
using docdb::DatabaseErrorCode;

// Listener callbacks post nothing to the main thread, so the wait looks again every few
// milliseconds while it runs what tasks posted.
bool Until(const std::function<bool()>& done, std::chrono::seconds timeout = std::chrono::seconds(10)) {
    // Must run on the thread the queue is bound to, since it runs the posted work itself.
    auto& queue = engine::MainThreadQueue::Instance();
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        // Drained before the condition is looked at, so that a condition that depends on posted
        // work sees its effect in the same round.
        queue.Drain();
        if (done()) return true;
        // Five milliseconds is the longest pause; posted work ends it sooner.
        queue.WaitForWork(std::chrono::milliseconds(5));
    }
    // A timeout is reported, not thrown, so callers must assert on the result.
    return false;
}

// A backend with a signed-in player and a collection that player may write.
struct Backend {
    std::shared_ptr<docdb::DocumentDatabase> db;
    // The custom token that SignIn hands to the database.
    std::string token;
    std::string collection;
    // Null for the in-memory backend. For the loopback one it keeps the server running as long as
    // the test needs it.
    std::unique_ptr<InProcessServer> server;
    // Each factory captures its concrete database here, so this holds a second reference to it. As
    // the last member it is destroyed first: once TearDown has reset db, this reference goes
    // before the server does. Moving it above server would turn that order round.
    std::function<engine::Task<void>()> flush;
};

using MakeBackend = std::function<Backend()>;

// The database has to be told which token to accept and whose it is; another token, such as the
// "forged" one in the suite, is refused.
Backend InMemory() {
    auto db = std::make_shared<docdb::InMemoryDocumentDatabase>(docdb::InMemoryDocumentDatabaseOptions{true});
    db->AcceptCustomToken("tok", "p1");
    Backend backend{db, "tok", "reactions/m1/items", nullptr, [db] { return db->Flush(); }};
    return backend;
}

// Builds the same starting point through the server: an account with its database token, then a
// match of that player, whose id makes the reactions path one the player may write.
Backend Loopback() {
    Backend backend;
    backend.server = std::make_unique<InProcessServer>();
    Caller caller(backend.server->BaseUrl());
    Account ann = SignUp(caller, "ann@example.com", "ann");
    const std::string match = caller.Call("POST", "/matches/", {{"value", "d"}}).body.value("match", "");
    auto db = std::make_shared<docdb::LoopbackDocumentDatabase>(
        docdb::LoopbackDocumentDatabaseOptions{backend.server->BaseUrl()});
    backend.db = db;
    backend.token = ann.databaseToken;
    backend.collection = "reactions/" + match + "/items";
    backend.flush = [db] { return db->Flush(); };
    return backend;
}

// What a listener received, from whichever thread it came on.
template <class Snapshot>
struct Received {
    // Guards the members below, as callbacks fill them on other threads while the test reads them.
    // Code that reads the vectors while deliveries may still come must hold it.
    std::mutex mutex;
    std::vector<Snapshot> snapshots;
    std::vector<DatabaseErrorCode> errors;
    // Stays true once a single delivery came on the main thread.
    bool onMainThread = false;
    // The callback points at this object, so it must outlive the listener. The tests declare the
    // registration after it, so that the registration is destroyed first.
    std::function<void(const Snapshot&, const std::optional<docdb::DatabaseError>&)> Callback() {
        return [this](const Snapshot& s, const std::optional<docdb::DatabaseError>& e) {
            std::lock_guard lock(mutex);
            onMainThread |= engine::MainThreadQueue::Instance().IsMainThread();
            // With an error the snapshot is ignored, so each delivery adds exactly one to Count.
            if (e) {
                errors.push_back(e->Code());
            } else {
                snapshots.push_back(s);
            }
        };
    }
    // Counts errors as well, so that waiting for the first delivery also ends when the listener is
    // refused.
    std::size_t Count() {
        std::lock_guard lock(mutex);
        return snapshots.size() + errors.size();
    }
};

// Each parameter is a backend's name and the function that makes it. That function runs anew for
// every test, so tests share no documents.
class DocumentDatabaseSuite : public ::testing::TestWithParam<std::pair<const char*, MakeBackend>> {
protected:
    void SetUp() override {
        // Binding comes before the backend is made because its tasks finish through this queue;
        // the drain then runs what an earlier test left behind.
        engine::MainThreadQueue::Instance().BindToCurrentThread();
        engine::MainThreadQueue::Instance().Drain();
        backend = GetParam().second();
    }
    void TearDown() override {
        backend.db.reset();
        // Runs what is still queued, so that the next test does not meet it.
        engine::MainThreadQueue::Instance().Drain();
    }
    template <class T>
    T Await(const engine::Task<T>& task) {
        // Pumps this thread's queue until the task ends. Result throws the task's own failure, so
        // a failed database call also fails the test that awaits it.
        EXPECT_TRUE(vxc::testing::PumpMainThreadUntil([&] { return task.IsDone(); })) << "task did not end";
        return task.Result();
    }
    // Turns a failed call into its error code. Success gives nullopt, which never equals an
    // expected code, and exceptions of other types pass through.
    template <class T>
    std::optional<DatabaseErrorCode> FaultOf(const engine::Task<T>& task) {
        EXPECT_TRUE(vxc::testing::PumpMainThreadUntil([&] { return task.IsDone(); }));
        try {
            task.Result();
        } catch (const docdb::DatabaseError& e) {
            return e.Code();
        }
        return std::nullopt;
    }
    // The tests that read or write documents call this first, since the backends refuse work
    // before a sign-in.
    void SignIn() { Await(backend.db->SignInWithCustomToken(backend.token)); }

    Backend backend;
};

TEST_P(DocumentDatabaseSuite, NothingWorksBeforeSignInAndARefusedTokenIsInvalid) {
    EXPECT_EQ(FaultOf(backend.db->GetDocument(backend.collection + "/r1")), DatabaseErrorCode::NotSignedIn);
    Received<docdb::DocumentSnapshot> received;
    auto registration = backend.db->ListenDocument(backend.collection + "/r1", received.Callback());
    // Listening without a sign-in does not throw; the refusal comes through the callback as its
    // one delivery.
    ASSERT_TRUE(Until([&] { return received.Count() == 1; }));
    EXPECT_EQ(received.errors, std::vector<DatabaseErrorCode>{DatabaseErrorCode::NotSignedIn});
    EXPECT_EQ(FaultOf(backend.db->SignInWithCustomToken("forged")), DatabaseErrorCode::InvalidToken);
    EXPECT_EQ(FaultOf(backend.db->SignInWithCustomToken("")), DatabaseErrorCode::InvalidToken);
}

TEST_P(DocumentDatabaseSuite, SetGetAddAndDeleteRoundTripTheData) {
    SignIn();
    const std::string path = backend.collection + "/r1";
    // Reading a missing document succeeds, with exists set to false.
    EXPECT_FALSE(Await(backend.db->GetDocument(path)).exists);
    Json data = {{"type", "lfg"}, {"user", "p1"}, {"n", 3}};
    Await(backend.db->SetDocument(path, data));
    auto read = Await(backend.db->GetDocument(path));
    EXPECT_TRUE(read.exists);
    EXPECT_EQ(read.id, "r1");
    EXPECT_EQ(read.data, data);
    // Json here keeps insertion order. An object sorted by key would begin with "n" and fail this
    // check.
    EXPECT_EQ(read.data.begin().key(), "type") << "members keep their order";
    std::string added = Await(backend.db->AddDocument(backend.collection, {{"type", "ha"}}));
    EXPECT_EQ(added.size(), 20u);
    EXPECT_EQ(Await(backend.db->GetDocument(backend.collection + "/" + added)).data, (Json{{"type", "ha"}}));
    Await(backend.db->DeleteDocument(path));
    EXPECT_FALSE(Await(backend.db->GetDocument(path)).exists);
    Await(backend.db->DeleteDocument(path));  // deleting a missing document is no failure

    // The second segment of this path is empty.
    EXPECT_EQ(FaultOf(backend.db->GetDocument("reactions//items/x")), DatabaseErrorCode::InvalidArgument);
    // A document's data has to be a JSON object, so an array is refused.
    EXPECT_EQ(FaultOf(backend.db->SetDocument(path, Json::array())), DatabaseErrorCode::InvalidArgument);
    // A document path where a collection is wanted: "reactions/m1/items" has three segments, and
    // adding "r1" makes four.
    EXPECT_EQ(FaultOf(backend.db->AddDocument(path, Json::object())), DatabaseErrorCode::InvalidArgument);
}

TEST_P(DocumentDatabaseSuite, ADocumentListenerSeesTheStateThenEachRealChangeOffTheMainThread) {
    SignIn();
    const std::string path = backend.collection + "/r2";
    Received<docdb::DocumentSnapshot> received;
    auto registration = backend.db->ListenDocument(path, received.Callback());
    // Waits for the first delivery before writing, so that the missing document is seen as a state
    // of its own and not overtaken by the first write.
    ASSERT_TRUE(Until([&] { return received.Count() == 1; }));
    Await(backend.db->SetDocument(path, {{"v", 1}}));
    Await(backend.db->SetDocument(path, {{"v", 1}}));  // no change: nothing delivered
    Await(backend.db->SetDocument(path, {{"v", 2}}));
    Await(backend.db->DeleteDocument(path));
    // Four deliveries: the missing document, v 1, v 2 and the deletion. The repeated write of v 1
    // adds none.
    ASSERT_TRUE(Until([&] { return received.Count() == 4; }));
    // Gives a surplus delivery time to arrive before the exact count is checked. It comes before
    // the lock, because a callback needs the same mutex.
    Await(backend.flush());
    std::lock_guard lock(received.mutex);
    ASSERT_EQ(received.snapshots.size(), 4u);
    EXPECT_FALSE(received.snapshots[0].exists);
    EXPECT_EQ(received.snapshots[1].data, (Json{{"v", 1}}));
    EXPECT_EQ(received.snapshots[2].data, (Json{{"v", 2}}));
    EXPECT_FALSE(received.snapshots[3].exists);
    EXPECT_FALSE(received.onMainThread);
}

TEST_P(DocumentDatabaseSuite, ACollectionListenerGetsTheDocumentsByIdWithTheirChanges) {
    SignIn();
    // Written before the listener starts, so the first snapshot already holds b and reports it as
    // Added.
    Await(backend.db->SetDocument(backend.collection + "/b", {{"v", 1}}));
    Received<docdb::CollectionSnapshot> received;
    auto registration = backend.db->ListenCollection(backend.collection, received.Callback());
    ASSERT_TRUE(Until([&] { return received.Count() == 1; }));
    // Created after b but sorted before it, so the order checked below cannot be the order of
    // creation.
    Await(backend.db->SetDocument(backend.collection + "/a", {{"v", 2}}));
    Await(backend.db->SetDocument(backend.collection + "/b", {{"v", 3}}));
    Await(backend.db->DeleteDocument(backend.collection + "/a"));
    // The deliveries in turn are {b}, then {a, b} with a added, then b modified to v 3, then a
    // removed.
    ASSERT_TRUE(Until([&] { return received.Count() == 4; }));
    std::lock_guard lock(received.mutex);
    const auto& s = received.snapshots;
    ASSERT_EQ(s.size(), 4u);
    // Sizes are asserted before indexing, since a failed EXPECT would go on and read past the end.
    ASSERT_EQ(s[0].changes.size(), 1u);
    EXPECT_EQ(s[0].changes[0].type, docdb::DocumentChangeType::Added);
    ASSERT_EQ(s[1].documents.size(), 2u);
    EXPECT_EQ(s[1].documents[0].id, "a") << "ordered by id";
    EXPECT_EQ(s[1].changes[0].type, docdb::DocumentChangeType::Added);
    EXPECT_EQ(s[2].changes[0].type, docdb::DocumentChangeType::Modified);
    EXPECT_EQ(s[3].changes[0].type, docdb::DocumentChangeType::Removed);
    EXPECT_EQ(s[3].changes[0].document.data, (Json{{"v", 2}})) << "a removed document as last seen";
}

TEST_P(DocumentDatabaseSuite, ARemovedListenerGetsNothingMore) {
    SignIn();
    const std::string path = backend.collection + "/r3";
    Received<docdb::DocumentSnapshot> received;
    auto registration = backend.db->ListenDocument(path, received.Callback());
    // The first state must have arrived before the removal, so that a count of one afterwards
    // means the later write was not delivered.
    ASSERT_TRUE(Until([&] { return received.Count() == 1; }));
    registration.Remove();
    Await(backend.db->SetDocument(path, {{"v", 1}}));
    // Lets a delivery that was wrongly still under way arrive before the count is read.
    Await(backend.flush());
    EXPECT_EQ(received.Count(), 1u);
    Received<docdb::DocumentSnapshot> bad;
    // A single segment names a collection, so it is no valid document path; this error too comes
    // through the callback.
    auto invalid = backend.db->ListenDocument("reactions", bad.Callback());
    ASSERT_TRUE(Until([&] { return bad.Count() == 1; }));
    EXPECT_EQ(bad.errors, std::vector<DatabaseErrorCode>{DatabaseErrorCode::InvalidArgument});
}

// Wrapping both functions in MakeBackend gives the pairs one common type. The last argument puts
// the backend's name into the test's name instead of an index.
INSTANTIATE_TEST_SUITE_P(Backends, DocumentDatabaseSuite,
                         ::testing::Values(std::make_pair("InMemory", MakeBackend(InMemory)),
                                           std::make_pair("Loopback", MakeBackend(Loopback))),
                         [](const auto& info) { return std::string(info.param.first); });

// What only the loopback backend has: the server's own writes, its access rules, the reconnect.
TEST(LoopbackDocumentDatabaseTest, FollowsTheServersMatchWritesRefusesOthersMatchesAndReconnects) {
    engine::MainThreadQueue::Instance().BindToCurrentThread();
    // Runs in this process because the test reaches into the server below to drop its feeds.
    InProcessServer server;
    Caller ann(server.BaseUrl());
    Caller bob(server.BaseUrl());
    Account annAccount = SignUp(ann, "ann@example.com", "ann");
    SignUp(bob, "bob@example.com", "bob");
    const std::string annMatch = ann.Call("POST", "/matches/", {{"value", "d"}}).body.value("match", "");
    // Bob's match exists only so that ann's database has another player's document to be refused.
    const std::string bobMatch = bob.Call("POST", "/matches/", {{"value", "d"}}).body.value("match", "");
    docdb::LoopbackDocumentDatabase db({server.BaseUrl()});
    auto signIn = db.SignInWithCustomToken(annAccount.databaseToken);
    ASSERT_TRUE(vxc::testing::PumpMainThreadUntil([&] { return signIn.IsDone(); }));
    signIn.Result();

    Received<docdb::DocumentSnapshot> own;
    Received<docdb::DocumentSnapshot> foreign;
    auto ownRegistration = db.ListenDocument("matches/" + annMatch, own.Callback());
    auto foreignRegistration = db.ListenDocument("matches/" + bobMatch, foreign.Callback());
    ASSERT_TRUE(Until([&] { return own.Count() == 1 && foreign.Count() == 1; }));
    EXPECT_EQ(foreign.errors, std::vector<DatabaseErrorCode>{DatabaseErrorCode::PermissionDenied});
    {
        // The lock sits in a block of its own: the wait below takes the same mutex on this thread,
        // and std::mutex cannot be locked twice.
        std::lock_guard lock(own.mutex);
        EXPECT_EQ(own.snapshots[0].data["state"], "Waiting_Accept");
    }
    // Taken before the drop, so that a higher count at the end proves a new connection was opened.
    const int connections = db.FeedConnections();
    server.Server().Documents().CloseAllFeeds();  // the feed drops
    // The match is changed over plain HTTP, which does not depend on the closed feed.
    ASSERT_EQ(ann.Call("POST", "/matches/" + annMatch + "/accept/").status, 200);
    ASSERT_TRUE(Until([&] {
        std::lock_guard lock(own.mutex);
        // More than one snapshot is needed because the first is the state before the accept. Both
        // choosing states pass, as the match may have moved on before the feed is back.
        return own.snapshots.size() > 1 && (own.snapshots.back().data["state"] == "Challenger_Choose" ||
                                            own.snapshots.back().data["state"] == "Opponent_Choose");
    })) << "the change made while the feed was down arrives after the reconnect";
    EXPECT_GT(db.FeedConnections(), connections);
}

// Like the cloud client it stands for, the loopback database keeps its session across restarts in
// the credential store: a later run reads and listens without a sign-in of its own. A session the
// server refuses is renewed with the custom token kept beside it; when that is refused too, the
// database is signed out. Sign-out removes the kept session at once.
TEST(LoopbackDocumentDatabaseTest, KeepsItsSessionAcrossRestartsRenewsARefusedOneAndSignOutEndsIt) {
    engine::MainThreadQueue::Instance().BindToCurrentThread();
    InProcessServer server;
    Caller ann(server.BaseUrl());
    Account annAccount = SignUp(ann, "ann@example.com", "ann");
    const std::string match = "matches/" + ann.Call("POST", "/matches/", {{"value", "d"}}).body.value("match", "");
    using Db = docdb::LoopbackDocumentDatabase;
    // Outlives each database below and so plays the storage that survives a restart; each block
    // stands for one run of the client.
    platform::credentials::InMemoryCredentialStore store;
    // Takes the task by value and hands it back finished, so that the caller can read Result in
    // the same expression.
    auto await = [](auto task) {
        EXPECT_TRUE(vxc::testing::PumpMainThreadUntil([&] { return task.IsDone(); }));
        return task;
    };
    // Does for these tasks what FaultOf does in the suite: the error code, or nullopt on success.
    auto faultOf = [&](auto task) -> std::optional<DatabaseErrorCode> {
        task = await(std::move(task));
        try {
            task.Result();
        } catch (const docdb::DatabaseError& e) {
            return e.Code();
        }
        return std::nullopt;
    };
    // True only when the listener got an existing document and no error. A refusal that came
    // before the snapshot makes it false.
    auto listenOnce = [&](Db& db) {
        Received<docdb::DocumentSnapshot> received;
        auto registration = db.ListenDocument(match, received.Callback());
        EXPECT_TRUE(Until([&] { return received.Count() >= 1; }));
        std::lock_guard lock(received.mutex);
        return received.errors.empty() && !received.snapshots.empty() && received.snapshots[0].exists;
    };

    std::string kept;
    {
        Db first({server.BaseUrl()});
        first.KeepSessionIn(&store);
        await(first.SignInWithCustomToken(annAccount.databaseToken)).Result();
        // The session is waited for rather than read at once, as it may reach the store after the
        // sign-in task ends.
        ASSERT_TRUE(Until([&] { return store.Get(Db::SESSION_KEY).has_value(); }));
        kept = *store.Get(Db::SESSION_KEY);
        EXPECT_EQ(store.Get(Db::CUSTOM_TOKEN_KEY), annAccount.databaseToken);
        // Detaches the store and leaves the kept values in it, which the next block relies on.
        first.KeepSessionIn(nullptr);
    }
    {
        Db next({server.BaseUrl()});
        next.KeepSessionIn(&store);
        // No sign-in call comes before this read, so success has to come from the kept session.
        EXPECT_TRUE(await(next.GetDocument(match)).Result().exists) << "the next run is signed in";
        EXPECT_TRUE(listenOnce(next));
        next.KeepSessionIn(nullptr);
    }
    {
        // The server refuses the kept session: the kept custom token signs in again, and the new
        // session is kept.
        store.Set(Db::SESSION_KEY, "stale-session");
        // The custom token in the store is still the good one from the first block; only the
        // session was replaced.
        Db renewed({server.BaseUrl()});
        renewed.KeepSessionIn(&store);
        // Listening comes before any read here, so it is the feed that meets the refused session
        // and has to renew it.
        EXPECT_TRUE(listenOnce(renewed)) << "the feed renews the session";
        EXPECT_TRUE(await(renewed.GetDocument(match)).Result().exists);
        // An empty optional also differs from "stale-session", so this wait alone would pass if
        // the session were merely removed. The next check asks for a value.
        ASSERT_TRUE(Until([&] { return store.Get(Db::SESSION_KEY) != "stale-session"; }));
        EXPECT_TRUE(store.Get(Db::SESSION_KEY).has_value());

        // Sign-out: the store forgets the session before the sign-out has run.
        auto signOut = renewed.SignOut();
        // Read without pumping the queue since SignOut was called, so the removal must have
        // happened inside that call.
        EXPECT_FALSE(store.Get(Db::SESSION_KEY).has_value());
        EXPECT_FALSE(store.Get(Db::CUSTOM_TOKEN_KEY).has_value());
        await(std::move(signOut)).Result();
        EXPECT_EQ(faultOf(renewed.GetDocument(match)), DatabaseErrorCode::NotSignedIn);
        renewed.KeepSessionIn(nullptr);
    }
    {
        // Both refused: signed out, and nothing is kept.
        store.Set(Db::SESSION_KEY, "stale-session");
        // The sign-out above emptied the store, so both values are put in again, this time neither
        // of them accepted.
        store.Set(Db::CUSTOM_TOKEN_KEY, "forged-token");
        Db refused({server.BaseUrl()});
        refused.KeepSessionIn(&store);
        EXPECT_EQ(faultOf(refused.GetDocument(match)), DatabaseErrorCode::NotSignedIn);
        // The removal is waited for, as it need not be finished when the failed read returns.
        ASSERT_TRUE(Until([&] { return !store.Get(Db::SESSION_KEY).has_value(); }));
        EXPECT_FALSE(store.Get(Db::CUSTOM_TOKEN_KEY).has_value());
        // A second read gives the same answer, so the signed-out state lasts beyond the first
        // refusal.
        EXPECT_EQ(faultOf(refused.GetDocument(match)), DatabaseErrorCode::NotSignedIn);
        refused.KeepSessionIn(nullptr);
    }
    (void)kept;
}

}  // namespace
}  // namespace vxc::devserver::testing
