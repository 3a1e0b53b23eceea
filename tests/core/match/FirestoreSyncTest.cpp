/*
 * Drives match synchronization over an in-memory document database: a document written as the
 * server becomes a snapshot on the database's worker thread, crosses to the main thread, and there
 * changes the live match record or the reaction list and raises an event. The fixture records
 * those raises. A test typically sets a database, starts the manager, writes documents, calls
 * Settle() and then checks raises and storage. Replaced listeners, sign-out, quitting, unreadable
 * documents, refused ids and an absent database are covered as well.
 */
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/common/GlobalConstants.h"
#include "core/match/FirebaseAndroidSolution.h"
#include "core/match/FirebaseWebglSolution.h"
#include "core/match/FirestoreManager.h"
#include "core/match/WaitlistData.h"
#include "core/state/DataEvents.h"
#include "core/state/LocalDataStorage.h"
#include "core/widgets/ReactionItem.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/PlayerPrefs.h"
#include "platform/docdb/DatabaseError.h"
#include "platform/docdb/InMemoryDocumentDatabase.h"
#include "platform/json/Mapper.h"
#include "tests/core/match/MatchTestSupport.h"
#include "tests/core/state/StateFixture.h"
#include "tests/support/MainThreadPump.h"

namespace vxc {
namespace {

namespace docdb = platform::docdb;
using Json = nlohmann::ordered_json;
using testing::SignInAs;
using testing::Storage;

constexpr const char* MATCHES = GlobalConstants::FirestoreCollections::COLLECTION_MATCHES;

// What each OnMatchDataChanged raise carried, taken when it was raised.
struct MatchRaise {
    // Kept to compare addresses. Later snapshots change the record in place, so state and health
    // are copied at the raise; read through this pointer afterwards, they would show the newest
    // values.
    const MatchData* record;
    MatchState state;
    int healthOpponent;
    bool onMainThread;
};

// The manager and the phone solution on one object of the active scene, over an in-memory
// database whose callbacks come from its worker thread.
class FirestoreSyncTest : public testing::StateFixture {
protected:
    FirestoreSyncTest() {
        SignInAs("alice", "p1");
        _matchWatch =
            engine::Subscription(DataEvents::OnMatchDataChanged, [this](const std::shared_ptr<MatchData>& m) {
                matchRaises.push_back(
                    {m.get(), m->State, m->HealthOpponent, std::this_thread::get_id() == _mainThread});
            });
        _reactionWatch = engine::Subscription(
            DataEvents::OnReactionDataChanged,
            [this](const std::optional<std::vector<ReactionData>>& reactions) {
                // A raise without a list is stored as an empty one, so tests that care about the
                // difference ask GetReactionData().
                reactionRaises.push_back(reactions.value_or(std::vector<ReactionData>{}));
            });
    }
    void TearDown() override {
        StateFixture::TearDown();
        // The default database is set on the class, not on an object, so it would otherwise carry
        // over into later tests of the same process, including the one that needs none.
        FirebaseAndroidSolution::SetDefaultDatabase(nullptr);
        _db.reset();
    }

    // The fixture keeps its own reference so that tests can write to the database as the server.
    // Tests that use a database call this before StartManager().
    void UseDatabase(docdb::InMemoryDocumentDatabaseOptions options = {}) {
        _db = std::make_shared<docdb::InMemoryDocumentDatabase>(options);
        FirebaseAndroidSolution::SetDefaultDatabase(_db);
    }
    // Places the manager and its solutions, then runs the frame that starts them.
    void StartManager() {
        auto& object = engine::GameObject::Create("Firestore");
        _solution = &object.AddComponent<FirebaseAndroidSolution>();
        auto& webgl = object.AddComponent<FirebaseWebglSolution>();
        auto& manager = object.AddComponent<FirestoreManager>();
        manager.SetAndroidSolution(_solution);
        manager.SetWebglSolution(&webgl);
        engine().RunFrame();
        // The manager was given both solutions, and this confirms that the phone one was chosen. A
        // failed ASSERT_EQ returns only from this helper, so the calling test would go on.
        ASSERT_EQ(FirestoreManager::Instance(), _solution);
    }
    void Start() {
        UseDatabase();
        StartManager();
    }

    // Every operation queued so far has run and its snapshots have reached the main thread.
    void Settle() {
        // Runs frames while waiting instead of blocking, because the main thread must itself carry
        // out the work handed to it.
        auto flush = _db->Flush();
        ASSERT_TRUE(engine().RunUntil([&] { return flush.IsDone(); }));
    }
    // Does not wait for the write, so its effect can be checked only after Settle().
    void Server(const std::string& path, Json fields) {
        (void)_db->ServerSetDocument(path, std::move(fields));
    }
    bool Exists(const std::string& path) {
        auto read = _db->GetDocument(path);
        EXPECT_TRUE(engine().RunUntil([&] { return read.IsDone(); }));
        return read.Result().exists;
    }

    // Asks storage on each call, so after a sign-out it gives the record held then. A test that
    // compares identity keeps its own copy of the pointer.
    const std::shared_ptr<MatchData>& Live() { return Storage().FirestoreData->GetMatchData(); }
    FirebaseSolution& Solution() { return *FirestoreManager::Instance(); }

    std::shared_ptr<docdb::InMemoryDocumentDatabase> _db;
    FirebaseAndroidSolution* _solution = nullptr;
    std::vector<MatchRaise> matchRaises;
    std::vector<std::vector<ReactionData>> reactionRaises;

private:
    std::thread::id _mainThread = std::this_thread::get_id();
    // The subscriptions are declared after the vectors their callbacks append to, and so are
    // destroyed before them.
    engine::Subscription _matchWatch;
    engine::Subscription _reactionWatch;
};

// The record keeps its identity while snapshots change its content, so a holder of the pointer
// sees each update. The alien data attached here comes from no document, which shows that a
// snapshot leaves such members alone.
TEST_F(FirestoreSyncTest, SnapshotsReachTheOneLiveRecordInOrderOnTheMainThread) {
    Start();
    const std::shared_ptr<MatchData> live = Live();
    auto challengerAlien = std::make_shared<OwnedAlien>();
    auto opponentAlien = std::make_shared<OwnedAlien>();
    live->AlienChallengerData = challengerAlien;
    live->AlienOpponentData = opponentAlien;

    Solution().StartListening(MATCHES, "m1");
    Settle();
    EXPECT_TRUE(matchRaises.empty()) << "the document does not exist yet";

    // Without an id the record is updated but nothing is raised.
    Server("matches/m1", {{"state", "Waiting_Accept"}});
    Settle();
    EXPECT_EQ(live->State, MatchState::Waiting_Accept);
    EXPECT_TRUE(matchRaises.empty());

    // These four writes are queued without settling in between. They must arrive one by one and in
    // order, none merged into a later one, with health going 100, 90, 80, 0.
    Server("matches/m1", {{"uid", "m1"}, {"state", "Opponent_Choose"}, {"health_opponent", 100}});
    (void)_db->ServerUpdateDocument("matches/m1", {{"state", "Ready"}, {"health_opponent", 90}});
    (void)_db->ServerUpdateDocument("matches/m1", {{"state", "Opponent_Attack"}, {"health_opponent", 80}});
    // A document without "uid" keeps the id already held, and still raises.
    Server("matches/m1", {{"state", "Challenger_Won"}, {"health_opponent", 0}});
    Settle();

    ASSERT_EQ(matchRaises.size(), 4u) << "once per snapshot";
    const std::vector<std::pair<MatchState, int>> expected = {{MatchState::Opponent_Choose, 100},
                                                              {MatchState::Ready, 90},
                                                              {MatchState::Opponent_Attack, 80},
                                                              {MatchState::Challenger_Won, 0}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(matchRaises[i].record, live.get()) << "the same record, changed in place";
        EXPECT_EQ(matchRaises[i].state, expected[i].first);
        EXPECT_EQ(matchRaises[i].healthOpponent, expected[i].second);
        EXPECT_TRUE(matchRaises[i].onMainThread);
    }
    EXPECT_EQ(Live(), live);
    EXPECT_EQ(live->GetUid(), "m1");
    EXPECT_EQ(Storage().CachedAPIData->MatchUid, "m1");
    EXPECT_EQ(live->AlienChallengerData, challengerAlien) << "the fetched aliens survive every snapshot";
    EXPECT_EQ(live->AlienOpponentData, opponentAlien);

    // A deleted document changes nothing.
    (void)_db->ServerDeleteDocument("matches/m1");
    Settle();
    EXPECT_EQ(matchRaises.size(), 4u);
    EXPECT_EQ(live->State, MatchState::Challenger_Won);
}

// Two kinds of unfamiliar content are told apart: an unknown boon type is kept and answers false
// to IsKnownType(), whereas an unknown match state makes the whole snapshot unreadable.
TEST_F(FirestoreSyncTest, AnUnreadableSnapshotIsLoggedAndDroppedAndAnUnknownBoonIsNot) {
    Start();
    Solution().StartListening(MATCHES, "m1");
    Server("matches/m1",
           {{"uid", "m1"},
            {"state", "Choose_Boon"},
            {"health_opponent", 50},
            {"boons_challenger", Json::array({{{"type", "FREEZE"}, {"uid", "b1"}, {"title", "Freeze"}}})}});
    Settle();
    ASSERT_EQ(matchRaises.size(), 1u);
    ASSERT_TRUE(Live()->BoonsChallenger);
    EXPECT_FALSE((*Live()->BoonsChallenger)[0].IsKnownType());

    engine::LogCapture log;
    // Health 5 is readable by itself, but it comes with a bad state, so nothing of this document
    // may reach the record and health stays at 50.
    Server("matches/m1", {{"uid", "m1"}, {"state", "Paused"}, {"health_opponent", 5}});
    Settle();
    EXPECT_EQ(matchRaises.size(), 1u);
    EXPECT_EQ(Live()->HealthOpponent, 50) << "the live record keeps its content";
    EXPECT_EQ(Live()->State, MatchState::Choose_Boon);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "state")) << log.Text();

    Server("matches/m1", {{"uid", "m1"}, {"state", "Ready"}, {"health_opponent", 45}});
    Settle();
    EXPECT_EQ(matchRaises.size(), 2u);
    EXPECT_EQ(Live()->HealthOpponent, 45);
}

// Match listening covers one document at a time: after the switch to m2, the write of 11 to m1 is
// ignored and the 22 of m2 raises once.
TEST_F(FirestoreSyncTest, ANewListenerReplacesTheOldAndStoppingEndsDelivery) {
    Start();
    Solution().StartListening(MATCHES, "m1");
    Solution().StartListening(MATCHES, "m2");
    Server("matches/m1", {{"uid", "m1"}, {"health_opponent", 11}});
    Server("matches/m2", {{"uid", "m2"}, {"health_opponent", 22}});
    Settle();
    ASSERT_EQ(matchRaises.size(), 1u) << "the earlier match no longer reaches the live record";
    EXPECT_EQ(Live()->GetUid(), "m2");

    // Stopping drops a snapshot already handed to the main thread too.
    std::promise<void> queued;
    // The first call reports the document as it stands, with 22, and the second the write of 21.
    // The test for exactly 2 matters: the write after StopListening() can call the probe again,
    // and setting a promise twice throws.
    auto probe = _db->ListenDocument("matches/m2", [&, seen = 0](const auto&, const auto&) mutable {
        if (++seen == 2) queued.set_value();
    });
    Server("matches/m2", {{"uid", "m2"}, {"health_opponent", 21}});
    // Waits without running a frame, so the snapshot with 21 is still queued for the main thread
    // when StopListening() is called. The ten seconds only keep a failure from hanging the run.
    ASSERT_EQ(queued.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    Solution().StopListening();
    EXPECT_FALSE(_solution->IsListening());
    Server("matches/m2", {{"uid", "m2"}, {"health_opponent", 20}});
    Settle();
    EXPECT_EQ(matchRaises.size(), 1u);
    EXPECT_EQ(Live()->HealthOpponent, 22);
}

TEST_F(FirestoreSyncTest, SignOutStopsTheListenersAndDropsAReadStillUnderWay) {
    Start();
    Server("matches/m3", {{"uid", "m3"}, {"state", "Ready"}});
    Solution().StartListening(MATCHES, "m1");
    Solution().SubscribeToReactions("m1");
    Settle();
    ASSERT_EQ(reactionRaises.size(), 1u);

    Solution().GetData(MATCHES, "m3");  // its reply comes after the sign-out
    // Acts as the sign-out. It must end both listeners and also void the read of m3 begun just
    // before, or the old account's match would land in the new account's record.
    Storage().ResetData();
    EXPECT_FALSE(_solution->IsListening());
    EXPECT_FALSE(_solution->IsListeningToReactions());
    Server("matches/m1", {{"uid", "m1"}, {"state", "Ready"}});
    Server("reactions/m1/items/r1", {{"type", "ha"}, {"user", "p2"}});
    Settle();
    EXPECT_TRUE(matchRaises.empty());
    EXPECT_EQ(reactionRaises.size(), 1u);
    EXPECT_EQ(Live()->GetUid(), "") << "the new account's match stays blank";
    EXPECT_FALSE(Storage().FirestoreData->GetReactionData());

    // The new account's reads work as before.
    Solution().GetData(MATCHES, "m3");
    Settle();
    ASSERT_EQ(matchRaises.size(), 1u);
    EXPECT_EQ(Live()->GetUid(), "m3");
}

// The database's session belongs to the account: sign-out ends it, and the next account's own
// sign-in starts a new one.
TEST_F(FirestoreSyncTest, SignOutEndsTheDatabasesSession) {
    UseDatabase({.requireSignIn = true});
    _db->AcceptCustomToken("cloud-token", "p1");
    StartManager();
    Solution().AuthenticateWithFirebase("cloud-token");
    Settle();
    // Reads from the database directly, so the outcome depends on its session and not on the
    // solution. No document matches/m1 was written, but a missing document is an answer and not an
    // error.
    auto before = _db->GetDocument("matches/m1");
    ASSERT_TRUE(engine().RunUntil([&] { return before.IsDone(); }));
    EXPECT_NO_THROW(before.Result()) << "signed in";

    Storage().ResetData();
    auto after = _db->GetDocument("matches/m1");
    ASSERT_TRUE(engine().RunUntil([&] { return after.IsDone(); }));
    // Spelled out instead of using EXPECT_THROW because the code matters too: it must be
    // NotSignedIn, not just some DatabaseError.
    try {
        after.Result();
        ADD_FAILURE() << "read after sign-out";
    } catch (const docdb::DatabaseError& e) {
        EXPECT_EQ(e.Code(), docdb::DatabaseErrorCode::NotSignedIn);
    }
}

// Quitting must also cancel a match snapshot that is already waiting for the main thread. The
// probe's second call, for the write of m1, shows that the database has delivered it before Quit()
// runs.
TEST_F(FirestoreSyncTest, QuittingStopsBothListenersEvenWithSnapshotsQueued) {
    Start();
    Solution().StartListening(MATCHES, "m1");
    Solution().SubscribeToReactions("m1");
    Settle();
    std::promise<void> queued;
    auto probe = _db->ListenDocument("matches/m1", [&, seen = 0](const auto&, const auto&) mutable {
        if (++seen == 2) queued.set_value();
    });
    Server("matches/m1", {{"uid", "m1"}});
    ASSERT_EQ(queued.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    engine().Quit();
    Server("reactions/m1/items/r1", {{"type", "ha"}, {"user", "p2"}});
    // Settle() runs engine frames, so after Quit() the main-thread queue is pumped directly. This
    // gives the queued snapshot its chance to arrive; without it, an empty matchRaises would prove
    // nothing.
    auto flush = _db->Flush();
    ASSERT_TRUE(testing::PumpMainThreadUntil([&] { return flush.IsDone(); }));
    EXPECT_TRUE(matchRaises.empty());
    EXPECT_EQ(reactionRaises.size(), 1u);
}

// A reaction counts as new when its document id was absent from the previous snapshot. Each
// snapshot carries the full list, so r1 is still listed, but no longer new, once the player's own
// reaction arrives.
TEST_F(FirestoreSyncTest, ReactionsAreListedAndMarkedNewAgainstThePreviousSnapshot) {
    Start();
    Solution().SubscribeToReactions("m1");
    Settle();
    ASSERT_EQ(reactionRaises.size(), 1u) << "an empty collection is stored and raised too";
    ASSERT_TRUE(Storage().FirestoreData->GetReactionData());
    EXPECT_TRUE(Storage().FirestoreData->GetReactionData()->empty());

    Server("reactions/m1/items/r1", {{"type", "lfg"}, {"user", "p2"}});
    Settle();
    Solution().AddReaction("m1", platform::json::WriteText(ReactionItem(ReactionType::Devil, "p1")));
    Settle();
    // One raise each for the empty collection, r1 and the player's own reaction.
    ASSERT_EQ(reactionRaises.size(), 3u);
    // Refers into reactionRaises, which the next raise may reallocate, so it must not be used
    // after the next Settle().
    const auto& both = reactionRaises.back();
    ASSERT_EQ(both.size(), 2u);
    const ReactionData& mine = both[0].Id == "r1" ? both[1] : both[0];
    const ReactionData& theirs = both[0].Id == "r1" ? both[0] : both[1];
    EXPECT_FALSE(theirs.NewReaction);
    EXPECT_EQ(theirs.Type, ReactionType::Lfg);
    EXPECT_TRUE(mine.NewReaction);
    EXPECT_EQ(mine.Type, ReactionType::Devil);
    EXPECT_EQ(mine.User, "p1");
    EXPECT_EQ(mine.Id.size(), 20u) << "listed under its generated document id";

    // A document's own "id" field gives way to its document id.
    Server("reactions/m1/items/r2", {{"id", "r1"}, {"type", 3}, {"user", "p2"}});
    Settle();
    ASSERT_EQ(reactionRaises.back().size(), 3u);
    int fresh = 0;
    for (const auto& reaction : reactionRaises.back()) {
        if (reaction.NewReaction) {
            ++fresh;
            EXPECT_EQ(reaction.Id, "r2");
            EXPECT_EQ(reaction.Type, ReactionType::Ha);
        }
    }
    EXPECT_EQ(fresh, 1);

    // A document that does not read is dropped with a log line; the others stay listed, so one
    // bad document does not silence every later snapshot.
    engine::LogCapture log;
    Server("reactions/m1/items/r3", {{"type", "wave"}, {"user", "p2"}});
    Settle();
    // The unreadable r3 still causes a raise, the fifth, carrying the three good reactions. They
    // were all in the previous snapshot, so none is new.
    ASSERT_EQ(reactionRaises.size(), 5u);
    EXPECT_EQ(Storage().FirestoreData->GetReactionData()->size(), 3u);
    for (const auto& reaction : reactionRaises.back()) EXPECT_FALSE(reaction.NewReaction) << reaction.Id;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "OnReactionsUpdated")) << log.Text();

    // The reactions of another match: every one of its first snapshot is new.
    Server("reactions/m2/items/x1", {{"type", "cry"}, {"user", "p3"}});
    Server("reactions/m2/items/x2", {{"type", "yd"}, {"user", "p4"}});
    // Both documents exist before the subscription, so they arrive together in one snapshot and
    // cause a single raise.
    Solution().SubscribeToReactions("m2");
    Settle();
    ASSERT_EQ(reactionRaises.size(), 6u);
    ASSERT_EQ(reactionRaises.back().size(), 2u);
    EXPECT_TRUE(reactionRaises.back()[0].NewReaction && reactionRaises.back()[1].NewReaction);
}

TEST_F(FirestoreSyncTest, AMatchIsReadOnceAndTheWaitingListEntryIsDeleted) {
    Start();
    Server("matches/m5", {{"uid", "m5"}, {"state", "Opponent_Choose"}});
    Solution().GetData(MATCHES, "m4");  // missing: nothing happens
    Solution().GetData(MATCHES, "m5");
    Settle();
    ASSERT_EQ(matchRaises.size(), 1u);
    EXPECT_EQ(Live()->GetUid(), "m5");
    EXPECT_EQ(Live()->State, MatchState::Opponent_Choose);

    Server("waitlist/p1", {{"match", "m5"}});
    Server("waitlist/p2", {{"match", "m9"}});
    WaitlistData::SaveWaitlistData(WaitlistData{"m5"});
    // Removes the locally saved entry during the call, which is why the next check needs no
    // Settle(). Deleting the document named after the signed-in player takes effect later.
    WaitlistData::DeleteWaitlistData();  // alice is p1
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("WaitlistData"));
    Settle();
    EXPECT_FALSE(Exists("waitlist/p1"));
    EXPECT_TRUE(Exists("waitlist/p2")) << "only the player's own entry";

    Solution().UnsubscribeWaitlist("p3");  // no entry: nothing is deleted
    Settle();
    EXPECT_TRUE(Exists("waitlist/p2"));
}

// UseDatabase() is not called here. The error must come out of the call itself and not from a
// later callback, so nothing is settled.
TEST_F(FirestoreSyncTest, WithoutADatabaseEveryOperationFailsAtItsCall) {
    StartManager();
    // Gives true only for a DatabaseError with the code Unavailable. A normal return or another
    // code gives false, and an exception of another type escapes and fails the test.
    auto unavailable = [](auto operation) {
        try {
            operation();
        } catch (const docdb::DatabaseError& error) {
            return error.Code() == docdb::DatabaseErrorCode::Unavailable;
        }
        return false;
    };
    EXPECT_TRUE(unavailable([&] { Solution().StartListening(MATCHES, "m1"); }));
    EXPECT_TRUE(unavailable([&] { Solution().GetData(MATCHES, "m1"); }));
    EXPECT_TRUE(unavailable([&] { Solution().SubscribeToReactions("m1"); }));
    EXPECT_TRUE(unavailable([&] { Solution().AddReaction("m1", R"({"type":"ha","user":"p1"})"); }));
    EXPECT_TRUE(unavailable([&] { Solution().AuthenticateWithFirebase("token"); }));
    EXPECT_TRUE(unavailable([] { WaitlistData::DeleteWaitlistData(); }));
}

TEST_F(FirestoreSyncTest, IdsThatAreNotOneDocumentAndReactionsThatAreNotObjectsAreRefused) {
    Start();
    // None of these names a single document of a collection: an empty id, a path to a deeper
    // document, a parent reference and a trailing slash.
    for (const char* id : {"", "m1/items/x", "..", "m1/"}) {
        SCOPED_TRACE(id);
        EXPECT_THROW(Solution().StartListening(MATCHES, id), std::invalid_argument);
        EXPECT_THROW(Solution().GetData(MATCHES, id), std::invalid_argument);
        EXPECT_THROW(Solution().SubscribeToReactions(id), std::invalid_argument);
    }
    // Valid JSON is not enough: the text must hold an object, so an array is refused just like
    // broken text.
    EXPECT_THROW(Solution().AddReaction("m1", "[1,2]"), std::invalid_argument);
    EXPECT_THROW(Solution().AddReaction("m1", "{not json"), std::invalid_argument);
    EXPECT_FALSE(_solution->IsListening());
}

TEST_F(FirestoreSyncTest, TheCustomTokenSignsInQuietly) {
    UseDatabase({.requireSignIn = true});
    _db->AcceptCustomToken("cloud-token-1", "p1");
    StartManager();
    engine::LogCapture log;
    // A refused sign-in neither throws nor logs, so a caller learns nothing of it here; later
    // operations on the database would show it.
    Solution().AuthenticateWithFirebase("wrong-token");
    Settle();
    EXPECT_FALSE(log.Contains("wrong-token"));
    EXPECT_TRUE(log.Entries().empty()) << "a refused sign-in is not reported: " << log.Text();

    Solution().AuthenticateWithFirebase("cloud-token-1");
    // Called without waiting for the sign-in to finish. The listener must still receive the
    // document written next, although this database requires a session.
    Solution().StartListening(MATCHES, "m1");
    Server("matches/m1", {{"uid", "m1"}, {"state", "Ready"}});
    Settle();
    ASSERT_EQ(matchRaises.size(), 1u);
    EXPECT_FALSE(log.Contains("cloud-token-1"));
}

}  // namespace
}  // namespace vxc
