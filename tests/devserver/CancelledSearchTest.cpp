#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/devserver/ClientSessionFixture.h"

namespace vxc::testing {
namespace {

// The player cancels while the search request is still on its way: the server reaches the
// search only after the stop, and pairs the player.
TEST_F(ClientSessionTest, ASearchCancelledWhileItsRequestWasOnItsWayCostsNoMatch) {
    SignUpAndIn("cora@example.com");
    Onboard("cora");
    control.Call("POST", "/control/fail",
                 {{"route", "POST /matches/"}, {"status", 0}, {"delay_ms", 500}, {"times", 1}});
    auto search = APIManager::StartLookingForMatch(false);
    auto stop = APIManager::StopLookingForMatch();
    EXPECT_FALSE(Await(stop));
    EXPECT_FALSE(Await(search)) << "the reply after the cancel opens nothing";
    EXPECT_FALSE(Storage().FirestoreData->GetWaitlistData()->Match);
    EXPECT_FALSE(Await(APIManager::GetOngoingMatch())) << "the server holds no match for the player";

    // The next search plays as usual.
    ASSERT_TRUE(Await(APIManager::StartLookingForMatch(false)));
    EXPECT_TRUE(Storage().FirestoreData->GetWaitlistData()->Match);
}

// A search waits in the server's queue until the opponent joins; one that waited too long is
// turned away, and the client hands the server's words on, so the matchmaking screen can tell
// that refusal from any other.
TEST_F(ClientSessionTest, ASearchThatWaitedTooLongReachesTheCallerAsTooLongInQueue) {
    SignUpAndIn("tess@example.com");
    Onboard("tess");
    control.Call("POST", "/control/durations",
                 {{"pair_after_ms", 100000000}, {"queue_timeout_seconds", 600}});
    bool waited = false;
    EXPECT_FALSE(Await(APIManager::StartLookingForMatch(false, [&] { waited = true; })));
    EXPECT_TRUE(waited) << "a search still in the queue names no match and is no error";

    control.Call("POST", "/control/durations", {{"queue_timeout_seconds", 0}});
    std::vector<std::string> errors;
    EXPECT_FALSE(Await(APIManager::StartLookingForMatch(
        false, nullptr, [&](const std::string& error) { errors.push_back(error); })));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], R"([MatchmakingService] StartLookingForMatch: ["too_long_in_queue"])");

    // Turned away, the player left the queue: the next search waits afresh and is then paired.
    control.Call("POST", "/control/durations", {{"pair_after_ms", 0}, {"queue_timeout_seconds", 300}});
    ASSERT_TRUE(Await(APIManager::StartLookingForMatch(false)));
    EXPECT_TRUE(Storage().FirestoreData->GetWaitlistData()->Match);
}

}  // namespace
}  // namespace vxc::testing
