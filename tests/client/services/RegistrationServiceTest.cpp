/*
 * Checks RegistrationService against a scripted server: the requests it sends, the texts its
 * callbacks get, the account it stores and whether the cloud database is signed in to. Most tests
 * are tables whose starters call one operation with the fixture's recording callbacks; the loop
 * scripts the reply, awaits the task and compares. The fixtures build on one another: the first
 * adds the cloud database, the next replaces the steps after a login with recorders, and the last
 * sends the real steps through APIManager. Their shared teardown searches the whole log for the
 * marked passwords and tokens.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/api/APIManager.h"
#include "client/services/RegistrationService.h"
#include "core/assets/Assets.h"
#include "core/bridge/MobileBridge.h"
#include "core/bridge/PlatformBridgeManager.h"
#include "core/common/ServerCallHooks.h"
#include "core/match/FirebaseAndroidSolution.h"
#include "core/match/FirebaseWebglSolution.h"
#include "core/match/FirestoreManager.h"
#include "core/state/LocalDataStorage.h"
#include "core/timers/TimerManager.h"
#include "core/timers/TimerServerCalls.h"
#include "engine/GameObject.h"
#include "platform/docdb/InMemoryDocumentDatabase.h"
#include "tests/client/services/ServiceFixture.h"
#include "tests/core/match/MatchTestSupport.h"

namespace vxc::testing {
namespace {

using namespace std::chrono_literals;
using Account = std::shared_ptr<PlayerOnboardData>;
using engine::DropResult;

// The reply of a sign-in; its tokens must never reach the log.
constexpr char ACCOUNT[] =
    R"({"access":"acc-SECRET","refresh":"ref-SECRET","firebase_token":"cloud-SECRET","uid":"p2","name":"Ann"})";
// Has to equal the firebase_token in ACCOUNT. The test database accepts this token alone, so if
// the two drift apart, the rows that expect a cloud sign-in fail.
constexpr char CLOUD_TOKEN[] = "cloud-SECRET";

// Names the device the way the platform would; nothing is signed here.
class FixedMetadataBridge : public MobileBridge {
public:
    // GetEverythingAfterLogin stores this text as the device details, where the tests of the chain
    // look for it.
    std::optional<std::string> CollectMetadata() override { return "device-meta"; }
};

// Starts each test with an earlier account, Old, in the storage and a cloud database nobody has
// signed in to. A test can therefore tell a replaced account from one left alone, and a new cloud
// sign-in from none.
class RegistrationServiceTest : public ServiceFixture {
protected:
    RegistrationServiceTest() {
        SignInAs("Old", "p1");
        StartCloud();
    }
    // A cloud database that needs a sign-in with the account's token, on a fresh solution.
    void StartCloud() {
        // On a repeated call the earlier object is destroyed and given a frame to go away before
        // its successor is created, so that the old manager and solutions do not live on beside
        // the new ones.
        if (_firestore) {
            engine::Object::Destroy(_firestore);
            engine().RunFrame();
        }
        _db = std::make_shared<platform::docdb::InMemoryDocumentDatabase>(
            platform::docdb::InMemoryDocumentDatabaseOptions{true});
        _db->AcceptCustomToken(CLOUD_TOKEN, "p2");
        // Set before the component is added and the frame runs, so that the new solution starts
        // with this database. The default is static and outlives the fixture, which is why
        // TearDown puts it back to null.
        FirebaseAndroidSolution::SetDefaultDatabase(_db);
        _firestore = &engine::GameObject::Create("Firestore");
        auto& android = _firestore->AddComponent<FirebaseAndroidSolution>();
        auto& webgl = _firestore->AddComponent<FirebaseWebglSolution>();
        auto& manager = _firestore->AddComponent<FirestoreManager>();
        // The manager is handed plain pointers to components of its own game object, so they go
        // away together with it when the object is destroyed.
        manager.SetAndroidSolution(&android);
        manager.SetWebglSolution(&webgl);
        engine().RunFrame();
    }
    // Flushes first, so that database work still under way gets to finish, and to log, before the
    // log is searched. Derived fixtures that override this must call it, or their tests lose the
    // search.
    void TearDown() override {
        auto flushed = _db->Flush();
        engine().RunUntil([&] { return flushed.IsDone(); }, 1000);
        // Test passwords and tokens that must stay out of the log contain the word SECRET, so one
        // search finds them all. A new value of that kind needs the same mark to be covered.
        for (const auto& entry : _log.Entries()) {
            EXPECT_EQ(entry.message.find("SECRET"), std::string::npos) << "logged: " << entry.message;
        }
        ServiceFixture::TearDown();
        FirebaseAndroidSolution::SetDefaultDatabase(nullptr);
    }

    RegistrationService Registration(RegistrationService::AfterLoginSteps steps = {}) const {
        return RegistrationService(_server.BaseUrl(), false, _network.Transport(), "vxcdev",
                                   std::move(steps));
    }

    // Whether the cloud database took a sign-in with the account's token by now.
    bool CloudSignedIn() {
        // A read serves as the probe, because this database turns down reads without a sign-in:
        // Result then throws and the answer is false. The document is never written by these tests
        // and does not have to exist; a read that finds nothing still counts as signed in.
        auto read = _db->GetDocument("probe/doc");
        EXPECT_TRUE(engine().RunUntil([&] { return read.IsDone(); }));
        try {
            read.Result();
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }

    // Gives a reference into the storage, not a copy of the pointer. A test that wants to compare
    // with the earlier account must copy it before it starts the operation.
    const Account& Stored() { return Storage().PlayerData->GetPlayerOnboardData(); }

public:
    // What the callbacks received (the tables' starters use them).
    std::vector<std::string> errors;
    // One list serves the different success callbacks: OnOk adds "ok", OnText the text it got and
    // OnAccount the account's name. A table can so compare plain strings, and an empty list proves
    // that no success was reported.
    std::vector<std::string> successes;
    // The callbacks made here and below keep a pointer to the fixture, so a task that holds one
    // must be done before the test ends.
    BaseService::OnError OnErr() {
        return [this](const std::string& e) { errors.push_back(e); };
    }
    BaseService::OnSuccess OnOk() {
        return [this] { successes.push_back("ok"); };
    }
    std::function<void(const std::string&)> OnText() {
        return [this](const std::string& text) { successes.push_back(text); };
    }
    // A call with a null account is noted as "null" and an account without a name as an empty
    // text, so neither is mistaken for a callback that was not called.
    std::function<void(const Account&)> OnAccount() {
        return [this](const Account& account) {
            successes.push_back(account ? account->Name().value_or("") : "null");
        };
    }

protected:
    std::shared_ptr<platform::docdb::InMemoryDocumentDatabase> _db;
    engine::GameObject* _firestore = nullptr;
};

// Requests of the operations that store nothing: exact verb, path and body, and the texts.
TEST_F(RegistrationServiceTest, RequestsWithoutAStoredRecordSendTheirBodiesAndReportTheirTexts) {
    using Start = std::function<engine::Task<void>(RegistrationServiceTest&, const RegistrationService&)>;
    // The rows fill these fields by position. Verb, path, body and error are four strings in a
    // row, so a swapped pair still compiles and shows up only as a failing row. A row without a
    // reply scripts nothing and expects no request.
    struct Row {
        std::string name;
        Start start;
        std::optional<ScriptedReply> reply;
        std::string verb, path, body, error;
        std::vector<std::string> successes;
    };
    // Some starters capture this by reference, so it has to outlive the loop that runs them.
    const std::string pw = "pw-SECRET";
    const std::vector<Row> rows = {
        {"reset request",
         [](auto& t, auto& s) { return s.ResetPasswordRequest("ann@example.com", t.OnOk(), t.OnErr()); },
         Reply(200, "{}"),
         "POST",
         "/user/password/reset/request/",
         R"({"email":"ann@example.com"})",
         "",
         {"ok"}},
        {"reset request refused: the core's report carries the body",
         [](auto& t, auto& s) { return s.ResetPasswordRequest("ann@example.com", t.OnOk(), t.OnErr()); },
         Reply(400, R"({"email":["unknown"]})"),
         "POST",
         "/user/password/reset/request/",
         R"({"email":"ann@example.com"})",
         R"(API call attempt 1 failed: Error Message: {*} - Response Body: {"email":["unknown"]})",
         {}},
        {"reset submit",
         [&](auto& t, auto& s) { return s.ResetPasswordSubmit("123456", pw, t.OnOk(), t.OnErr()); },
         Reply(200, "{}"),
         "POST",
         "/user/password/reset/submit/",
         R"({"code_candidate":"123456","password_candidate":"pw-SECRET"})",
         "",
         {"ok"}},
        {"sign-up code",
         [](auto& t, auto& s) {
             // The table has one starter type, which yields nothing, so DropResult fits in the
             // operations that yield a value. Their results are judged here by what the callbacks
             // received.
             return DropResult(s.RegisterUserRequest("ann@example.com", t.OnText(), t.OnErr()));
         },
         Reply(200, "Code sent"),
         "POST",
         "/user/email/register/request/",
         R"({"email":"ann@example.com"})",
         "",
         {"Code sent"}},
        {"sign-up code: an error body is the text",
         [](auto& t, auto& s) {
             // For this operation a refusal that has a body is a success: the 400's body reaches
             // the text callback and onError stays silent. The next row shows the limit, a 500
             // with no body, which is reported as an empty response.
             return DropResult(s.RegisterUserRequest("ann@example.com", t.OnText(), t.OnErr()));
         },
         Reply(400, R"({"email":["taken"]})"),
         "POST",
         "/user/email/register/request/",
         R"({"email":"ann@example.com"})",
         "",
         {R"({"email":["taken"]})"}},
        {"sign-up code: a failure without body",
         [](auto& t, auto& s) {
             return DropResult(s.RegisterUserRequest("ann@example.com", t.OnText(), t.OnErr()));
         },
         Reply(500, ""),
         "POST",
         "/user/email/register/request/",
         R"({"email":"ann@example.com"})",
         "[RegistrationService] RegisterUserRequest: Response is empty",
         {}},
        {"verification code",
         [&](auto& t, auto& s) {
             // The password key is in the body because a password is given. The row further down
             // with an empty password expects the key to be left out, not sent as an empty text.
             return DropResult(s.UserEmailVerificationRequest("ann@example.com", pw, t.OnText(), t.OnErr()));
         },
         Reply(200, "sent"),
         "POST",
         "/user/email/verification/request/",
         R"({"email":"ann@example.com","password":"pw-SECRET"})",
         "",
         {"sent"}},
        {"verification",
         [](auto& t, auto& s) {
             return DropResult(s.UserEmailVerification("123456", t.OnText(), t.OnErr()));
         },
         Reply(200, "verified"),
         "POST",
         "/user/email/verification/",
         R"({"code_candidate":"123456"})",
         "",
         {"verified"}},
        {"verification: empty reply",
         [](auto& t, auto& s) {
             return DropResult(s.UserEmailVerification("123456", t.OnText(), t.OnErr()));
         },
         Reply(200, ""),
         "POST",
         "/user/email/verification/",
         R"({"code_candidate":"123456"})",
         "[RegistrationService] UserEmailVerification: Response is empty",
         {}},
        {"user details",
         [](auto& t, auto& s) {
             // The user name and the coins are joined into one text, so "ann" and 12 become "ann
             // 12". That shows both fields were parsed, the number included. The names in the
             // reply are not compared.
             return DropResult(s.GetUserDetails(
                 [&t](const auto& d) { t.successes.push_back(d->Username + " " + std::to_string(d->Coins)); },
                 t.OnErr()));
         },
         Reply(200, R"({"first_name":"Ann","last_name":"Lee","username":"ann","coins":12})"),
         "GET",
         "/user/detail/",
         "",
         "",
         {"ann 12"}},
        {"user details refused",
         [](auto& t, auto& s) { return DropResult(s.GetUserDetails(nullptr, t.OnErr())); },
         Reply(401, R"({"detail":"expired"})"),
         "GET",
         "/user/detail/",
         "",
         "[RegistrationService] GetUserDetails: Request failed with HTTP status 401",
         {}},
        {"twitter start",
         [](auto& t, auto& s) {
             // Here the status counts: the 500 row has a usable redirect in its body and must
             // still end in an error, unlike the operations that pass a refusal on as text.
             return DropResult(
                 s.InitTwitterLogin([&t](const auto& r) { t.successes.push_back(r->Redirect); }, t.OnErr()));
         },
         Reply(200, R"({"redirect":"https://auth.example.test/x"})"),
         "POST",
         "/user/twitter/init/",
         R"({"deep_link":"vxcdev://mylink"})",
         "",
         {"https://auth.example.test/x"}},
        {"twitter start: null",
         [](auto& t, auto& s) { return DropResult(s.InitTwitterLogin(nullptr, t.OnErr())); },
         Reply(200, "null"),
         "POST",
         "/user/twitter/init/",
         R"({"deep_link":"vxcdev://mylink"})",
         "[RegistrationService] InitTwitterLogin: Invalid TwitterInitResponse",
         {}},
        {"twitter start: unreadable",
         [](auto& t, auto& s) { return DropResult(s.InitTwitterLogin(nullptr, t.OnErr())); },
         Reply(200, R"({"redirect":5})"),
         "POST",
         "/user/twitter/init/",
         R"({"deep_link":"vxcdev://mylink"})",
         "[RegistrationService] InitTwitterLogin - Deserialization failed: {*}",
         {}},
        {"twitter start refused",
         [](auto& t, auto& s) { return DropResult(s.InitTwitterLogin(nullptr, t.OnErr())); },
         Reply(500, R"({"redirect":"https://elsewhere"})"),
         "POST",
         "/user/twitter/init/",
         R"({"deep_link":"vxcdev://mylink"})",
         "[RegistrationService] InitTwitterLogin: Request failed with HTTP status 500",
         {}},
        // Argument checks: nothing is sent.
        {"reset request without e-mail",
         [](auto& t, auto& s) { return s.ResetPasswordRequest("", t.OnOk(), t.OnErr()); },
         std::nullopt,
         "",
         "",
         "",
         "[RegistrationService] ResetPasswordRequest: Email is empty",
         {}},
        {"reset submit without password",
         [](auto& t, auto& s) { return s.ResetPasswordSubmit("123456", "", t.OnOk(), t.OnErr()); },
         std::nullopt,
         "",
         "",
         "",
         "[RegistrationService] ResetPasswordSubmit: Code or password is empty",
         {}},
        {"sign-up code without e-mail",
         [](auto& t, auto& s) { return DropResult(s.RegisterUserRequest("", t.OnText(), t.OnErr())); },
         std::nullopt,
         "",
         "",
         "",
         "[RegistrationService] RegisterUserRequest: Email is empty",
         {}},
        {"verification code without password: the e-mail alone",
         [](auto& t, auto& s) {
             return DropResult(s.UserEmailVerificationRequest("ann@example.com", "", t.OnText(), t.OnErr()));
         },
         Reply(200, "sent"),
         "POST",
         "/user/email/verification/request/",
         R"({"email":"ann@example.com"})",
         "",
         {"sent"}},
        {"verification code without e-mail",
         [](auto& t, auto& s) {
             // The e-mail is required and checked before anything is sent, while an empty password
             // is allowed and merely shortens the body.
             return DropResult(s.UserEmailVerificationRequest("", "pw", t.OnText(), t.OnErr()));
         },
         std::nullopt,
         "",
         "",
         "",
         "[RegistrationService] UserEmailVerificationRequest: Email is empty",
         {}},
        {"verification without code",
         [](auto& t, auto& s) { return DropResult(s.UserEmailVerification("", t.OnText(), t.OnErr())); },
         std::nullopt,
         "",
         "",
         "",
         "[RegistrationService] UserEmailVerification: Code is empty",
         {}},
    };
    // One service runs all the rows, so no operation may leave behind state that changes the next
    // one. The two lists belong to the fixture and are cleared for each row.
    auto service = Registration();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        errors.clear();
        successes.clear();
        if (row.reply) _server.Script(row.verb, row.path, *row.reply);
        // Taken before the start, so that ExpectExchange can look at this row's requests alone;
        // the server keeps those of the earlier rows.
        const std::size_t sent = _server.Requests().size();
        Await(row.start(*this, service));
        ExpectExchange(row, sent, errors);
        EXPECT_EQ(successes, row.successes);
    }
}

// 2026-03-04T05:06:07 and 123456789 ns: sent to 100 ns.
std::chrono::system_clock::time_point SignInTime() {
    // The wire format counts in steps of 100 ns and cuts off the rest: 123456789 ns is 1234567
    // steps with 89 ns left over, so the text ends in .1234567, where rounding would give
    // .1234568. The sum is in nanoseconds, so it converts to the return type only where
    // system_clock is at least that fine.
    return std::chrono::sys_days{std::chrono::year{2026} / 3 / 4} + 5h + 6min + 7s + 123456789ns;
}

using SignInStart =
    std::function<engine::Task<Account>(RegistrationServiceTest&, const RegistrationService&)>;

// The makers from here on are shared by the success table and the refusal table. Each ties one
// operation to fixed arguments and the fixture's callbacks, so within a table the rows of one
// operation differ only in the reply and what is expected of it.
SignInStart LoginUser() {
    return [](auto& t, auto& s) {
        return s.LoginUser("ann@example.com", "pw-SECRET", t.OnAccount(), t.OnErr());
    };
}
// The two texts differ so that a swap of token and verifier would show in the expected body.
SignInStart Twitter() {
    return
        [](auto& t, auto& s) { return s.LoginUserWithTwitter("oa-tok", "oa-ver", t.OnAccount(), t.OnErr()); };
}
SignInStart Telegram() {
    return [](auto& t, auto& s) { return s.LoginUserWithTelegram("id=1&hash=ab", t.OnAccount(), t.OnErr()); };
}
SignInStart Refresh() {
    return [](auto& t, auto& s) {
        return s.LoginWithRefreshToken("ref-SECRET", SignInTime(), t.OnAccount(), t.OnErr());
    };
}
// Uses the same address, body and arguments as Refresh but follows other rules: it accepts an
// account without a cloud token, does not sign in to the cloud, and names the HTTP status when the
// server refuses.
SignInStart Details() {
    return [](auto& t, auto& s) {
        return s.GetDetailsWithRefreshToken("ref-SECRET", SignInTime(), t.OnAccount(), t.OnErr());
    };
}
SignInStart Register() {
    return [](auto& t, auto& s) {
        return s.RegisterUser("123456", "ann@example.com", "pw-SECRET", t.OnAccount(), t.OnErr());
    };
}

// The success side of the sign-ins: one request with the exact body, the parsed account stored and
// returned, the success callback called once, and a cloud sign-in for all but the details check.
TEST_F(RegistrationServiceTest, EachSignInSendsItsBodyStoresTheAccountAndSignsInToTheCloud) {
    struct Row {
        std::string name;
        SignInStart start;
        std::string path, body;
        bool cloudSignIn;
        // The only Info entry the operation may log; empty means it must log none. The three
        // operations that go through TryLogin announce themselves this way, the others stay quiet.
        std::string reading;
    };
    // Ends in seven decimals, cut from SignInTime's 123456789 ns. The refresh and the details
    // check send this same body.
    const std::string refreshBody =
        R"({"refresh_token":"ref-SECRET","banned_until":"2026-03-04T05:06:07.1234567Z"})";
    const std::vector<Row> rows = {
        {"e-mail", LoginUser(), "/user/email/login/", R"({"email":"ann@example.com","password":"pw-SECRET"})",
         true, "[RegistrationService] TryLogin LoginUser"},
        {"twitter", Twitter(), "/user/twitter/callback/",
         R"({"oauth_token":"oa-tok","oauth_verifier":"oa-ver","ban_custom_message":"","is_email_verified":true})",
         true, "[RegistrationService] TryLogin LoginUserWithTwitter"},
        {"telegram", Telegram(), "/user/telegram/callback/",
         R"({"query_string":"id=1&hash=ab","ban_custom_message":"","is_email_verified":true})", true,
         "[RegistrationService] TryLogin LoginUserWithTelegram"},
        {"refresh token", Refresh(), "/user/auth/refresh/", refreshBody, true, ""},
        {"registration", Register(), "/user/email/register/",
         R"({"code_candidate":"123456","email":"ann@example.com","password":"pw-SECRET"})", true, ""},
        {"details check", Details(), "/user/auth/refresh/", refreshBody, false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts signed out of the cloud, with the earlier account stored.
        StartCloud();
        // The row before has replaced the stored account with its own, so the earlier one is put
        // back. Otherwise the storage would already hold an account like the expected one before
        // the operation ran.
        SignInAs("Old", "p1");
        errors.clear();
        successes.clear();
        _server.Script("POST", row.path, Reply(200, ACCOUNT));
        const std::size_t sent = _server.Requests().size();
        // Taken after the cloud and the earlier account are set up, so that entries logged by the
        // setup are not counted as the operation's.
        const std::size_t logged = LogSize();

        auto service = Registration();
        const Account account = Await(row.start(*this, service));
        // Stops the test if no request went out, because the next two checks read the last
        // request.
        ASSERT_EQ(_server.Requests().size(), sent + 1);
        EXPECT_EQ(_server.Requests().back().path, row.path);
        EXPECT_EQ(_server.Requests().back().body, row.body);
        ASSERT_TRUE(account);
        // Compares the pointers, so an equal copy would fail: later changes to the returned
        // account must be changes to the stored one.
        EXPECT_EQ(account, Stored()) << "the very record is stored and handed back";
        EXPECT_EQ(account->UID(), "p2");
        EXPECT_EQ(account->AccessToken(), "acc-SECRET");
        EXPECT_EQ(successes, std::vector<std::string>{"Ann"});
        EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
        // The database is new for this row, so a sign-in found here comes from this operation and
        // not from an earlier row.
        EXPECT_EQ(CloudSignedIn(), row.cloudSignIn);
        // The comparison is exact, so an extra Info entry fails the row as well as a missing one.
        EXPECT_EQ(Logged(engine::LogLevel::Info, logged),
                  row.reading.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.reading});
    }
}

// The failure side: whatever the reason, the task yields null, the stored account stays the same
// record, no success is reported and exactly one error text arrives.
TEST_F(RegistrationServiceTest, RefusedRepliesStoreNothingAndStartNoCloudSignIn) {
    struct Row {
        std::string name;
        SignInStart start;
        std::string path;
        ScriptedReply reply;
        std::string error;
    };
    constexpr char REFUSED[] =
        "[RegistrationService] TryLogin - PlayerOnboardData is null or missing FirebaseToken";
    // Parses well and has an access token, so the empty cloud token is the only reason to refuse
    // it.
    const std::string noCloudToken = R"({"access":"acc-SECRET","firebase_token":"","name":"Eve"})";
    // A failed exchange never signs in, even when its body looks like an account.
    const std::string accountLike = R"({"access":"srv-a","firebase_token":"srv-c","name":"Eve"})";
    // The operations differ in what they do with a refusal. The e-mail login passes a JSON body on
    // as the error text, registration picks the first message of a list, and the details check
    // gives the status. An unparsable refusal of the e-mail login and a 500 with an account in it
    // fall back to the general text.
    const std::vector<Row> rows = {
        {"e-mail: empty cloud token", LoginUser(), "/user/email/login/", Reply(200, noCloudToken), REFUSED},
        // The e-mail login hands the server's reason on, for the login panel to show.
        {"e-mail: the server's refusal", LoginUser(), "/user/email/login/",
         Reply(400, R"({"non_field_errors":["Wrong e-mail or password"]})"),
         R"({"non_field_errors":["Wrong e-mail or password"]})"},
        {"e-mail: a refusal that is not JSON", LoginUser(), "/user/email/login/", Reply(403, "Forbidden"),
         REFUSED},
        {"e-mail: 500 with an account-like body", LoginUser(), "/user/email/login/", Reply(500, accountLike),
         REFUSED},
        {"e-mail: empty reply", LoginUser(), "/user/email/login/", Reply(200, ""),
         "[RegistrationService] LoginUser - Response is empty"},
        {"e-mail: not JSON", LoginUser(), "/user/email/login/", Reply(200, "<html>"),
         "[RegistrationService] TryLogin - Deserialization failed: {*}"},
        {"twitter: empty reply", Twitter(), "/user/twitter/callback/", Reply(200, ""),
         "[RegistrationService] LoginUserWithTwitter - Response is empty"},
        {"telegram: no account", Telegram(), "/user/telegram/callback/", Reply(200, "null"), REFUSED},
        {"refresh: empty cloud token", Refresh(), "/user/auth/refresh/", Reply(200, noCloudToken),
         "[RegistrationService] LoginWithRefreshToken: PlayerOnboardData missing"},
        {"refresh: 401", Refresh(), "/user/auth/refresh/", Reply(401, R"({"detail":"Token is invalid"})"),
         "[RegistrationService] LoginWithRefreshToken: PlayerOnboardData missing"},
        {"refresh: unreadable", Refresh(), "/user/auth/refresh/", Reply(200, R"({"name":7})"),
         "[RegistrationService] LoginWithRefreshToken: JSON deserialization failed - {*}"},
        {"details: 401 object", Details(), "/user/auth/refresh/",
         Reply(401, R"({"detail":"Token is invalid"})"),
         "[RegistrationService] GetDetailsWithRefreshToken: Request failed with HTTP status 401"},
        {"details: 500 object", Details(), "/user/auth/refresh/", Reply(500, accountLike),
         "[RegistrationService] GetDetailsWithRefreshToken: Request failed with HTTP status 500"},
        {"details: no account", Details(), "/user/auth/refresh/", Reply(200, "null"),
         "[RegistrationService] GetDetailsWithRefreshToken: PlayerOnboardData missing"},
        {"registration: the server's messages", Register(), "/user/email/register/",
         Reply(400, R"(["Code is invalid","Try again"])"), "Code is invalid"},
        {"registration: no message", Register(), "/user/email/register/", Reply(400, "[]"),
         "Invalid deserialization"},
        {"registration: no cloud token", Register(), "/user/email/register/", Reply(200, noCloudToken),
         "[RegistrationService] RegisterUser: Invalid PlayerOnboardData"},
        {"registration: 500 object", Register(), "/user/email/register/", Reply(500, accountLike),
         "[RegistrationService] RegisterUser: Request failed with HTTP status 500"},
        {"registration: a list that is not of texts", Register(), "/user/email/register/",
         Reply(400, "[1,2]"), "[RegistrationService] RegisterUser: JSON deserialization failed - {*}"},
        {"registration: empty reply", Register(), "/user/email/register/", Reply(200, ""),
         "[RegistrationService] RegisterUser: Response is empty"},
    };
    auto service = Registration();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        errors.clear();
        successes.clear();
        // A copy of the pointer, which keeps the earlier record alive and comparable even if the
        // operation were to replace the stored one.
        const Account before = Stored();
        _server.Script("POST", row.path, row.reply);
        const std::size_t logged = LogSize();
        EXPECT_EQ(Await(row.start(*this, service)), nullptr);
        EXPECT_EQ(Stored(), before) << "the stored account stays";
        EXPECT_TRUE(successes.empty());
        // Goes through ExpectTexts and not a plain comparison because some expected texts hold
        // {*}, the place of the parser's own message.
        ExpectTexts({row.error}, errors);
        // Picks the registration rows whose error is shown to the user bare, a list of texts or an
        // empty list. There onError gets "Code is invalid" while the log entry has the operation's
        // prefix in front. The body [1,2] starts with [1 and is left out, since its error text
        // already has the prefix.
        if (row.reply.body.starts_with("[\"") || row.reply.body == "[]") {
            EXPECT_TRUE(Logged(engine::LogLevel::Error, logged).back() ==
                        "[RegistrationService] RegisterUser: " + row.error)
                << "the message is logged with the operation's prefix";
        }
    }
    // Asked once after the loop, because all the rows share one database and a sign-in by one of
    // them would still hold here.
    EXPECT_FALSE(CloudSignedIn());
}

// Puts one reply to two operations that share an address, to show that an empty cloud token stops
// the refresh but not the details check. The refresh goes first, while Old is still stored; the
// other way round its check would find the new account.
TEST_F(RegistrationServiceTest, TheDetailsCheckTakesAnAccountWithoutCloudTokenThatSignInsRefuse) {
    const std::string reply = R"({"access":"acc-SECRET","firebase_token":"","uid":"p2","name":"Ann"})";
    // Scripted once and used for both requests, so the two operations cannot differ through their
    // replies.
    _server.Script("POST", "/user/auth/refresh/", Reply(200, reply));
    auto service = Registration();
    // The first pair of parentheses makes the starter, the second runs it.
    EXPECT_EQ(Await(Refresh()(*this, service)), nullptr);
    EXPECT_EQ(Stored()->Name(), "Old");

    const Account account = Await(Details()(*this, service));
    ASSERT_TRUE(account);
    EXPECT_EQ(Stored(), account);
    EXPECT_EQ(account->FirebaseToken(), "");
    // An account may thus be stored while the cloud stays signed out, so a stored account is no
    // proof of a cloud sign-in.
    EXPECT_FALSE(CloudSignedIn());
}

// Each row leaves one required argument empty. The task must yield null and report its error
// without a request, so the caller learns of it even when no server can be reached.
TEST_F(RegistrationServiceTest, SignInArgumentChecksSendNothing) {
    struct Row {
        std::string name;
        SignInStart start;
        std::string error;
    };
    const std::vector<Row> rows = {
        {"e-mail without password",
         [](auto& t, auto& s) { return s.LoginUser("ann@example.com", "", t.OnAccount(), t.OnErr()); },
         "[RegistrationService] LoginUser - Email or Password is empty"},
        {"twitter without verifier",
         [](auto& t, auto& s) { return s.LoginUserWithTwitter("oa-tok", "", t.OnAccount(), t.OnErr()); },
         "[RegistrationService] LoginUserWithTwitter - AuthToken or AuthVerifier is empty"},
        {"telegram without query",
         [](auto& t, auto& s) { return s.LoginUserWithTelegram("", t.OnAccount(), t.OnErr()); },
         "[RegistrationService] LoginUserWithTelegram - QueryString is empty"},
        {"refresh without token",
         [](auto& t, auto& s) { return s.LoginWithRefreshToken("", SignInTime(), t.OnAccount(), t.OnErr()); },
         "[RegistrationService] LoginWithRefreshToken: Refresh token is empty"},
        {"details without token",
         [](auto& t, auto& s) {
             return s.GetDetailsWithRefreshToken("", SignInTime(), t.OnAccount(), t.OnErr());
         },
         "[RegistrationService] GetDetailsWithRefreshToken: Refresh token is empty"},
        {"registration without code",
         [](auto& t, auto& s) {
             return s.RegisterUser("", "ann@example.com", "pw", t.OnAccount(), t.OnErr());
         },
         "[RegistrationService] RegisterUser: Code, email, or password is empty"},
    };
    auto service = Registration();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        errors.clear();
        EXPECT_EQ(Await(row.start(*this, service)), nullptr);
        EXPECT_EQ(errors, std::vector<std::string>{row.error});
    }
    // Looks at the whole test at once: no row scripts a reply or expects a request, so the
    // server's list has to be empty at the end.
    EXPECT_TRUE(_server.Requests().empty());
}

TEST_F(RegistrationServiceTest, TheSignInTimeIsSentToTheTenthOfAMicrosecondWithoutTrailingZeros) {
    const auto midnight = std::chrono::sys_days{std::chrono::year{2026} / 1 / 2};
    // The fraction is cut to seven digits, then loses its trailing zeros: 500 ms is 5000000 steps
    // of 100 ns and becomes .5. The 99 ns are less than one step, so even the point goes. Of
    // 1234567899 ns, one second is carried and 234567899 ns remain, 2345678 steps, giving
    // .2345678; rounding would give .2345679.
    const std::vector<std::pair<std::chrono::system_clock::time_point, std::string>> rows = {
        {midnight, "2026-01-02T00:00:00Z"},
        {midnight + 1s + 500ms, "2026-01-02T00:00:01.5Z"},
        {midnight + 99ns, "2026-01-02T00:00:00Z"},
        {midnight + 1234567899ns, "2026-01-02T00:00:01.2345678Z"},
    };
    auto service = Registration();
    for (const auto& [time, text] : rows) {
        // The null reply makes the sign-in fail, which does not matter here, as only the body that
        // was sent is compared.
        _server.Script("POST", "/user/auth/refresh/", Reply(200, "null"));
        // Called without callbacks, so the service has to report the failure with nobody
        // listening.
        Await(service.LoginWithRefreshToken("ref-SECRET", time));
        EXPECT_EQ(_server.Requests().back().body,
                  R"({"refresh_token":"ref-SECRET","banned_until":")" + text + R"("})");
    }
}

// Adds a platform bridge that knows the device details and steps that record their names in place
// of real requests, so the order of the chain and its handling of errors can be checked alone.
class AfterLoginTest : public RegistrationServiceTest {
protected:
    AfterLoginTest() {
        auto& bridge = engine::GameObject::Create("MobileBridge").AddComponent<FixedMetadataBridge>();
        auto& manager =
            engine::GameObject::Create("PlatformBridgeManager").AddComponent<PlatformBridgeManager>();
        // The manager has to know the bridge before the frame runs, so that both are ready when
        // the chain asks for the device details.
        manager.SetMobileBridge(engine::Ref<PlatformBridge>(&bridge));
        engine().RunFrame();
    }

    // Steps that note their names; `failing` reports a failure (as a fetch does), `faulting`
    // ends its task with a fault.
    RegistrationService::AfterLoginSteps Steps(const std::string& failing = "",
                                               const std::string& faulting = "") {
        // The returned lambda is itself a coroutine, and its captures live in the lambda object,
        // not in the coroutine. The service that holds the steps must therefore stay alive until
        // the task is done, which is why the tests keep it in a local variable while they await.
        auto step = [this, failing, faulting](std::string name) {
            return [this, failing, faulting, name]() -> engine::Task<void> {
                // Noted before the step can fail or throw, so a faulting step is the last name in
                // the list. The default empty texts match no step's name, so Steps() gives a chain
                // in which nothing goes wrong.
                ran.push_back(name);
                if (name == faulting) throw std::runtime_error("step broke");
                // Reports without a callback and then ends normally, so the chain has no way to
                // notice the failure. That is why the test with a failed step expects true and an
                // empty errors list.
                if (name == failing) BaseService::HandleError("[Probe] " + name + ": failed", nullptr);
                co_return;
            };
        };
        // Also records the arguments, so the leaderboard step shows up as "leaderboard(0,100,'')"
        // and a change of page, size or cursor text fails the comparison.
        auto page = [this](std::string name) {
            return [this, name](int p, int size, std::string next) -> engine::Task<void> {
                ran.push_back(name + "(" + std::to_string(p) + "," + std::to_string(size) + ",'" + next +
                              "')");
                co_return;
            };
        };
        // Filled by position, so the order here must follow the fields of AfterLoginSteps. The
        // first nine run after each login; the arena leaderboard and the user items run only when
        // they are due, and so come after the profile.
        return {step("aliens"),     step("eggs"),
                step("timers"),     step("tasks"),
                step("arenas"),     step("shop"),
                step("coin packs"), page("leaderboard"),
                step("profile"),    page("arena leaderboard"),
                step("user items")};
    }

    // The steps in the order they began, the faulting one included.
    std::vector<std::string> ran;
};

TEST_F(AfterLoginTest, AFailedStepGoesOnAndAFaultingStepEndsTheChain) {
    // The arena leaderboard and the user items are absent because neither is due with the
    // fixture's plain account and no season timer.
    const std::vector<std::string> nine = {"aliens", "eggs", "timers",     "tasks",
                                           "arenas", "shop", "coin packs", "leaderboard(0,100,'')",
                                           "profile"};
    {
        auto service = Registration(Steps("eggs"));
        EXPECT_TRUE(Await(service.GetEverythingAfterLogin(OnOk(), OnErr())));
        EXPECT_EQ(ran, nine);
        EXPECT_EQ(successes, std::vector<std::string>{"ok"});
        EXPECT_TRUE(errors.empty());
        // The device details are stored by the chain itself and not by a step, so they need their
        // own check.
        EXPECT_EQ(Storage().GameData->GetDeviceDetails(), "device-meta");
    }
    {
        ran.clear();
        successes.clear();
        // Overwrites what the first run stored. Without this the last check of the block could not
        // tell whether the broken chain had written the details again.
        Storage().GameData->SetDeviceDetails("before");
        auto service = Registration(Steps("", "tasks"));
        EXPECT_FALSE(Await(service.GetEverythingAfterLogin(OnOk(), OnErr())));
        // The fourth step throws, so the five after it never start. The exception does not leave
        // the task; it becomes the false result and one error text that holds its message.
        EXPECT_EQ(ran, (std::vector<std::string>{"aliens", "eggs", "timers", "tasks"}));
        EXPECT_EQ(errors, std::vector<std::string>{
                              "[RegistrationService] GetEverythingAfterLogin - Exception: step broke"});
        EXPECT_TRUE(successes.empty());
        EXPECT_EQ(Storage().GameData->GetDeviceDetails(), "before");
    }
}

// Shows where the missing data is noticed: all nine steps have run by then, so the false result
// does not mean that nothing was fetched.
TEST_F(AfterLoginTest, WithoutGameDataEveryStepRunsAndTheChainEndsFalse) {
    Storage().GameData = nullptr;
    auto service = Registration(Steps());
    EXPECT_FALSE(Await(service.GetEverythingAfterLogin(OnOk(), OnErr())));
    EXPECT_EQ(ran.size(), 9u);
    EXPECT_EQ(errors,
              std::vector<std::string>{"[RegistrationService] GetEverythingAfterLogin - GameData Missing"});
    EXPECT_TRUE(successes.empty());
}

// The missing record must not let an exception out of the awaited task; it ends as false and an
// error. The {*} leaves the exception's own wording open.
TEST_F(AfterLoginTest, WithoutAnAccountRecordTheChainFaults) {
    Storage().PlayerData->SetPlayerOnboardData(nullptr);
    auto service = Registration(Steps());
    EXPECT_FALSE(Await(service.GetEverythingAfterLogin(OnOk(), OnErr())));
    ExpectTexts({"[RegistrationService] GetEverythingAfterLogin - Exception: {*}"}, errors);
    EXPECT_TRUE(successes.empty());
}

// The chain through the facade, against the loopback server: every step's request fails (404)
// and the chain still runs to its end.
class FacadeAfterLoginTest : public AfterLoginTest {
protected:
    // The settings file has to be in place before the facade is reset, so that its next use reads
    // this server's address. The entry with key 0 is the one that matches the current environment,
    // also 0.
    FacadeAfterLoginTest() {
        _assets = dataDir() / "assets";
        std::filesystem::create_directories(_assets);
        // The stream is a temporary, destroyed at the end of this statement. The file is therefore
        // written out and closed before the next line makes its directory known.
        std::ofstream(_assets / "VXCSettings.json")
            << R"({"_currentEnvironment":0,"_enableAPIMocking":false,"APIEndpoints":[{"Key":0,"Value":")"
            << _server.BaseUrl() << R"("}],"EnvironmentDomains":[],"DeepLinkSchema":"vxcdev"})";
        Assets::SetDirectory(_assets);
        APIManager::ResetForTesting();
    }
    // The facade and the asset directory are static, so they are reset here to keep the next test
    // from working with this one's address and files. The base teardown comes last, as it takes
    // down what they were built on.
    void TearDown() override {
        APIManager::ResetForTesting();
        Assets::SetDirectory({});
        AfterLoginTest::TearDown();
    }

    // Lists the requests from a given position on as "VERB path", with "?query" added only when
    // there is one. A query that a step adds unexpectedly therefore fails the comparison. The
    // position lets a second run be listed without the first.
    std::vector<std::string> Sent(std::size_t from = 0) const {
        std::vector<std::string> sent;
        const auto requests = _server.Requests();
        for (std::size_t i = from; i < requests.size(); ++i) {
            sent.push_back(requests[i].verb + " " + requests[i].path +
                           (requests[i].query.empty() ? "" : "?" + requests[i].query));
        }
        return sent;
    }

    std::filesystem::path _assets;
};

// Runs the chain twice: first with nothing extra due, then with a running arena season and a
// waiting shop item. The second run must repeat the nine requests in the same order and add two at
// the end.
TEST_F(FacadeAfterLoginTest, TheStepsGoOutInOrderWithTheArenaAndShopStepsWhenDue) {
    EXPECT_TRUE(Await(APIManager::GetEverythingAfterLogin(OnOk(), OnErr())));
    const std::vector<std::string> nine = Sent();
    EXPECT_EQ(nine, (std::vector<std::string>{
                        "GET /matches/aliens/", "GET /matches/eggs/", "GET /maintenance/variables/",
                        "GET /daily-tasks/", "GET /matches/battle-arenas/", "GET /shop/",
                        "GET /shop/coins-packs/", "GET /matches/leaderboard/", "GET /user/profile/"}));
    EXPECT_EQ(nine.size(), 9u);
    EXPECT_EQ(Storage().GameData->GetDeviceDetails(), "device-meta");

    // The timers' clock syncs on its own schedule of game time, which the frames of a loopback
    // exchange run through; keep its calls out of the count.
    TimerServerCalls::GetTimerVariables = nullptr;
    // An arena season runs and a shop item waits.
    TimerManager::Instance()->CreateTimer(GlobalConstants::TimerIDs::TIMER_ID_BATTLE_ARENA_SEASON_END,
                                          std::chrono::system_clock::now() + 24h, TimerType::BattleArena);
    // The record is replaced as a whole; its has_available_shop_item makes the user items step
    // due. The timer above does the same for the arena leaderboard, and its 24 hours keep it from
    // running out during the test.
    Storage().PlayerData->SetPlayerOnboardData(std::make_shared<PlayerOnboardData>(
        platform::json::Read<PlayerOnboardData>(R"({"uid":"p1","has_available_shop_item":true})").Value()));
    const std::size_t before = _server.Requests().size();
    EXPECT_TRUE(Await(APIManager::GetEverythingAfterLogin(OnOk(), OnErr())));
    const std::vector<std::string> eleven = Sent(before);
    // Stops the test when the count is wrong, because the checks below take nine entries and then
    // read positions 9 and 10.
    ASSERT_EQ(eleven.size(), 11u);
    EXPECT_EQ(std::vector<std::string>(eleven.begin(), eleven.begin() + 9), nine);
    EXPECT_EQ(eleven[9], "GET /matches/battle-arenas/leaderboard/");
    EXPECT_EQ(eleven[10], "GET /shop/user-items/");
    // Neither list is cleared between the runs, so this covers both: one "ok" for each, and no
    // error passed to the caller although the steps' requests failed.
    EXPECT_EQ(successes, (std::vector<std::string>{"ok", "ok"}));
    EXPECT_TRUE(errors.empty()) << "the steps report on their own";
}

// The hook returns no task to await, so the test learns of the outcome only through the two
// callbacks, which both write to one list.
TEST_F(FacadeAfterLoginTest, TheTwitterHookOpensTheRedirectOrReportsTheError) {
    _server.ScriptSequence("POST", "/user/twitter/init/",
                           {Reply(200, R"({"redirect":"https://auth.example.test/x"})"), Reply(503, "{}")});
    // Has to come before the hook is called, as it connects ServerCallHooks to the facade.
    APIManager::InstallServerCallHooks();
    std::vector<std::string> heard;
    for (int i = 0; i < 2; ++i) {
        ServerCallHooks::InitTwitterLogin(
            [&](const std::optional<std::string>& redirect) { heard.push_back(redirect.value_or("none")); },
            [&](const std::string& error) { heard.push_back(error); });
        // Waits for one entry after the first call and two after the second. The calls so never
        // overlap, and the first gets the redirect and the second the 503.
        EXPECT_TRUE(engine().RunUntil([&] { return heard.size() == static_cast<std::size_t>(i + 1); }));
    }
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "https://auth.example.test/x",
                         "[RegistrationService] InitTwitterLogin: Request failed with HTTP status 503"}));
    // The schema comes from the settings file here, not from a constructor argument as in the
    // tests that build the service themselves.
    EXPECT_EQ(_server.Requests().back().body, R"({"deep_link":"vxcdev://mylink"})");
}

}  // namespace
}  // namespace vxc::testing
