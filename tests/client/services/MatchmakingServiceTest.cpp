/*
 * Checks the search for a match, its cancelling and the smaller match requests against a scripted
 * server and an in-memory cloud database. A search posts the device token, stores the match that
 * the reply names and starts listening to that match's document, from which the live record is
 * then filled. Whether a search is running is static state shared by all service objects, so the
 * fixture resets it before and after each test. Most of the difficulty lies in replies that arrive
 * after a cancel: they must change nothing locally, yet the server may have to be told again.
 * Tests that need the listener call StartCloud first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "client/services/MatchmakingService.h"
#include "core/gamedata/BattleArenaData.h"
#include "core/match/FirebaseAndroidSolution.h"
#include "core/match/FirebaseWebglSolution.h"
#include "core/match/FirestoreManager.h"
#include "core/state/LocalDataStorage.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "platform/docdb/InMemoryDocumentDatabase.h"
#include "tests/client/services/ServiceFixture.h"
#include "tests/core/match/MatchTestSupport.h"

namespace vxc::testing {
namespace {

// The errors and successes collected here outlive a single call, so a test with several phases
// clears them in between or compares the total.
class MatchmakingServiceTest : public ServiceFixture {
protected:
    // Signs in as player p1, whose id names the waiting-list document waitlist/p1, and stores the
    // device token that a search sends as its body.
    MatchmakingServiceTest() {
        MatchmakingService::ResetForTesting();
        SignInAs("alice", "p1");
        Storage().GameData->SetDeviceDetails("dev-token");
    }
    // The static search state is cleared while the server and the storage of the base fixture are
    // still there.
    void TearDown() override {
        MatchmakingService::ResetForTesting();
        ServiceFixture::TearDown();
    }
    // Replaces the whole arena list. Only the UID is filled in, which is what an arena search puts
    // into its path.
    void SetArenas(const std::vector<std::string>& uids) {
        std::vector<BattleArenaData> arenas;
        for (const auto& uid : uids) arenas.emplace_back().UID = uid;
        Storage().GameData->GetBattleArenasData()->SetBattleArenas(arenas);
    }
    // Each call makes a new object. A search started through one is still visible through another,
    // because the running state is not kept in the object.
    MatchmakingService Matchmaking() {
        return MatchmakingService(_server.BaseUrl(), false, _network.Transport());
    }

    std::vector<std::string> errors;
    int successes = 0;
    // The callback writes into the fixture, so it may be copied and called late, as long as the
    // test is still running.
    MatchmakingService::OnError OnErr() {
        return [this](const std::string& e) { errors.push_back(e); };
    }
    MatchmakingService::OnSuccess OnOk() {
        return [this] { ++successes; };
    }
};

TEST_F(MatchmakingServiceTest, NamedMatchStoresTheWaitlistBlanksTheMatchAndListensToItsDocument) {
    StartCloud();
    // The last match's document was followed, and left its values in the live record.
    (void)_cloud->ServerSetDocument("matches/m0", {{"uid", "m0"}, {"state", "Ready"}});
    // Begins from an earlier match that is still being followed, so the new search has to replace
    // a listener and not merely start one.
    FirestoreManager::Instance()->StartListening("matches", "m0");
    SettleCloud();
    // Kept to compare the pointer later. Other code may hold this same record, so a new search
    // must blank it and not swap it for another.
    const std::shared_ptr<MatchData> live = Storage().FirestoreData->GetMatchData();
    // Leaves a finished state and a health of 40 behind; both must be gone after the search, back
    // to None and 0.
    live->SetMatchData(Document(R"({"uid":"m0","state":"Challenger_Won","health_opponent":40})"));
    _server.Script("POST", "/matches/", Reply(200, R"({"match":"m1"})"));
    auto service = Matchmaking();
    EXPECT_TRUE(Await(service.StartLookingForMatch(false, OnOk(), OnErr())));
    EXPECT_EQ(successes, 1);
    EXPECT_TRUE(errors.empty());
    // The device token from the fixture's constructor is the whole content of the search request.
    EXPECT_EQ(_server.Requests().at(0).body, R"({"value":"dev-token"})");
    EXPECT_EQ(Storage().FirestoreData->GetWaitlistData()->Match, "m1");
    // The waiting-list entry is also written to the player preferences as JSON, in the same form
    // as the reply.
    EXPECT_EQ(engine::PlayerPrefs::GetString("WaitlistData"), R"({"match":"m1"})");
    EXPECT_EQ(Storage().FirestoreData->GetMatchData(), live) << "the one live record, blanked in place";
    EXPECT_EQ(live->State, MatchState::None);
    EXPECT_EQ(live->HealthOpponent, 0);
    EXPECT_TRUE(_solution->IsListeningToReactions());
    EXPECT_FALSE(MatchmakingService::IsLookingForMatch());

    // The listener follows the named match's document, and no other.
    (void)_cloud->ServerSetDocument("matches/m0", {{"uid", "m0"}, {"state", "Opponent_Won"}});
    (void)_cloud->ServerSetDocument("matches/m1", {{"uid", "m1"}, {"state", "Waiting_Accept"}});
    // Document changes arrive only when the cloud is settled, so the record must not be checked
    // before this.
    SettleCloud();
    EXPECT_EQ(live->State, MatchState::Waiting_Accept);
    EXPECT_EQ(live->GetUid(), "m1");
}

// None of the rows yields a usable match, so each search returns false and leaves the service
// idle, ready for the next row.
TEST_F(MatchmakingServiceTest, SearchRepliesWithoutAMatchOrFailingStoreNothing) {
    struct Row {
        ScriptedReply reply;
        bool onSuccess;
        std::string error;
    };
    // Null and an empty string both mean that no match was found yet: onSuccess runs, no error is
    // reported, and the result is still false. An empty body, a list or an error status is a
    // failure. The last row is a good reply that fails afterwards, as this test never starts the
    // cloud.
    const std::vector<Row> rows = {
        {Reply(200, R"({"match":null})"), true, ""},
        {Reply(200, R"({"match":""})"), true, ""},
        {Reply(200, ""), false, "[MatchmakingService] StartLookingForMatch: Response is empty"},
        {Reply(200, R"(["maintenance"])"), false,
         "[MatchmakingService] StartLookingForMatch: Error during match search"},
        {Reply(503, R"({"detail":"x"})"), false,
         "[MatchmakingService] StartLookingForMatch: Request failed with HTTP status 503"},
        // A named match with no cloud solution to listen through.
        {Reply(200, R"({"match":"m9"})"), false,
         "[MatchmakingService] StartLookingForMatch: Error during match search"},
    };
    for (const Row& row : rows) {
        successes = 0;
        errors.clear();
        _server.Script("POST", "/matches/", row.reply);
        auto service = Matchmaking();
        EXPECT_FALSE(Await(service.StartLookingForMatch(false, OnOk(), OnErr()))) << row.reply.body;
        EXPECT_EQ(successes, row.onSuccess ? 1 : 0) << row.reply.body;
        EXPECT_EQ(errors,
                  row.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.error});
        EXPECT_FALSE(MatchmakingService::IsLookingForMatch());
        // The m9 reply does name a match, so its waiting-list value is not checked. It is the last
        // row, so nothing it stores can disturb another row.
        if (row.reply.body != R"({"match":"m9"})") {
            EXPECT_FALSE(Storage().FirestoreData->GetWaitlistData()->Match);
        }
    }
    EXPECT_EQ(_server.RequestCount(), rows.size()) << "every search sends anew";

    // Network faults on every attempt.
    errors.clear();
    // Uses up every attempt the request core allows, so the search ends without any reply. Only
    // the last error is compared below, as the list may hold others before it.
    _network.FailNext(BaseService::MaxRetries, "NetworkError");
    auto service = Matchmaking();
    EXPECT_FALSE(Await(service.StartLookingForMatch(false, OnOk(), OnErr())));
    EXPECT_EQ(errors.back(), "[MatchmakingService] StartLookingForMatch: Response is empty");
    EXPECT_FALSE(MatchmakingService::IsLookingForMatch());
}

// Arena mode sends the search to /matches/a7, with the UID of the first arena in the list. The
// stop has to use the same path.
TEST_F(MatchmakingServiceTest, SecondSearchWhileWaitingAndLateReplyAfterStop) {
    StartCloud();
    _server.Script("POST", "/matches/a7", Reply(200, R"({"match":"m1"})"));
    _server.Script("DELETE", "/matches/a7", Reply(200, "{}"));
    SetArenas({"a7", "b2"});
    Storage().FirestoreData->GetBattleArenaModeData()->BattleArenaMode = true;
    (void)_cloud->ServerSetDocument("waitlist/p1", {{"match", "m1"}});
    (void)_cloud->ServerSetDocument("waitlist/p2", {{"match", "m1"}});
    SettleCloud();
    auto service = Matchmaking();
    auto first = service.StartLookingForMatch(true, OnOk(), OnErr());
    // Started while the first search still waits for its reply. It is turned away at once, without
    // a request or an error, so its task is done before the engine runs again.
    auto second = service.StartLookingForMatch(true, OnOk(), OnErr());
    ASSERT_TRUE(second.IsDone());
    EXPECT_FALSE(second.Result());
    // The stop begins before the first search has been awaited, so the reply naming m1 finds the
    // search already cancelled.
    auto stop = service.StopLookingForMatch(nullptr, OnErr());
    EXPECT_FALSE(Await(first)) << "a reply after the stop is dropped";
    EXPECT_FALSE(Await(stop));
    EXPECT_EQ(successes, 0);
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(Storage().FirestoreData->GetWaitlistData()->Match);
    EXPECT_FALSE(_solution->IsListening());
    // The stop also leaves arena mode, so a later plain search does not inherit it.
    EXPECT_FALSE(Storage().FirestoreData->GetBattleArenaModeData()->BattleArenaMode);
    SettleCloud();
    EXPECT_FALSE(CloudHas("waitlist/p1")) << "the stop drops the player's waiting-list document";
    EXPECT_TRUE(CloudHas("waitlist/p2"));
    // The repeated stop is sent only after the late reply, possibly after both tasks have ended,
    // so the test waits for the third request before reading the list.
    ASSERT_TRUE(_server.WaitForRequests(3));
    // The search and the stop travel on two connections at once: their order at the server
    // is not fixed. The late reply named a match: the server hears the stop once more, after it.
    const auto requests = _server.Requests();
    // A multiset, because the two equal DELETE requests must both be counted; a plain set would
    // merge them into one.
    std::multiset<std::string> sent;
    for (const auto& request : requests) sent.insert(request.verb + " " + request.path);
    EXPECT_EQ(sent,
              (std::multiset<std::string>{"DELETE /matches/a7", "DELETE /matches/a7", "POST /matches/a7"}));
    // The one order that is certain: the repeated stop answers the reply to the search, so it
    // reaches the server last.
    EXPECT_EQ(requests.back().verb, "DELETE");
}

// Covers the three outcomes of a late reply. If it names a match, the server still believes the
// player is matched and needs a second stop. If it names none, there is nothing to cancel. If a
// newer search runs, a second stop would cancel that one, so it is not sent.
TEST_F(MatchmakingServiceTest, ALateReplyTellsTheServerOfTheCancelOnlyWhenItNamesAMatchAndNoNewSearchRuns) {
    StartCloud();
    struct Row {
        std::string name;
        std::string body;
        bool newSearch;
        int lateStops;
    };
    const std::vector<Row> rows = {
        {"a match after the cancel", R"({"match":"m1"})", false, 1},
        {"no match", R"({"match":null})", false, 0},
        {"a match while a newer search runs", R"({"match":"m1"})", true, 0},
    };
    // Each comparison adds 1 for a DELETE and 0 for anything else. The count covers the whole
    // test, so rows compare differences.
    auto stops = [this] {
        int count = 0;
        for (const auto& request : _server.Requests()) count += request.verb == "DELETE";
        return count;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedReply slow = Reply(200, row.body);
        // The delay keeps the search's reply back long enough for the stop, and in the last row
        // the newer search, to begin first.
        slow.delay = std::chrono::milliseconds(150);
        _server.Script("POST", "/matches/", slow);
        _server.Script("DELETE", "/matches/", Reply(200, "{}"));
        const int stopsBefore = stops();
        auto service = Matchmaking();
        auto search = service.StartLookingForMatch(false, OnOk(), OnErr());
        auto stop = service.StopLookingForMatch(nullptr, OnErr());
        // The newer search is accepted although the first reply is still outstanding, because the
        // stop has already ended the first search. In the other rows a finished task stands in, so
        // the same Await fits all rows.
        auto newer = row.newSearch ? service.StartLookingForMatch(false, nullptr, nullptr)
                                   : engine::Task<bool>::FromResult(false);
        EXPECT_FALSE(Await(stop));
        EXPECT_FALSE(Await(search));
        EXPECT_EQ(Await(newer), row.newSearch) << "the newer search gets the match";
        // Only the newer search may store its match. The cancelled one got the same m1, but drops
        // it.
        EXPECT_EQ(Storage().FirestoreData->GetWaitlistData()->Match.has_value(), row.newSearch);
        // One DELETE is the stop itself, the rest come from the late reply: two in the first row,
        // one in each of the others.
        EXPECT_EQ(stops() - stopsBefore, 1 + row.lateStops);
        EXPECT_FALSE(MatchmakingService::IsLookingForMatch());
        // Ends the row idle, also after the newer search found its match. Its DELETE is sent
        // before the next row takes stopsBefore, so it does not disturb the count there.
        EXPECT_FALSE(Await(service.StopLookingForMatch(nullptr, OnErr())));
    }
    EXPECT_EQ(successes, 0) << "the cancelled searches call back nothing";
    EXPECT_TRUE(errors.empty());
}

// Arena mode needs an arena for its path. With none, both calls report an error and send nothing,
// but the searching state and arena mode must still be cleared, or the player would be stuck in
// them.
TEST_F(MatchmakingServiceTest, ArenaModeWithoutArenasSendsNothingAndEndsIdle) {
    auto service = Matchmaking();
    EXPECT_FALSE(Await(service.StartLookingForMatch(true, OnOk(), OnErr())));
    Storage().FirestoreData->GetBattleArenaModeData()->BattleArenaMode = true;
    // True goes with the reported error here. The stops that get as far as sending their request
    // give false in the other tests.
    EXPECT_TRUE(Await(service.StopLookingForMatch(OnOk(), OnErr())));
    // The texts are compared exactly, including the two spaces after the second colon.
    EXPECT_EQ(errors,
              (std::vector<std::string>{
                  "[MatchmakingService] StartLookingForMatch: No battle arena to search in",
                  "[MatchmakingService] StopLookingForMatch:  Error stopping match search - No battle arena "
                  "to search in"}));
    EXPECT_FALSE(MatchmakingService::IsLookingForMatch());
    EXPECT_FALSE(Storage().FirestoreData->GetBattleArenaModeData()->BattleArenaMode);
    EXPECT_EQ(_server.RequestCount(), 0u);
}

TEST_F(MatchmakingServiceTest, OperationsHitTheirPathsAndCheckIds) {
    // Any path gets an empty object, so the test can look at what is sent without scripting each
    // reply.
    _server.SetDefaultReply(Reply(200, "{}"));
    auto service = Matchmaking();
    Await(service.SendMatchAcceptedRequest("m1", OnOk(), OnErr()));
    Await(service.SendBetAcceptRequest("m1", OnOk(), OnErr()));
    Await(service.SendBetDeclineRequest("m1", OnOk(), OnErr()));
    Await(service.GetBetDetail("m1", nullptr, OnErr()));
    Await(service.GetMatchStatus(nullptr, OnErr()));
    Await(service.GetUserDetail(nullptr, OnErr()));
    EXPECT_FALSE(Await(service.GetOngoingMatch(nullptr, OnErr()))) << "{} names no match";
    EXPECT_EQ(Await(service.PickAlien("al1", "m1", nullptr, OnErr())), "{}");
    EXPECT_FALSE(Await(service.StopLookingForMatch(nullptr, OnErr())));
    std::vector<std::string> seen;
    // Verb, path and body are joined with spaces, so a request without a body ends in a space in
    // the list below.
    for (const auto& r : _server.Requests()) seen.push_back(r.verb + " " + r.path + " " + r.body);
    EXPECT_EQ(seen,
              (std::vector<std::string>{"POST /matches/m1/accept/ ", "POST /matches/m1/bet/accept/ ",
                                        "POST /matches/m1/bet/decline/ ", "GET /matches/m1/bet/detail/ ",
                                        "GET /matches/status/ ", "GET /user/detail/ ", "GET /matches/ ",
                                        R"(POST /matches/m1/alien/ {"alien":"al1"})", "DELETE /matches/ "}));
    // The text after the check is evaluated only when the check fails, and then the list has a
    // first element to show.
    EXPECT_TRUE(errors.empty()) << errors.front();
    // Even an empty object counts as a reply worth storing: bet details and user details exist
    // afterwards.
    EXPECT_TRUE(Storage().GameData->GetBetDetails());
    EXPECT_TRUE(Storage().PlayerData->GetUserDetails());

    errors.clear();
    const std::size_t sent = _server.RequestCount();
    Await(service.SendMatchAcceptedRequest("", OnOk(), OnErr()));
    Await(service.GetBetDetail("", nullptr, OnErr()));
    // Both ids are empty here and only the alien's is reported, as it is checked first. The result
    // is empty, which differs from the "{}" that a sent request gave above.
    EXPECT_EQ(Await(service.PickAlien("", "", nullptr, OnErr())), std::nullopt);
    EXPECT_EQ(Await(service.PickAlien("al1", "", nullptr, OnErr())), std::nullopt);
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "[MatchmakingService] SendMatchAcceptedRequest: MatchId cannot be null or empty.",
                          "[MatchmakingService] GetBetDetail: MatchId cannot be null or empty.",
                          "[MatchmakingService] PickAlien: AlienId cannot be null or empty.",
                          "[MatchmakingService] PickAlien: MatchId cannot be null or empty."}));
    EXPECT_EQ(_server.RequestCount(), sent);
}

// Each FailNext breaks just the next send. A second attempt would therefore get through and show
// up at the server, so two sends and no request prove that neither call tried again.
TEST_F(MatchmakingServiceTest, TheOngoingMatchCheckAndTheStopMakeASingleAttempt) {
    auto service = Matchmaking();
    _network.FailNext(1, "NetworkError: reset");
    EXPECT_FALSE(Await(service.GetOngoingMatch(nullptr, OnErr())));
    _network.FailNext(1, "NetworkError: reset");
    EXPECT_FALSE(Await(service.StopLookingForMatch(nullptr, OnErr())));
    EXPECT_EQ(_network.Sends(), 2);
    EXPECT_EQ(_server.RequestCount(), 0u) << "no second attempt reached the server";
    // The two calls word the same fault differently: the check reports an empty response under its
    // own name, the stop passes on the text of the request core.
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "[MatchmakingService] GetOngoingMatch: Response is empty",
                          "API call to '/matches/' failed after 1 attempt(s). No response returned."}));
}

TEST_F(MatchmakingServiceTest, ErrorBodiesReachPickAlienButAreNotStored) {
    _server.Script("POST", "/matches/m1/alien/", Reply(400, R"({"detail":"taken"})"));
    _server.Script("GET", "/matches/m1/bet/detail/", Reply(500, R"({"detail":"x"})"));
    _server.Script("GET", "/matches/", Reply(404, R"({"match":"m1"})"));
    auto service = Matchmaking();
    // The caller gets the body of the 400 reply as the result, and onError does not run for it. It
    // has to look into the body to tell a refusal from a success.
    EXPECT_EQ(Await(service.PickAlien("al1", "m1", nullptr, OnErr())), R"({"detail":"taken"})");
    const auto before = Storage().GameData->GetBetDetails();
    Await(service.GetBetDetail("m1", nullptr, OnErr()));
    // The error body is a valid JSON object, but the status keeps it from replacing the stored
    // details.
    EXPECT_EQ(Storage().GameData->GetBetDetails(), before);
    // The 404 body names a match, yet the result is false: the status decides before the body is
    // read as a match.
    EXPECT_FALSE(Await(service.GetOngoingMatch(nullptr, OnErr())));
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "[MatchmakingService] GetBetDetail: Request failed with HTTP status 500",
                          "[MatchmakingService] GetOngoingMatch: Request failed with HTTP status 404"}));
}

// A list of strings in place of the usual object becomes the error's detail, with an error status
// as well as with 200.
TEST_F(MatchmakingServiceTest, TheServersMaintenanceListIsTheDetailOfTheOngoingMatchFailure) {
    struct Row {
        ScriptedReply reply;
        std::string error;
        bool running;
    };
    // The list is written out anew, so [ "maintenance" ] appears without its inner spaces. An
    // empty error field does not mean that no error is expected: for [1] it leaves the wording
    // open.
    const std::vector<Row> rows = {
        {Reply(503, R"([ "maintenance" ])"), R"([MatchmakingService] GetOngoingMatch: ["maintenance"])",
         false},
        {Reply(200, R"(["a","b"])"), R"([MatchmakingService] GetOngoingMatch: ["a","b"])", false},
        {Reply(200, R"([1])"), "", false},
        {Reply(200, "null"), "[MatchmakingService] GetOngoingMatch: Deserialized object is null", false},
        {Reply(200, R"({"match":"m1"})"), "", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reply.body);
        errors.clear();
        _server.Script("GET", "/matches/", row.reply);
        auto service = Matchmaking();
        EXPECT_EQ(Await(service.GetOngoingMatch(nullptr, OnErr())), row.running);
        if (row.error.empty()) {
            // The row with a running match must report nothing, the [1] row exactly one error of
            // any wording.
            EXPECT_EQ(errors.size(), row.running ? 0u : 1u);
        } else {
            EXPECT_EQ(errors, std::vector<std::string>{row.error});
        }
    }
}

}  // namespace
}  // namespace vxc::testing
