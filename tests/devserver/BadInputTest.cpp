// What a real server refuses, the devserver refuses, and it never loses its state on the way.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/devserver/DevServerTestSupport.h"

namespace vxc::devserver::testing {
namespace {

// Two signed-up players on one server, where Bob already has a match. Ann's caller sends the bad
// requests, so Bob's match and documents serve as things that exist but are not hers.
class BadInputTest : public ::testing::Test {
protected:
    BadInputTest() : caller(server.BaseUrl()), other(server.BaseUrl()) {
        ann = SignUp(caller, "ann@example.com", "ann");
        bob = SignUp(other, "bob@example.com", "bob");
        // The search answers with its match at once. The id falls back to an empty string when
        // there is none, which would turn the paths built from it into different routes, so the
        // first test asserts that it is set.
        Answer search = other.Call("POST", "/matches/", {{"value", "device"}});
        bobMatch = search.body.value("match", "");
    }
    // The server's whole state as JSON, so that one comparison before and after shows whether
    // anything changed.
    Json State() { return caller.Call("GET", "/control/state").body; }

    InProcessServer server;
    Caller caller;
    Caller other;
    Account ann;
    Account bob;
    std::string bobMatch;
};

TEST_F(BadInputTest, EachBadRequestGetsItsRefusalWithADetailAndChangesNothing) {
    ASSERT_FALSE(bobMatch.empty());
    // The filler alone is one byte over the limit. The body built from it is well-formed JSON, so
    // only its size can cause the 413.
    const std::string big(server.Server().World().MaxBodyBytes() + 1, ' ');
    // One request with its expected status. The name appears in the failure trace, and the token
    // is given per row so that missing, wrong and valid credentials fit in one table.
    struct Row {
        const char* name;
        std::string method;
        std::string path;
        std::string body;
        std::optional<std::string> token;
        int status;
    };
    const std::string token = ann.access;
    // The statuses tell the reasons apart: 401 for credentials that do not count, 403 for a match
    // that exists but belongs to another player, 404 for an unknown route or egg, 413 for size and
    // 400 for the content. The multiplier "2" shows that a text is not converted to a number.
    const std::vector<Row> rows = {
        {"no token", "GET", "/matches/aliens/", "", "", 401},
        {"a wrong token", "GET", "/matches/aliens/", "", "not-a-token", 401},
        {"a refresh token used as access", "GET", "/matches/aliens/", "", ann.refresh, 401},
        {"another player's match", "POST", "/matches/" + bobMatch + "/accept/", "", token, 403},
        {"another player's match result", "GET", "/matches/" + bobMatch + "/result/", "", token, 403},
        {"an oversized body", "PATCH", "/user/username/", "{\"username\":\"" + big + "\"}", token, 413},
        {"broken JSON", "PATCH", "/user/username/", "{\"username\":", token, 400},
        {"a JSON array for an object", "PATCH", "/user/region/", "[1,2]", token, 400},
        {"a number for a text", "PATCH", "/user/region/", "{\"region\":7}", token, 400},
        {"a text for a number", "POST", "/transactions/coins/",
         R"({"tx_type":"incubator_slot","multiplier":"2"})", token, 400},
        {"a missing member", "POST", "/matches/aliens/onboarding/save/", "{}", token, 400},
        {"an unknown route", "GET", "/matches/nowhere/at/all/", "", token, 404},
        {"an unknown egg", "PATCH", "/matches/eggs/egg-none/", R"({"uid":"egg-none"})", token, 404},
        {"a wrong code", "POST", "/user/email/register/",
         R"({"code_candidate":"000000","email":"carl@example.com","password":"long-enough"})", std::nullopt,
         400},
    };
    // Taken once before the loop and compared once after it, so a difference at the end means that
    // one of the rows changed something without saying which.
    const Json before = State();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Answer answer = caller.Send(row.method, row.path, row.body, row.token);
        EXPECT_EQ(answer.status, row.status) << answer.text;
        // A discarded value is how the JSON library marks text it could not parse. It has no
        // members to check, so the test stops here.
        ASSERT_FALSE(answer.body.is_discarded()) << "every refusal is JSON: " << answer.text;
        // Arrays are let through because the registration refuses with a plain list of messages,
        // which cannot hold a "detail" member.
        if (!answer.body.is_array()) {
            EXPECT_TRUE(answer.body.contains("detail")) << answer.text;
        }
    }
    EXPECT_EQ(State(), before);
}

TEST_F(BadInputTest, AnotherPlayersDocumentsCannotBeReadThroughTheDatabaseRoutes) {
    // The database routes take a session of their own, obtained here with Ann's database token. It
    // is valid, so the refusals that follow are about whose documents they are.
    Answer signin = caller.Call("POST", "/docdb/signin", {{"token", ann.databaseToken}});
    ASSERT_EQ(signin.status, 200);
    const std::string session = signin.body.value("session", "");
    EXPECT_EQ(caller.Send("GET", "/docdb/documents/matches/" + bobMatch, "", session).status, 403);
    EXPECT_EQ(caller.Send("GET", "/docdb/documents/waitlist/" + bob.uid, "", session).status, 403);
    // Writing is refused like reading: Ann cannot declare a winner in Bob's match.
    EXPECT_EQ(caller
                  .Send("PUT", "/docdb/documents/matches/" + bobMatch, R"({"data":{"state":"Opponent_Won"}})",
                        session)
                  .status,
              403);
    // 401 here against 403 above: this token opens no session at all, while the session above was
    // known but had no right to the document.
    EXPECT_EQ(caller.Send("GET", "/docdb/documents/matches/" + bobMatch, "", ann.access).status, 401)
        << "an access token is no database session";
    EXPECT_EQ(caller.Call("POST", "/docdb/signin", {{"token", "forged"}}).status, 401);
}

// Malformed requests drawn from a seeded generator: every answer is a 4xx, the server stays up,
// and the players' state is as it was.
TEST_F(BadInputTest, ABoundedFuzzOfMalformedRequestsOnlyEverGetsRefusals) {
    // Existing routes mixed with ids that match nothing, such as egg-x, and with Bob's match, so
    // that both the body checks and the lookups behind them are reached.
    const std::vector<std::pair<std::string, std::string>> routes = {
        {"PATCH", "/user/username/"},
        {"PATCH", "/user/region/"},
        {"POST", "/matches/aliens/onboarding/save/"},
        {"POST", "/transactions/coins/"},
        {"PATCH", "/matches/eggs/egg-x/"},
        {"POST", "/matches/" + bobMatch + "/attack/"},
        {"POST", "/user/email/login/"},
        {"POST", "/user/auth/refresh/"},
        {"POST", "/lucky-wheel/spin/"},
        {"POST", "/shop/discounts/mobile/create/"},
        {"POST", "/matches/buy-enhance-boon/owned_alien/none"},
        {"POST", "/transactions/purchase/googleplay/"},
        {"POST", "/docdb/signin"},
        {"POST", "/user/referrer/"},
        {"PATCH", "/transactions/none/"},
        {"POST", "/matches/transmute_for/owned_alien/none"},
    };
    // Pieces of JSON that seldom join into a valid document. Among them are a number too large for
    // a double (1e999), one too large for 32 bits, a byte that is not valid UTF-8, unclosed
    // nesting, and member names the routes really read.
    const std::vector<std::string> fragments = {"{",
                                                "}",
                                                "[",
                                                "]",
                                                "\"",
                                                ":",
                                                ",",
                                                "null",
                                                "true",
                                                "1e999",
                                                "-0",
                                                "\"username\"",
                                                "\"tx_type\"",
                                                "\"season_pass\"",
                                                "\"multiplier\"",
                                                "\\u0000",
                                                "\xff",
                                                "{\"a\":",
                                                "[[[[",
                                                "\"region\"",
                                                "9999999999999",
                                                "\"purchaseToken\"",
                                                "\"x.y\"",
                                                "\"attack\"",
                                                "\"special\""};
    // The seed is fixed and the draws use plain remainders, so every run sends the same 400
    // requests and a failure can be repeated. Adding or reordering a draw, a route or a fragment
    // changes the sequence.
    std::mt19937 random(20261227);
    const Json before = State();
    for (int i = 0; i < 400; ++i) {
        const auto& [method, path] = routes[random() % routes.size()];
        std::string body;
        // One to eight fragments, so the body is never empty.
        const int parts = 1 + static_cast<int>(random() % 8);
        for (int p = 0; p < parts; ++p) body += fragments[random() % fragments.size()];
        // Now and then a well-formed object of the wrong types.
        if (random() % 4 == 0)
            body = R"({"username":[],"region":{},"tx_type":5,"multiplier":"x","alien":false})";
        // About one request in five carries a bad token. The others use Ann's real one, as
        // otherwise they would be turned away before their body mattered.
        auto bearer =
            random() % 5 == 0 ? std::optional<std::string>("bad") : std::optional<std::string>(ann.access);
        Answer answer = caller.Send(method, path, body, bearer);
        // A dropped connection is reported as status 0, so this check catches it too. Asserting
        // stops at the first bad answer, with the request in the message.
        ASSERT_GE(answer.status, 400) << method << " " << path << " " << body << " -> " << answer.text;
        ASSERT_LT(answer.status, 500) << method << " " << path << " " << body << " -> " << answer.text;
    }
    // Checked separately because a server could answer the last malformed request and still go
    // down afterwards.
    EXPECT_EQ(caller.Call("GET", "/maintenance/").status, 200) << "the server is alive";
    EXPECT_EQ(State(), before);
}

TEST_F(BadInputTest, AnInjectedFailureHitsItsRouteTheGivenNumberOfTimes) {
    // The route is written as method and path. The request for aliens between the two failures
    // does not use up the count: eggs fail twice, then answer 200.
    ASSERT_EQ(
        caller.Call("POST", "/control/fail", {{"route", "GET /matches/eggs/"}, {"status", 503}, {"times", 2}})
            .status,
        200);
    EXPECT_EQ(caller.Call("GET", "/matches/eggs/").status, 503);
    EXPECT_EQ(caller.Call("GET", "/matches/aliens/").status, 200) << "other routes are untouched";
    EXPECT_EQ(caller.Call("GET", "/matches/eggs/").status, 503);
    EXPECT_EQ(caller.Call("GET", "/matches/eggs/").status, 200);

    // With "drop" the client gets no answer at all instead of an error status, which the caller
    // reports as 0.
    ASSERT_EQ(
        caller.Call("POST", "/control/fail", {{"route", "GET /matches/eggs/"}, {"drop", true}, {"times", 1}})
            .status,
        200);
    EXPECT_EQ(caller.Call("GET", "/matches/eggs/").status, 0) << "the connection is dropped";
    EXPECT_EQ(caller.Call("GET", "/matches/eggs/").status, 200);
    // The control routes check their own input as well: a route that is not a method with a path,
    // and a text where a number belongs, are refused.
    EXPECT_EQ(caller.Call("POST", "/control/fail", {{"route", "nonsense"}}).status, 400);
    EXPECT_EQ(caller.Call("POST", "/control/durations", {{"turn_timeout", "soon"}}).status, 400);
    // The answer carries the duration now in force, and the variables route that clients read must
    // report the same 3.
    EXPECT_EQ(caller.Call("POST", "/control/durations", {{"turn_timeout", 3}}).body.value("turn_timeout", 0),
              3);
    EXPECT_EQ(caller.Call("GET", "/maintenance/variables/").body.value("turn_timeout", 0), 3);
}

}  // namespace
}  // namespace vxc::devserver::testing
