#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vxc::testing
