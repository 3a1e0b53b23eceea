/*
 * Drives CombatService against a scripted server and checks the requests it sends, the error texts
 * it reports and the stored state it changes. The fixture signs a player in, hands the service
 * four refresh callbacks that log their names, and can seed the records a found match leaves
 * behind. Posts are checked by what reaches the server and what remains in PlayerPrefs, while a
 * match result is followed through storing, clearing and refreshing. The tests await a call first
 * and then read the shared errors and refreshed lists, which grow until a test clears them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/services/CombatService.h"
#include "core/match/BattleArenaModeData.h"
#include "core/match/WaitlistData.h"
#include "core/state/LocalDataStorage.h"
#include "engine/PlayerPrefs.h"
#include "tests/client/services/ServiceFixture.h"
#include "tests/core/match/MatchTestSupport.h"

namespace vxc::testing {
namespace {

using Action = GlobalConstants::CombatActionType;

class CombatServiceTest : public ServiceFixture {
protected:
    // The player id p1 is what ties this sign-in to the document waitlist/p1 in the match result
    // test.
    CombatServiceTest() { SignInAs("alice", "p1"); }

    // Each callback holds its own copy of name, because the parameter of step is gone by the time
    // the service runs it. It also holds the fixture pointer, so the service must not outlive the
    // test.
    CombatService Combat() {
        auto step = [this](std::string name) {
            return [this, name]() -> engine::Task<void> {
                refreshed.push_back(name);
                return engine::Task<void>::FromResult();
            };
        };
        return CombatService(_server.BaseUrl(), false, _network.Transport(),
                             {step("aliens"), step("eggs"), step("tasks"), step("arenas")});
    }
    // A found match as the search leaves it.
    void StoreWaitlist() {
        // The match is written both to the in-memory storage and to PlayerPrefs, since the tests
        // check that the two are cleared or kept separately.
        auto waitlist = std::make_shared<WaitlistData>();
        waitlist->Match = "m1";
        Storage().FirestoreData->SetWaitlistData(waitlist);
        WaitlistData::SaveWaitlistData(*waitlist);
        BattleArenaModeData{true}.SaveBattleArenaModeData();
    }
    CombatService::OnError OnErr() {
        return [this](const std::string& e) { errors.push_back(e); };
    }

    std::vector<std::string> errors;
    std::vector<std::string> refreshed;
};

TEST_F(CombatServiceTest, PostsCarryTheirBodiesToTheirPaths) {
    // The default reply answers whatever path is posted, so a wrong path shows up in the
    // comparison below and not as a missing script.
    _server.SetDefaultReply(Reply(200, "{}"));
    auto service = Combat();
    int successes = 0;
    auto ok = [&] { ++successes; };
    Await(service.PostCombatActionRequest("m1", Action::DEFENSE, ok, OnErr()));
    Await(service.PostCombatActionRequest("m1", Action::SPECIAL, ok, OnErr()));
    Await(service.PostSelectBoonRequest("m1", "b3", ok, OnErr()));
    // A missing boon must still be sent, as an explicit JSON null, and not be dropped from the
    // body.
    Await(service.PostSelectBoonRequest("m1", std::nullopt, ok, OnErr()));
    Await(service.PostMatchesFwdRequest("m1", "ready", ok, OnErr()));
    Await(service.Surrender("m1", ok, OnErr()));
    // Joining verb, path and body pins the order of the six posts too. Surrender has no body, so
    // its expected text ends in a space.
    std::vector<std::string> seen;
    for (const auto& r : _server.Requests()) seen.push_back(r.verb + " " + r.path + " " + r.body);
    EXPECT_EQ(seen, (std::vector<std::string>{
                        R"(POST /matches/m1/attack/ {"attack":"defense"})",
                        R"(POST /matches/m1/attack/ {"attack":"special"})",
                        R"(POST /matches/m1/boon/ {"boon":"b3"})", R"(POST /matches/m1/boon/ {"boon":null})",
                        R"(POST /matches/m1/fwd/ {"state":"ready"})", "POST /matches/m1/surrender/ "}));
    EXPECT_EQ(successes, 6);
    EXPECT_TRUE(errors.empty());
}

TEST_F(CombatServiceTest, ArgumentChecksSendAndChangeNothing) {
    // The records are seeded so that the last two checks mean something: a Surrender that deleted
    // before checking its argument would remove them.
    StoreWaitlist();
    auto service = Combat();
    Await(service.PostSelectBoonRequest("", "b", nullptr, OnErr()));
    Await(service.PostCombatActionRequest("", Action::FIRST, nullptr, OnErr()));
    Await(service.PostMatchesFwdRequest("", "", nullptr, OnErr()));
    // With a valid match id the state check is reached. The call above has both arguments empty
    // and reports the match id, so the id is checked first.
    Await(service.PostMatchesFwdRequest("m1", "", nullptr, OnErr()));
    Await(service.Surrender("", nullptr, OnErr()));
    EXPECT_EQ(Await(service.GetMatchResult("", nullptr, OnErr())), nullptr);
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "[CombatService] PostSelectBoonRequest: MatchId cannot be null or empty.",
                          "[CombatService] PostCombatActionRequest: MatchId cannot be null or empty.",
                          "[CombatService] PostMatchesFwdRequest: MatchId cannot be null or empty.",
                          "[CombatService] PostMatchesFwdRequest: State cannot be null or empty.",
                          "[CombatService] Surrender: MatchId cannot be null or empty.",
                          "[CombatService] GetMatchResult: MatchId cannot be null or empty."}));
    EXPECT_EQ(_server.RequestCount(), 0u);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("WaitlistData"));
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("BattleArenaModeData"));
}

TEST_F(CombatServiceTest, SurrenderDeletesStoredRecordsEvenWhenRefused) {
    StoreWaitlist();
    // The server refuses with 500, yet both stored records must go: the local cleanup does not
    // depend on the reply.
    _server.Script("POST", "/matches/m1/surrender/", Reply(500, "{}"));
    auto service = Combat();
    Await(service.Surrender("m1", nullptr, OnErr()));
    EXPECT_EQ(errors.size(), 1u) << "the core reports the refusal";
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("WaitlistData"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("BattleArenaModeData"));
}

TEST_F(CombatServiceTest, MatchResultStoresResetsAndRefreshesInOrder) {
    // Both documents name match m1, so a delete that went by match instead of by player would also
    // remove p2 and fail the last check.
    StartCloud();
    (void)_cloud->ServerSetDocument("waitlist/p1", {{"match", "m1"}});
    (void)_cloud->ServerSetDocument("waitlist/p2", {{"match", "m1"}});
    StoreWaitlist();
    _server.Script("GET", "/matches/m1/result/", Reply(200, R"({"won":true})"));
    auto service = Combat();
    std::shared_ptr<MatchResultData> handed;
    auto result = Await(service.GetMatchResult(
        "m1", [&](const std::shared_ptr<MatchResultData>& r) { handed = r; }, OnErr()));
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->Won);
    // This compares pointers: the callback, the caller and the storage all share one record.
    EXPECT_EQ(handed, result);
    EXPECT_EQ(Storage().PlayerData->GetMatchResultData(), result);
    EXPECT_EQ(Storage().PlayerData->GetMatchResultMatchUid(), "m1") << "kept beside the result";
    // The in-memory waiting-list record is still there to be read, but its Match is empty.
    EXPECT_FALSE(Storage().FirestoreData->GetWaitlistData()->Match);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("WaitlistData"));
    // The refreshes run in the order in which the callbacks were passed to the constructor.
    EXPECT_EQ(refreshed, (std::vector<std::string>{"aliens", "eggs", "tasks", "arenas"}));
    EXPECT_TRUE(errors.empty());
    // The documents are read only once the cloud has settled, because the delete need not have
    // landed when the awaited call returns.
    SettleCloud();
    EXPECT_FALSE(CloudHas("waitlist/p1")) << "the result drops the player's waiting-list document";
    EXPECT_TRUE(CloudHas("waitlist/p2"));
}

TEST_F(CombatServiceTest, FailingMatchResultChangesNothing) {
    // The rows cover an empty body, a literal null, an error status and an array where an object
    // is expected. Only the last text has a variable part, written {*}.
    const std::vector<std::pair<ScriptedReply, std::string>> rows = {
        {Reply(200, ""), "[CombatService] GetMatchResult: Response is empty"},
        {Reply(200, "null"), "[CombatService] GetMatchResult: Deserialized object is null"},
        {Reply(502, R"({"detail":"down"})"),
         "[CombatService] GetMatchResult: Request failed with HTTP status 502"},
        {Reply(200, R"(["maintenance"])"), "[CombatService] GetMatchResult - Exception: {*}"},
    };
    StoreWaitlist();
    auto service = Combat();
    // Keeping the pointer lets the loop detect a replaced record, even one with equal contents.
    const std::shared_ptr<MatchResultData> before = Storage().PlayerData->GetMatchResultData();
    for (const auto& [reply, text] : rows) {
        // OnErr appends to the fixture's list, so without this each row would also see the errors
        // of the rows before it.
        errors.clear();
        _server.Script("GET", "/matches/m1/result/", reply);
        EXPECT_EQ(Await(service.GetMatchResult("m1", nullptr, OnErr())), nullptr) << reply.body;
        ExpectTexts({text}, errors);
        EXPECT_EQ(Storage().PlayerData->GetMatchResultData(), before);
        EXPECT_EQ(Storage().FirestoreData->GetWaitlistData()->Match, "m1");
        EXPECT_TRUE(engine::PlayerPrefs::HasKey("WaitlistData"));
    }
    EXPECT_TRUE(refreshed.empty());
}

TEST_F(CombatServiceTest, FaultingRefreshReportsTheException) {
    _server.Script("GET", "/matches/m1/result/", Reply(200, "{}"));
    // The null entry before the faulting one shows that a missing callback is skipped: the error
    // reported is the one from eggs.
    CombatService service(_server.BaseUrl(), false, _network.Transport(),
                          {nullptr,
                           [] {
                               return engine::Task<void>::FromException(
                                   std::make_exception_ptr(std::runtime_error("eggs down")));
                           },
                           nullptr, nullptr});
    // A fault in a refresh turns the whole call into a null result, although the match result was
    // stored before the refreshes began.
    EXPECT_EQ(Await(service.GetMatchResult("m1", nullptr, OnErr())), nullptr);
    EXPECT_EQ(errors, (std::vector<std::string>{"[CombatService] GetMatchResult - Exception: eggs down"}));
    EXPECT_TRUE(Storage().PlayerData->GetMatchResultData()) << "what was stored stays";
}

}  // namespace
}  // namespace vxc::testing
