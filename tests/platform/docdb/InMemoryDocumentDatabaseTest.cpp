/*
 * Drives the in-memory document database as client and as server, and checks listeners,
 * operations, refusals, removal and shutdown. Operations queue up for one worker thread. Callbacks
 * registered directly on the database run on that worker, while MainThreadListener callbacks and
 * task ends arrive through the main-thread queue, which the test has to pump. Tests therefore
 * queue writes, call Settle or Await, and then look at what was recorded. Where timing matters,
 * promises hold the worker inside a callback so that the order of events is fixed without
 * sleeping.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "platform/docdb/InMemoryDocumentDatabase.h"
#include "platform/docdb/MainThreadListener.h"
#include "tests/platform/docdb/DocDbTestSupport.h"

namespace vxc::platform::docdb::testing {
namespace {

// Turns a change into text such as "added:a", so that a list of changes can be compared, and
// printed on failure, as plain strings.
std::string ChangeText(const DocumentChange& change) {
    switch (change.type) {
        case DocumentChangeType::Added:
            return "added:" + change.document.id;
        case DocumentChangeType::Modified:
            return "modified:" + change.document.id;
        case DocumentChangeType::Removed:
            return "removed:" + change.document.id;
    }
    return "?";
}

// A main-thread collection listener's view: per snapshot, the document ids and the changes.
struct CollectionLog {
    // The three vectors grow together: the same index in each refers to the same snapshot.
    std::vector<std::vector<std::string>> documents;
    std::vector<std::vector<std::string>> changes;
    std::vector<CollectionSnapshot> snapshots;

    // The callback keeps a pointer to this log, so the log must stay in place and outlive the
    // listener. The tests declare it before the listener, which is thus destroyed first. It takes
    // no lock because it is meant for main-thread delivery.
    CollectionCallback Callback() {
        return [this](const CollectionSnapshot& snapshot, const std::optional<DatabaseError>& error) {
            // A failed assertion returns from the lambda alone, so nothing is recorded and the
            // test's own count of snapshots fails as well.
            ASSERT_FALSE(error) << error->what();
            std::vector<std::string> ids;
            for (const auto& document : snapshot.documents) ids.push_back(document.id);
            std::vector<std::string> changeTexts;
            for (const auto& change : snapshot.changes) changeTexts.push_back(ChangeText(change));
            documents.push_back(ids);
            changes.push_back(changeTexts);
            snapshots.push_back(snapshot);
        };
    }
};

using InMemoryDocumentDatabaseTest = DocDbTest;

TEST_F(InMemoryDocumentDatabaseTest, DocumentListenerSeesEachChangeOnceInOrderOnTheMainThread) {
    std::vector<DocumentSnapshot> seen;
    bool allOnMain = true;
    auto listener = MainThreadListener::ListenDocument(
        *_db, "matches/m1", [&](const DocumentSnapshot& snapshot, const std::optional<DatabaseError>& error) {
            ASSERT_FALSE(error) << error->what();
            allOnMain = allOnMain && engine::MainThreadQueue::Instance().IsMainThread();
            seen.push_back(snapshot);
        });

    (void)_db->ServerSetDocument("matches/m1", Json{{"uid", "m1"}, {"state", 1}});
    (void)_db->ServerUpdateDocument("matches/m1", Json{{"state", 2}, {"turn", "a"}});
    (void)_db->ServerSetDocument("matches/m1",
                                 Json{{"uid", "m1"}, {"state", 2}, {"turn", "a"}});  // no change
    (void)_db->ServerSetDocument("matches/m2", Json{{"uid", "m2"}});                 // other doc
    (void)_db->ServerSetDocument("matches/m1/reactions/r1", Json{{"type", 1}});      // sub-collection
    (void)_db->ServerDeleteDocument("matches/m1");
    (void)_db->ServerDeleteDocument("matches/m1");  // already gone: no change
    // Nothing has been delivered to the main thread until here: this waits for the worker to
    // finish the queue and runs what it posted.
    Settle();

    EXPECT_TRUE(allOnMain);
    // Seven writes give three changes, namely the first set, the update and the first delete. The
    // fourth snapshot is the starting state.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_FALSE(seen[0].exists);  // the current state first: not created yet
    EXPECT_EQ(seen[0].id, "m1");
    EXPECT_EQ(seen[0].path, "matches/m1");
    EXPECT_TRUE(seen[0].data.empty());
    EXPECT_TRUE(seen[1].exists);
    EXPECT_EQ(seen[1].data.dump(), R"({"uid":"m1","state":1})");
    EXPECT_EQ(seen[2].data.dump(), R"({"uid":"m1","state":2,"turn":"a"})");  // merged, order kept
    EXPECT_FALSE(seen[3].exists);
}

TEST_F(InMemoryDocumentDatabaseTest, ListenerStartsWithTheCurrentDocument) {
    (void)_db->ServerSetDocument("matches/m1", Json{{"uid", "m1"}});
    std::vector<DocumentSnapshot> seen;
    auto listener = MainThreadListener::ListenDocument(
        *_db, "matches/m1", [&](const DocumentSnapshot& snapshot, const std::optional<DatabaseError>&) {
            seen.push_back(snapshot);
        });
    Settle();
    // The write was queued ahead of the listener, so the worker applied it first and it shows up
    // as the starting state, not as a change of its own.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].exists);
    EXPECT_EQ(seen[0].data["uid"], "m1");
}

TEST_F(InMemoryDocumentDatabaseTest, CollectionListenerSeesAddedModifiedAndRemoved) {
    (void)_db->ServerSetDocument("reactions/m1/items/b", Json{{"type", 1}});
    (void)_db->ServerSetDocument("reactions/m1/items/a", Json{{"type", 2}});
    (void)_db->ServerSetDocument("reactions/m2/items/x", Json{{"type", 3}});         // other collection
    (void)_db->ServerSetDocument("reactions/m1/items/a/deep/z", Json{{"type", 4}});  // sub-collection

    CollectionLog log;
    auto listener = MainThreadListener::ListenCollection(*_db, "reactions/m1/items", log.Callback());
    Settle();
    ASSERT_EQ(log.snapshots.size(), 1u);
    EXPECT_EQ(log.documents[0], (std::vector<std::string>{"a", "b"}));  // ordered by id
    // The first snapshot reports the documents already present as added, so a listener can build
    // its state from the changes alone.
    EXPECT_EQ(log.changes[0], (std::vector<std::string>{"added:a", "added:b"}));
    EXPECT_EQ(log.snapshots[0].path, "reactions/m1/items");
    EXPECT_EQ(log.snapshots[0].documents[0].path, "reactions/m1/items/a");

    // Awaited rather than discarded because the generated id is needed for the expectations below.
    std::string id = Await(_db->AddDocument("reactions/m1/items", Json{{"type", 5}, {"user", "u1"}}));
    (void)_db->SetDocument("reactions/m1/items/a", Json{{"type", 6}});
    (void)_db->DeleteDocument("reactions/m1/items/b");
    (void)_db->ServerSetDocument("reactions/m2/items/y", Json{{"type", 7}});  // not ours
    Settle();

    // The first snapshot plus one for each of the three writes to this collection; writes are not
    // merged into a single snapshot.
    ASSERT_EQ(log.snapshots.size(), 4u);
    EXPECT_EQ(log.changes[1], (std::vector<std::string>{"added:" + id}));
    EXPECT_EQ(log.snapshots[1].changes[0].document.data.dump(), R"({"type":5,"user":"u1"})");
    EXPECT_EQ(log.changes[2], (std::vector<std::string>{"modified:a"}));
    EXPECT_EQ(log.snapshots[2].changes[0].document.data["type"], 6);
    EXPECT_EQ(log.changes[3], (std::vector<std::string>{"removed:b"}));
    EXPECT_EQ(log.snapshots[3].changes[0].document.data["type"], 1);  // its last content

    // The generated id may sort before or after "a", as digits and capitals come first in ASCII,
    // so the expected order is computed.
    std::vector<std::string> expected{"a", id};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(log.documents[3], expected);
}

TEST_F(InMemoryDocumentDatabaseTest, EmptyCollectionGivesAnEmptyFirstSnapshot) {
    CollectionLog log;
    auto listener = MainThreadListener::ListenCollection(*_db, "reactions/none/items", log.Callback());
    Settle();
    // An empty collection still answers once, which lets a listener tell "nothing there" from "no
    // answer yet".
    ASSERT_EQ(log.snapshots.size(), 1u);
    EXPECT_TRUE(log.documents[0].empty());
    EXPECT_TRUE(log.changes[0].empty());
}

TEST_F(InMemoryDocumentDatabaseTest, GetAddSetAndDelete) {
    // A missing document is a normal result, not a fault: id and path are filled in and exists is
    // false.
    DocumentSnapshot missing = Await(_db->GetDocument("waitlist/u1"));
    EXPECT_FALSE(missing.exists);
    EXPECT_EQ(missing.id, "u1");
    EXPECT_EQ(missing.path, "waitlist/u1");

    std::string id = Await(_db->AddDocument("reactions/m1/items", Json{{"type", 1}, {"user", "u1"}}));
    EXPECT_EQ(id.size(), 20u);
    // Taken as unsigned char because std::isalnum is undefined for negative values other than EOF.
    EXPECT_TRUE(std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isalnum(c); })) << id;
    std::string other = Await(_db->AddDocument("reactions/m1/items", Json{{"type", 1}, {"user", "u1"}}));
    // Equal contents do not make equal documents: each add gets an id of its own.
    EXPECT_NE(id, other);

    DocumentSnapshot added = Await(_db->GetDocument("reactions/m1/items/" + id));
    EXPECT_TRUE(added.exists);
    EXPECT_EQ(added.id, id);
    EXPECT_EQ(added.data.dump(), R"({"type":1,"user":"u1"})");

    Await(_db->SetDocument("waitlist/u1", Json{{"a", 1}, {"b", 2}}));
    Await(_db->SetDocument("waitlist/u1", Json{{"c", 3}}));  // replaces, does not merge
    EXPECT_EQ(Await(_db->GetDocument("waitlist/u1")).data.dump(), R"({"c":3})");

    Await(_db->DeleteDocument("waitlist/u1"));
    EXPECT_FALSE(Await(_db->GetDocument("waitlist/u1")).exists);
    Await(_db->DeleteDocument("waitlist/u1"));  // deleting what is gone is no failure
}

TEST_F(InMemoryDocumentDatabaseTest, MalformedPathsAndDataAreRefused) {
    struct Case {
        const char* name;
        engine::Task<void> task;
    };
    // Awaits a task and drops its value, so that tasks of different result types fit into one
    // vector; a fault passes through. The task is a by-value parameter and so lives in the
    // coroutine's own frame, and the lambda captures nothing that could be gone when the coroutine
    // resumes.
    auto asVoid = [](auto task) -> engine::Task<void> { (void)co_await task; };
    std::vector<Case> cases;
    cases.push_back({"get of a collection", asVoid(_db->GetDocument("matches"))});
    cases.push_back({"get of an empty path", asVoid(_db->GetDocument(""))});
    cases.push_back({"get with an empty id", asVoid(_db->GetDocument("matches/"))});
    cases.push_back({"get with a leading slash", asVoid(_db->GetDocument("/matches/m1"))});
    cases.push_back({"get with a dot-dot segment", asVoid(_db->GetDocument("matches/.."))});
    cases.push_back(
        {"add with an empty match id", asVoid(_db->AddDocument("reactions//items", Json::object()))});
    cases.push_back({"add to a document path", asVoid(_db->AddDocument("matches/m1", Json::object()))});
    cases.push_back({"add of an array", asVoid(_db->AddDocument("reactions/m1/items", Json::array()))});
    cases.push_back({"set of a string", _db->SetDocument("matches/m1", Json("text"))});
    cases.push_back({"set of a collection", _db->SetDocument("matches", Json::object())});
    cases.push_back({"delete of a collection", _db->DeleteDocument("waitlist")});
    cases.push_back({"server update of null", _db->ServerUpdateDocument("matches/m1", Json())});
    for (auto& c : cases) {
        // FaultOf gives nullopt for a task that succeeded, so a path or value accepted by mistake
        // fails here under its case name.
        EXPECT_EQ(FaultOf(c.task), DatabaseErrorCode::InvalidArgument) << c.name;
    }

    std::optional<DatabaseError> error;
    int calls = 0;
    // Listening returns no task, so the bad path is reported through the callback's error
    // argument, beside a snapshot that does not exist.
    auto listener = MainThreadListener::ListenDocument(
        *_db, "matches", [&](const DocumentSnapshot& snapshot, const std::optional<DatabaseError>& e) {
            ++calls;
            error = e;
            EXPECT_FALSE(snapshot.exists);
        });
    (void)_db->ServerSetDocument("matches/m1", Json::object());
    Settle();
    EXPECT_EQ(calls, 1);  // the error ends the listener
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Code(), DatabaseErrorCode::InvalidArgument);
}

TEST_F(InMemoryDocumentDatabaseTest, CallbacksComeFromTheWorkerAndTasksEndOnTheMainThread) {
    // Guards the vector: the callbacks append on the worker while the checks read on the test's
    // thread.
    std::mutex mutex;
    std::vector<std::thread::id> callbackThreads;
    // Registered on the database itself, without MainThreadListener, so the callback runs on the
    // thread that delivers.
    auto registration = _db->ListenDocument("matches/m1", [&](const DocumentSnapshot&, const auto&) {
        std::lock_guard lock(mutex);
        callbackThreads.push_back(std::this_thread::get_id());
    });
    auto collection = _db->ListenCollection("matches", [&](const CollectionSnapshot&, const auto&) {
        std::lock_guard lock(mutex);
        callbackThreads.push_back(std::this_thread::get_id());
    });
    auto write = _db->ServerSetDocument("matches/m1", Json{{"uid", "m1"}});
    bool endedOnMain = false;
    write.Then([&] { endedOnMain = engine::MainThreadQueue::Instance().IsMainThread(); });
    Settle();

    EXPECT_TRUE(endedOnMain);
    // Declared after the registrations, so it is released before they are destroyed. Their removal
    // waits for a running callback, which could itself be waiting for this mutex.
    std::lock_guard lock(mutex);
    ASSERT_EQ(callbackThreads.size(), 4u);  // two first snapshots, then the write to each
    for (auto id : callbackThreads) {
        EXPECT_NE(id, std::this_thread::get_id());
        EXPECT_EQ(id, callbackThreads[0]);  // one worker
    }
}

TEST_F(InMemoryDocumentDatabaseTest, RemovedRegistrationGetsNothingMore) {
    // Atomic because the callbacks count on the worker and the test reads on its own thread.
    std::atomic<int> documentCalls{0};
    std::atomic<int> collectionCalls{0};
    auto document = _db->ListenDocument("matches/m1", [&](const auto&, const auto&) { ++documentCalls; });
    {
        auto collection =
            _db->ListenCollection("matches", [&](const auto&, const auto&) { ++collectionCalls; });
        // Lets both first snapshots arrive before anything is removed; without it the counts of
        // one would depend on timing.
        Settle();
        EXPECT_EQ(collectionCalls, 1);
    }  // destroying the registration removes it
    document.Remove();
    EXPECT_FALSE(document.IsActive());
    document.Remove();  // twice is harmless

    (void)_db->ServerSetDocument("matches/m1", Json{{"uid", "m1"}});
    // Waits until the worker has handled the write, so that unchanged counts mean it was withheld
    // and not merely still queued.
    Settle();
    EXPECT_EQ(documentCalls, 1);
    EXPECT_EQ(collectionCalls, 1);
}

TEST_F(InMemoryDocumentDatabaseTest, RemoveWhileTheWorkerDeliversElsewhereDoesNotWaitOrDeliver) {
    std::atomic<int> otherCalls{0};
    auto other = _db->ListenDocument("matches/b", [&](const auto&, const auto&) { ++otherCalls; });

    std::promise<void> entered;
    std::promise<void> release;
    // A shared future can be copied, so the lambda that captures it can be copied as well; a plain
    // future would make it move-only.
    auto releaseSignal = release.get_future().share();
    // Runs once, for its first snapshot, since the test does not write to matches/a. A second call
    // would throw, because a promise can be set just once.
    auto busy = _db->ListenDocument("matches/a", [&, releaseSignal](const auto&, const auto&) {
        entered.set_value();
        releaseSignal.wait();
    });
    auto enteredSignal = entered.get_future();
    // From here the worker is known to be inside the busy callback. The first snapshot for `other`
    // was queued earlier and has already been delivered.
    ASSERT_TRUE(WaitFor(enteredSignal));

    // The worker is inside the busy callback; the change for `other` is queued behind it.
    (void)_db->ServerSetDocument("matches/b", Json{{"uid", "b"}});
    other.Remove();  // returns at once: `other` is not running
    // Comes after the removal on purpose: if Remove waited for whatever the worker is doing, the
    // test would block there, as nobody else releases it.
    release.set_value();
    Settle();
    EXPECT_EQ(otherCalls, 1);  // only its first snapshot
}

TEST_F(InMemoryDocumentDatabaseTest, RemoveWaitsForItsRunningCallback) {
    // If Remove returned while the callback still ran, the callback would write freed
    // memory (caught under the address sanitizer) or leave `finished` false.
    auto target = std::make_unique<int>(0);
    // The callback gets the bare pointer, so ownership stays with the test, which frees the
    // integer as soon as Remove has returned.
    int* raw = target.get();
    std::atomic<bool> finished{false};
    std::promise<void> entered;
    std::promise<void> release;
    auto releaseSignal = release.get_future().share();
    auto registration = _db->ListenDocument("matches/a", [&, raw, releaseSignal](const auto&, const auto&) {
        entered.set_value();
        releaseSignal.wait();
        *raw = 1;
        // Set after the write through raw, so a true value shows that the callback has finished
        // with the target.
        finished = true;
    });
    auto enteredSignal = entered.get_future();
    ASSERT_TRUE(WaitFor(enteredSignal));

    // Remove blocks this thread until the callback ends, so another thread has to let the callback
    // go. The result is the same whether the release comes before or during the wait.
    std::thread releaser([&] { release.set_value(); });
    registration.Remove();
    EXPECT_TRUE(finished);
    target.reset();
    // A thread that is still joinable when destroyed ends the program, and this one uses a promise
    // local to the test.
    releaser.join();
}

TEST_F(InMemoryDocumentDatabaseTest, CallbackMayRemoveItsOwnRegistration) {
    std::atomic<int> calls{0};
    // Declared empty first so that the lambda can refer to it; the assignment below fills it in.
    ListenerRegistration registration;
    registration = _db->ListenDocument("matches/a", [&](const auto&, const auto&) {
        // The first call may run while the assignment is still in progress on the test's thread,
        // so the registration is left alone until the second call. Removal here must not wait for
        // the running callback, which would be waiting for itself.
        if (++calls == 2) registration.Remove();  // on the worker, inside its own callback
    });
    // Queued after the assignment above, so the callback sees the registration in place.
    (void)_db->ServerSetDocument("matches/a", Json{{"n", 1}});
    (void)_db->ServerSetDocument("matches/a", Json{{"n", 2}});
    Settle();
    // The first snapshot and the write of 1; the write of 2 comes after the removal and is not
    // delivered.
    EXPECT_EQ(calls, 2);
}

TEST_F(InMemoryDocumentDatabaseTest, ThrowingCallbackIsLoggedAndTheWorkerGoesOn) {
    engine::LogCapture capture;
    auto registration =
        _db->ListenDocument("matches/a", [](const auto&, const auto&) { throw std::runtime_error("boom"); });
    // This read is queued behind the listener's first snapshot, so its answer shows both that the
    // callback has thrown already and that the worker survived it.
    EXPECT_FALSE(Await(_db->GetDocument("matches/a")).exists);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "listener callback threw: boom")) << capture.Text();
}

TEST_F(InMemoryDocumentDatabaseTest, DestroyingTheDatabaseEndsEveryQueuedOperation) {
    std::vector<engine::Task<void>> writes;
    for (int i = 0; i < 20; ++i)
        writes.push_back(_db->SetDocument("matches/m" + std::to_string(i), Json::object()));
    auto get = _db->GetDocument("matches/m0");
    std::atomic<int> calls{0};
    auto registration = _db->ListenDocument("matches/m0", [&](const auto&, const auto&) { ++calls; });
    // Destroyed with work most likely still queued. Task ends posted to the main thread wait
    // there, because this thread is not pumping yet.
    _db.reset();

    // The tasks end through the main-thread queue, which outlives the database, so they can still
    // be completed now.
    ASSERT_TRUE(vxc::testing::PumpMainThreadUntil([&] {
        return get.IsDone() && std::all_of(writes.begin(), writes.end(), [](auto& t) { return t.IsDone(); });
    }));
    // Each ran or was turned away as closed; none is left hanging.
    for (auto& task : writes) {
        // How many writes ran before the shutdown depends on timing, so success and the closed
        // error are both accepted.
        if (task.IsFaulted()) {
            EXPECT_EQ(FaultOf(task), DatabaseErrorCode::Unavailable);
        }
    }
    if (get.IsFaulted()) {
        EXPECT_EQ(FaultOf(get), DatabaseErrorCode::Unavailable);
    }
    EXPECT_EQ(calls, 1);    // its first snapshot, or the error that the database closed
    registration.Remove();  // after the database: harmless
}

// SetUp calls the virtual Options when it creates the database, so this override is enough to make
// every test of the suite start with sign-in required and nobody signed in.
class SignInRequiredTest : public DocDbTest {
protected:
    InMemoryDocumentDatabaseOptions Options() const override { return {.requireSignIn = true}; }
};

TEST_F(SignInRequiredTest, OperationsNeedASignedInUser) {
    // Makes the token acceptable for user u1 but signs nobody in, as the refusals below show.
    _db->AcceptCustomToken("good-token-123", "u1");
    (void)_db->ServerSetDocument("matches/m1", Json{{"uid", "m1"}});  // the server needs no user

    // The document exists on the server, so the refusal comes from the missing user and not from
    // missing data.
    EXPECT_EQ(FaultOf(_db->GetDocument("matches/m1")), DatabaseErrorCode::NotSignedIn);
    EXPECT_EQ(FaultOf(_db->AddDocument("reactions/m1/items", Json::object())),
              DatabaseErrorCode::NotSignedIn);
    EXPECT_EQ(FaultOf(_db->SetDocument("matches/m1", Json::object())), DatabaseErrorCode::NotSignedIn);
    EXPECT_EQ(FaultOf(_db->DeleteDocument("waitlist/u1")), DatabaseErrorCode::NotSignedIn);

    // Records an entry for each callback, with nullopt for an ordinary snapshot, so a delivery
    // after the refusal would raise the count.
    std::vector<std::optional<DatabaseError>> errors;
    auto listener = MainThreadListener::ListenCollection(
        *_db, "matches",
        [&](const CollectionSnapshot&, const std::optional<DatabaseError>& e) { errors.push_back(e); });

    // The write that follows happens while signed in and would reach a listener that was still
    // registered.
    Await(_db->SignInWithCustomToken("good-token-123"));
    (void)_db->ServerSetDocument("matches/m2", Json{{"uid", "m2"}});
    Settle();
    ASSERT_EQ(errors.size(), 1u);  // refused once and ended; a later sign-in does not revive it
    ASSERT_TRUE(errors[0]);
    EXPECT_EQ(errors[0]->Code(), DatabaseErrorCode::NotSignedIn);

    EXPECT_TRUE(Await(_db->GetDocument("matches/m1")).exists);
}

TEST_F(SignInRequiredTest, RefusedTokenFailsClearlyWithoutShowingTheToken) {
    _db->AcceptCustomToken("good-token-123", "u1");
    for (std::string token : {"wrong-token-456", ""}) {
        auto signIn = _db->SignInWithCustomToken(token);
        EXPECT_EQ(FaultOf(signIn), DatabaseErrorCode::InvalidToken) << token;
        // FaultOf returns just the code. The task has already ended, so asking for its result
        // again throws at once and gives access to the message.
        try {
            signIn.Result();
        } catch (const DatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find("SignInWithCustomToken"), std::string::npos) << e.what();
            // Searching for an empty string succeeds at position 0, so this check would fail for
            // any message when the token is empty.
            if (!token.empty()) {
                EXPECT_EQ(std::string(e.what()).find(token), std::string::npos) << e.what();
            }
        }
    }
    // Neither refused token may have signed anyone in.
    EXPECT_EQ(FaultOf(_db->GetDocument("matches/m1")), DatabaseErrorCode::NotSignedIn);

    Await(_db->SignInWithCustomToken("good-token-123"));
    // A refused token must not end the sign-in that is already in place.
    EXPECT_EQ(FaultOf(_db->SignInWithCustomToken("wrong-token-456")), DatabaseErrorCode::InvalidToken);
    EXPECT_FALSE(Await(_db->GetDocument("matches/m1")).exists);  // still signed in
}

}  // namespace
}  // namespace vxc::platform::docdb::testing
