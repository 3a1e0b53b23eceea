// Accounts over plain HTTP: the mailed code, the sign-ins, token expiry, the validation shapes,
// and a server that keeps answering with its feeds full.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/devserver/DevServerTestSupport.h"

namespace vxc::devserver::testing {
namespace {

// Each test gets a server of its own, so accounts and changed durations do not carry over to the
// next test.
class AccountsTest : public ::testing::Test {
protected:
    AccountsTest() : caller(server.BaseUrl()) {}
    // Declared before the caller because members are initialised in this order and the caller
    // needs the address of a running server.
    InProcessServer server;
    Caller caller;
};

TEST_F(AccountsTest, SignInByPasswordAndByRefreshTokenEachIssueFreshTokens) {
    Account ann = SignUp(caller, "ann@example.com", "ann");
    // SignUp leaves the caller signed in; dropping the token shows that both sign-ins work without
    // one.
    caller.token.reset();
    Answer wrong = caller.Call("POST", "/user/email/login/", {{"email", ann.email}, {"password", "not-it"}});
    EXPECT_EQ(wrong.status, 400);
    EXPECT_EQ(wrong.body, (Json{{"non_field_errors", Json::array({"Invalid email or password."})}}));
    Answer login =
        caller.Call("POST", "/user/email/login/", {{"email", ann.email}, {"password", "secret-pw-1"}});
    ASSERT_EQ(login.status, 200);
    // Signing in issues a new access token instead of handing back the one from the sign-up.
    EXPECT_NE(login.body.value("access", ""), ann.access);
    EXPECT_FALSE(login.body.value("firebase_token", "").empty());
    EXPECT_EQ(login.body.value("name", ""), "ann");
    EXPECT_TRUE(login.body.value("onboarded", false));
    // The empty banned_until sent along with the token must not get the request refused.
    Answer refreshed =
        caller.Call("POST", "/user/auth/refresh/", {{"refresh_token", ann.refresh}, {"banned_until", ""}});
    ASSERT_EQ(refreshed.status, 200);
    EXPECT_EQ(refreshed.body.value("uid", ""), ann.uid);
    EXPECT_EQ(caller.Call("POST", "/user/auth/refresh/", {{"refresh_token", ann.access}}).status, 401)
        << "an access token is no refresh token";
}

TEST_F(AccountsTest, TokensExpireAfterTheirDuration) {
    // Set before the sign-up, so that the access token issued there has a lifetime of zero seconds
    // and is already expired at the first request.
    caller.Call("POST", "/control/durations", {{"access_token_seconds", 0}});
    Account ann = SignUp(caller, "ann@example.com", "ann", false);
    EXPECT_EQ(caller.Call("GET", "/user/detail/").status, 401);
    caller.Call("POST", "/control/durations", {{"access_token_seconds", 3600}});
    // The refresh token still works although the access token has expired: the duration set above
    // applies to access tokens only.
    Answer refreshed = caller.Call("POST", "/user/auth/refresh/", {{"refresh_token", ann.refresh}});
    ASSERT_EQ(refreshed.status, 200);
    // The new token has to be put into the caller by hand; until then its calls carry the expired
    // one.
    caller.token = refreshed.body.value("access", "");
    EXPECT_EQ(caller.Call("GET", "/user/detail/").status, 200);
}

TEST_F(AccountsTest, RegistrationAndOnboardingAnswerInTheirOwnErrorShapes) {
    // The sign-up panel reads the first of "non_field_errors"; anything else shows its generic text.
    EXPECT_EQ(caller.Call("POST", "/user/email/register/request/", {{"email", "not-an-address"}}).body,
              (Json{{"non_field_errors", Json::array({"Enter a valid email address."})}}));
    caller.Call("POST", "/user/email/register/request/", {{"email", "bo@example.com"}});
    // A code was requested for this address just before, so what is refused is the code itself.
    // The body is a bare JSON array here, not an object with "non_field_errors" as in the request
    // step.
    Answer wrong =
        caller.Call("POST", "/user/email/register/",
                    {{"code_candidate", "12"}, {"email", "bo@example.com"}, {"password", "long-enough"}});
    EXPECT_EQ(wrong.status, 400);
    EXPECT_TRUE(wrong.body.is_array()) << "the registration's message list";
    // Signed up without onboarding, which the last two checks of this test depend on.
    Account ann = SignUp(caller, "ann@example.com", "ann", false);
    // A second caller keeps Ann's token in the first one while the name "cyd" gets taken.
    Caller other(server.BaseUrl());
    SignUp(other, "cy@example.com", "cyd");
    // The rows cover a taken name, one character too many (17) and characters outside the rule.
    // The accented row shows that only ASCII letters count as letters.
    for (const auto& [name, message] : std::vector<std::pair<std::string, std::string>>{
             {"cyd", "A user with that username already exists."},
             {"seventeen-letters", "The username may be at most 16 characters long."},
             {"no spaces", "The username may only contain letters, digits and hyphens."},
             {"under_score", "The username may only contain letters, digits and hyphens."},
             {"\u00e9t\u00e9", "The username may only contain letters, digits and hyphens."}}) {
        Answer answer = caller.Call("PATCH", "/user/username/", {{"username", name}});
        EXPECT_EQ(answer.status, 400);
        EXPECT_EQ(answer.body, (Json{{"username", Json::array({message})}})) << name;
    }
    // What the client's rule takes, the server takes: 1 to 16 of letters, digits and the hyphen.
    for (const char* name : {"a", "Ann-2", "sixteen-letters1"}) {
        // Each accepted name replaces the one before, and the last is exactly 16 characters long,
        // the upper limit.
        Answer answer = caller.Call("PATCH", "/user/username/", {{"username", name}});
        EXPECT_EQ(answer.status, 200) << name << ": " << answer.body.dump();
    }
    EXPECT_EQ(caller.Call("PATCH", "/user/region/", {{"region", "MARS"}}).body,
              (Json{{"region", Json::array({"\"MARS\" is not a valid choice."})}}));
    for (const char* region : {"north_america", "europe", "SOUTH AMERICA"})
        EXPECT_EQ(caller.Call("PATCH", "/user/region/", {{"region", region}}).body, (Json{{"region", region}}))
            << "the client's member name or the display name";
    // Name and region have been accepted by now, so the refusal shows that they are not enough
    // without an alien.
    EXPECT_EQ(caller.Call("PATCH", "/user/onboarded/").status, 400) << "not before name, region and alien";
    EXPECT_EQ(caller.Call("POST", "/matches/", {{"value", "d"}}).status, 400) << "no match before onboarding";
}

TEST_F(AccountsTest, AHundredOpenFeedsDoNotStarveOrdinaryRequests) {
    Account ann = SignUp(caller, "ann@example.com", "ann");
    // One database session serves all the feeds; it is opened before the threads start and they
    // only read it.
    const std::string session =
        caller.Call("POST", "/docdb/signin", {{"token", ann.databaseToken}}).body.value("session", "");
    // Shared with the feed threads: they raise the open count, and this flag tells them to end.
    std::atomic<bool> stop{false};
    std::atomic<int> open{0};
    std::vector<std::thread> feeds;
    for (int i = 0; i < 100; ++i) {
        feeds.emplace_back([&] {
            httplib::Client client(server.BaseUrl());
            // Bounds each wait for data to five seconds, so a feed that falls silent cannot hold
            // its thread forever.
            client.set_read_timeout(5, 0);
            bool counted = false;
            // Blocks its thread for as long as the feed is open, which is why every feed needs a
            // thread and a client of its own.
            client.Get("/docdb/feed", {{"Authorization", "Bearer " + session}},
                       [&](const char*, std::size_t) {
                           // The receiver runs for every chunk, so only the first one counts; the
                           // total is then the number of feeds that delivered data, not the number
                           // of chunks.
                           if (!counted) {
                               counted = true;
                               ++open;
                           }
                           // Returning false makes httplib cancel the request. The flag is looked
                           // at only when a chunk arrives, so a feed may end a little after the
                           // stop.
                           return !stop;
                       });
        });
    }
    while (open < 100) std::this_thread::yield();
    EXPECT_EQ(server.Server().Documents().OpenFeedCount(), 100u);
    // Kept-alive callers beside them, each with its own connection.
    std::vector<std::unique_ptr<Caller>> callers;
    // The callers stay in the vector until the test ends, so earlier connections are still held
    // while later callers ask.
    for (int i = 0; i < 20; ++i) {
        callers.push_back(std::make_unique<Caller>(server.BaseUrl()));
        callers.back()->token = ann.access;
        EXPECT_EQ(callers.back()->Call("GET", "/matches/aliens/").status, 200) << "caller " << i;
    }
    // Must come before the joins, since a feed does not end by itself while data keeps coming. The
    // joins in turn must finish before the locals captured by reference go away.
    stop = true;
    for (auto& t : feeds) t.join();
}

}  // namespace
}  // namespace vxc::devserver::testing
