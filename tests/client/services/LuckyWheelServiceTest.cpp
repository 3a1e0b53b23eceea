/*
 * Checks the lucky wheel's calls against a scripted server, first through LuckyWheelService alone
 * and then through the APIManager facade. A spin passes through argument check, request, status
 * check and parsing; a paid spin then refreshes eggs or coins before its success callback shows
 * the reward. The service gets those two refreshes as functions, so the first fixture can replace
 * the coin read with a value it holds, while the facade fixture sends real requests for both.
 * Failures come back as a null record plus one onError text. A coin spin also needs a stored
 * access token and a readable balance, so tests set both up before expecting a reward.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/api/APIManager.h"
#include "client/services/AlienInventoryService.h"
#include "client/services/LuckyWheelService.h"
#include "core/assets/Assets.h"
#include "core/state/LocalDataStorage.h"
#include "tests/client/services/ServiceFixture.h"

namespace vxc::testing {
namespace {

using engine::DropResult;
using engine::Task;

class LuckyWheelServiceTest : public ServiceFixture {
protected:
    // Eggs come from the same server, as the facade's refresh does; the coin balance is what
    // _coins holds (none: the details could not be read).
    LuckyWheelService Wheel() {
        // The first function refreshes the eggs, the second reads the coins. Both capture the
        // fixture, so a service made here must not outlive the test that asked for it.
        return LuckyWheelService(_server.BaseUrl(), false, _network.Transport(),
                                 {[this] { return _inventory.FetchEggs(); }, [this] { return ReadCoins(); }});
    }
    // Answers with _coins as it stands at the time of the call and counts the call, so a test can
    // tell a spin that skipped the balance read from one that made it.
    Task<std::optional<int>> ReadCoins() {
        ++_coinReads;
        co_return _coins;
    }
    PlayerData& Player() { return *LocalDataStorage::Instance()->PlayerData; }

    // Built from _server and _network, which belong to the base class and so exist before this
    // member is initialised.
    AlienInventoryService _inventory{_server.BaseUrl(), false, _network.Transport()};
    std::optional<int> _coins;
    int _coinReads = 0;
};

// A valid reward reply. It is also sent with error statuses, to show that a body which parses well
// does not turn a failed request into a win.
constexpr char WIN[] = R"({"reward_type":"PTS","value":50,"display_name":"50 pts","uid":"s1"})";

// One line of the operation tables. run receives the service as a parameter because the table is
// built before any service exists. Each field has a default, so the success table can leave out
// error, and the refusal table can leave out verb, path, body and reply.
struct Row {
    std::string name{};
    std::function<Task<std::shared_ptr<void>>(const LuckyWheelService&, BaseService::OnError)> run{};
    ScriptedReply reply = Reply(200, "{}");
    std::string verb{};
    std::string path{};
    std::string body{};
    std::string error{};
};

// The operation's record as an untyped pointer, so one table holds all of them.
template <class T>
Task<std::shared_ptr<void>> Erased(Task<std::shared_ptr<T>> task) {
    // The conversion to shared_ptr<void> keeps shared ownership and the right deleter, and a null
    // record stays null, so the tables can still compare the result with nullptr.
    co_return co_await task;
}

// Runs every operation once with a good reply and compares verb, path and body of the request it
// sends. An operation without arguments to pass on expects an empty body.
TEST_F(LuckyWheelServiceTest, EachOperationSendsItsRequestAndGivesNoRecordAfterAFailure) {
    // The coin spin row needs both lines: without a balance or without an account record it would
    // give null even though its POST succeeded.
    _coins = 10;
    StoreAccessToken("tok");
    const std::vector<Row> rows = {
        {.name = "check free",
         .run = [](auto& s, auto onError) { return Erased(s.CheckFreeSpin(nullptr, onError)); },
         .reply = Reply(200, R"({"can_spin":true})"),
         .verb = "GET",
         .path = "/lucky-wheel/check-free-spin/"},
        {.name = "check mobile",
         .run = [](auto& s, auto onError) { return Erased(s.CheckMobileFreeSpin(nullptr, onError)); },
         .reply = Reply(200, R"({"can_spin":false,"price":30})"),
         .verb = "GET",
         .path = "/lucky-wheel/check-mob-spin/"},
        {.name = "free spin",
         .run = [](auto& s, auto onError) { return Erased(s.FreeSpin(nullptr, onError)); },
         .reply = Reply(200, WIN),
         .verb = "POST",
         .path = "/lucky-wheel/free-spin/"},
        {.name = "egg spin",
         .run = [](auto& s, auto onError) { return Erased(s.SpinWheel("abc", nullptr, onError)); },
         .reply = Reply(200, WIN),
         .verb = "POST",
         .path = "/lucky-wheel/spin/",
         .body = R"({"uid":"abc"})"},
        {.name = "coin spin",
         .run = [](auto& s, auto onError) { return Erased(s.MobileSpinWheel(nullptr, onError)); },
         .reply = Reply(200, WIN),
         .verb = "POST",
         .path = "/lucky-wheel/mob-spin/"},
        {.name = "points",
         .run = [](auto& s,
                   auto onError) { return Erased(s.CheckWheelAvailablePoints("0xA", nullptr, onError)); },
         .reply = Reply(200, R"({"points":12.5})"),
         .verb = "POST",
         .path = "/lucky-wheel/points-available/",
         .body = R"({"wallet_address":"0xA"})"},
        {.name = "investment",
         .run = [](auto& s, auto onError) { return Erased(s.CreateInvestment("0xA", nullptr, onError)); },
         .reply = Reply(200, R"({"message":"sign me"})"),
         .verb = "POST",
         .path = "/lucky-wheel/create-investment/",
         .body = R"({"wallet_address":"0xA"})"},
        {.name = "confirmation",
         .run =
             [](auto& s, auto onError) {
                 return Erased(s.ConfirmInvestment("0xA", "sign me", "sig", nullptr, onError));
             },
         .reply = Reply(200, WIN),
         .verb = "POST",
         .path = "/lucky-wheel/confirm-investment/",
         .body = R"({"wallet_address":"0xA","message":"sign me","message_signature":"sig"})"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The server keeps requests from earlier rows, so the count taken here is the index of
        // this row's first request.
        const std::size_t sentBefore = _server.RequestCount();
        _server.Script(row.verb, row.path, row.reply);
        // The egg spin follows its POST with this fetch. The reply is scripted for every row to
        // keep the loop free of special cases.
        _server.Script("GET", "/matches/eggs/", Reply(200, "{}"));
        std::vector<std::string> errors;
        const LuckyWheelService service = Wheel();
        const auto record = Await(row.run(service, [&](const std::string& e) { errors.push_back(e); }));
        EXPECT_NE(record, nullptr);
        const auto requests = _server.Requests();
        // More than one new request is allowed, as the egg spin sends its POST and then the egg
        // fetch. The check is an ASSERT because the lines below index the list at sentBefore.
        ASSERT_GT(requests.size(), sentBefore);
        EXPECT_EQ(requests[sentBefore].verb, row.verb);
        EXPECT_EQ(requests[sentBefore].path, row.path);
        EXPECT_EQ(requests[sentBefore].body, row.body);
        EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
    }
}

// The arguments are checked in the order address, message, signature, and the first empty one ends
// the call. With ("", "", "") the error names the address; with ("0xA", "", "") it names the
// message. Each confirmation row fills one more argument to reach the next check.
TEST_F(LuckyWheelServiceTest, EmptyArgumentsAreRefusedWithoutARequest) {
    const std::vector<Row> rows = {
        {.name = "egg spin",
         .run = [](auto& s, auto onError) { return Erased(s.SpinWheel("", nullptr, onError)); },
         .error = "[LuckyWheelService] SpinWheel: Uid cannot be null or empty."},
        {.name = "points",
         .run = [](auto& s,
                   auto onError) { return Erased(s.CheckWheelAvailablePoints("", nullptr, onError)); },
         .error = "[LuckyWheelService] CheckWheelAvailablePoints: Address cannot be null or empty."},
        {.name = "investment",
         .run = [](auto& s, auto onError) { return Erased(s.CreateInvestment("", nullptr, onError)); },
         .error = "[LuckyWheelService] CreateInvestment: Address cannot be null or empty."},
        {.name = "confirmation without anything",
         .run = [](auto& s,
                   auto onError) { return Erased(s.ConfirmInvestment("", "", "", nullptr, onError)); },
         .error = "[LuckyWheelService] ConfirmInvestment: Address cannot be null or empty."},
        {.name = "confirmation without a message",
         .run = [](auto& s,
                   auto onError) { return Erased(s.ConfirmInvestment("0xA", "", "", nullptr, onError)); },
         .error = "[LuckyWheelService] ConfirmInvestment: Message cannot be null or empty."},
        {.name = "confirmation without a signature",
         .run = [](auto& s,
                   auto onError) { return Erased(s.ConfirmInvestment("0xA", "m", "", nullptr, onError)); },
         .error = "[LuckyWheelService] ConfirmInvestment: Signature cannot be null or empty."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::size_t sentBefore = _server.RequestCount();
        std::vector<std::string> errors;
        const LuckyWheelService service = Wheel();
        // A refused call still completes its task, with a null record, so it can be awaited like
        // any other.
        EXPECT_EQ(Await(row.run(service, [&](const std::string& e) { errors.push_back(e); })), nullptr);
        ExpectExchange(row, sentBefore, errors);
    }
    // Six rows, six error entries: each refusal is logged once, besides being handed to onError.
    EXPECT_EQ(Logged(engine::LogLevel::Error).size(), rows.size());
}

// Every case must end in the same three ways: a null record, no success callback and exactly one
// error text.
TEST_F(LuckyWheelServiceTest, AFailedSpinIsNeverAWin) {
    struct Case {
        std::string name;
        ScriptedReply reply;
        std::string error;
    };
    // The cases follow the steps of reading a reply. The status comes first, so 500 with a perfect
    // reward body is reported by its status. With status 200 the reply can still fail as empty, as
    // JSON null, as an unknown reward name or as text that is not JSON.
    const std::vector<Case> cases = {
        {"error status with a reward-shaped body", Reply(500, WIN),
         "[LuckyWheelService] FreeSpin: Request failed with HTTP status 500"},
        {"error status with an object of defaults", Reply(402, R"({"detail":"no spins left"})"),
         "[LuckyWheelService] FreeSpin: Request failed with HTTP status 402"},
        {"empty", Reply(200, ""), "[LuckyWheelService] FreeSpin: Response is empty"},
        {"null", Reply(200, "null"), "[LuckyWheelService] FreeSpin: Deserialized object is null"},
        {"unknown reward", Reply(200, R"({"reward_type":"JACKPOT","value":9})"),
         "[LuckyWheelService] FreeSpin: JSON deserialization failed - {*}"},
        {"not JSON", Reply(200, "<html>"), "[LuckyWheelService] FreeSpin: JSON deserialization failed - {*}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _server.Script("POST", "/lucky-wheel/free-spin/", c.reply);
        std::vector<std::string> errors;
        bool shown = false;
        // The service is a temporary. It lives until the end of this full expression, and Await
        // finishes inside it, so the spin never runs on a destroyed service.
        const auto spin = Await(Wheel().FreeSpin([&](const auto&) { shown = true; },
                                                 [&](const std::string& e) { errors.push_back(e); }));
        EXPECT_EQ(spin, nullptr);
        EXPECT_FALSE(shown);
        ExpectTexts({c.error}, errors);
    }
}

// The two spellings, no_reward and Egg_Lootbox, differ in case from the enumerators they must
// match.
TEST_F(LuckyWheelServiceTest, SpinRepliesReadRewardNamesInAnyCaseWithTheEgg) {
    // The replies are handed out in order, one for each spin, so the two calls below must stay in
    // this order.
    _server.ScriptSequence("POST", "/lucky-wheel/free-spin/",
                           {Reply(200, R"({"reward_type":"no_reward","value":0})"),
                            Reply(200, R"({"reward_type":"Egg_Lootbox","value":1,"egg":{"uid":"e9"}})")});
    const LuckyWheelService service = Wheel();
    const auto nothing = Await(service.FreeSpin());
    ASSERT_NE(nothing, nullptr);
    EXPECT_EQ(nothing->RewardType, LuckyWheelRewardType::NO_REWARD);
    // The first reply has no egg key, which leaves the pointer null instead of giving an empty
    // egg.
    EXPECT_EQ(nothing->Egg, nullptr);
    const auto egg = Await(service.FreeSpin());
    ASSERT_NE(egg, nullptr);
    EXPECT_EQ(egg->RewardType, LuckyWheelRewardType::EGG_LOOTBOX);
    ASSERT_NE(egg->Egg, nullptr);
    EXPECT_EQ(egg->Egg->UID, "e9");
}

// The spin's own reply says nothing about incubator slots. The value 3 can only come from the egg
// fetch, so seeing it inside the success callback proves that the fetch was finished and stored by
// then.
TEST_F(LuckyWheelServiceTest, EggSpinRefetchesTheEggsBeforeTheRewardIsShown) {
    _server.Script("POST", "/lucky-wheel/spin/", Reply(200, WIN));
    _server.Script("GET", "/matches/eggs/", Reply(200, R"({"total_incubator_slots":3})"));
    // Stays at -1 if the callback does not run or finds no egg data yet.
    int slotsWhenShown = -1;
    const auto spin = Await(Wheel().SpinWheel("abc", [&](const auto&) {
        if (Player().GetEggData()) slotsWhenShown = Player().GetEggData()->TotalIncubatorSlots;
    }));
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->Value, 50);
    EXPECT_EQ(slotsWhenShown, 3);

    // A failed refresh is logged and the spin still completes.
    _server.Script("GET", "/matches/eggs/", Reply(500, "{}"));
    bool shown = false;
    std::vector<std::string> errors;
    EXPECT_NE(
        Await(Wheel().SpinWheel(
            "abc", [&](const auto&) { shown = true; }, [&](const std::string& e) { errors.push_back(e); })),
        nullptr);
    EXPECT_TRUE(shown);
    // The failed refresh stays out of onError: the spin was paid for and won, so its caller hears
    // only of the success.
    EXPECT_TRUE(errors.empty());
    // The failure leaves two log entries, one from the request attempt and one from FetchEggs.
    // Only attempt 1 appears, so a status of 500 is not tried again here.
    ExpectTexts({"API call attempt 1 failed: {*}",
                 "[AlienInventoryService] FetchEggs: Request failed with HTTP status 500"},
                Logged(engine::LogLevel::Error));
}

// The local balance starts at 100 and the balance read says 70. The callback must already see 70,
// which shows that the balance is taken over as read and that this happens before the reward is
// shown.
TEST_F(LuckyWheelServiceTest, CoinSpinTakesTheServersBalanceBeforeTheReward) {
    StoreAccessToken("tok");
    Player().GetPlayerOnboardData()->UpdateCoins(100);
    _server.Script("POST", "/lucky-wheel/mob-spin/", Reply(200, WIN));
    _coins = 70;
    // Empty until the callback runs, so a callback that is skipped cannot pass for a balance of
    // any size.
    std::optional<int> coinsWhenShown;
    const auto spin = Await(Wheel().MobileSpinWheel(
        [&](const auto&) { coinsWhenShown = Player().GetPlayerOnboardData()->Coins(); }));
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(coinsWhenShown, 70);
    EXPECT_EQ(_coinReads, 1);
}

// In both cases the server accepts the spin and sends a reward, but the follow-up fails: once
// because no balance could be read, once because there is no account record to put the 70 into.
// The caller gets an error and no reward.
TEST_F(LuckyWheelServiceTest, CoinSpinWithoutAFreshBalanceGivesNoReward) {
    struct Case {
        std::string name;
        std::optional<int> coins;
        bool signedIn;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"details unread", std::nullopt, true,
         "[LuckyWheelService] MobileSpinWheel: Deserialized object is null"},
        {"no account record", 70, false,
         "[LuckyWheelService] MobileSpinWheel: LocalDataStorage Instance issues"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each case, since the second one needs the token of the first to be gone.
        StoreAccessToken(c.signedIn ? std::optional<std::string>("tok") : std::nullopt);
        if (c.signedIn) Player().GetPlayerOnboardData()->UpdateCoins(100);
        _coins = c.coins;
        _server.Script("POST", "/lucky-wheel/mob-spin/", Reply(200, WIN));
        bool shown = false;
        std::vector<std::string> errors;
        const auto spin = Await(Wheel().MobileSpinWheel([&](const auto&) { shown = true; },
                                                        [&](const std::string& e) { errors.push_back(e); }));
        EXPECT_EQ(spin, nullptr);
        EXPECT_FALSE(shown);
        ExpectTexts({c.error}, errors);
        // A balance that could not be read leaves the old 100 in place; it is not overwritten with
        // zero. Without a sign-in there is no record to look at.
        if (c.signedIn) {
            EXPECT_EQ(Player().GetPlayerOnboardData()->Coins(), 100);
        }
    }
}

TEST_F(LuckyWheelServiceTest, AFailedCoinSpinReadsNoBalanceAndAFaultingShowIsReported) {
    _server.Script("POST", "/lucky-wheel/mob-spin/", Reply(409, WIN));
    std::vector<std::string> errors;
    auto onError = [&](const std::string& e) { errors.push_back(e); };
    EXPECT_EQ(Await(Wheel().MobileSpinWheel(nullptr, onError)), nullptr);
    // The status is checked before the balance is read, so a refused spin costs no extra request.
    EXPECT_EQ(_coinReads, 0);

    // Without token and balance the second spin would stop at an earlier error and never reach the
    // callback that throws.
    StoreAccessToken("tok");
    _coins = 5;
    _server.Script("POST", "/lucky-wheel/mob-spin/", Reply(200, WIN));
    // An exception from the success callback does not escape through Await. The service catches
    // it, reports its text through onError and returns null, although the server did accept the
    // spin.
    EXPECT_EQ(
        Await(Wheel().MobileSpinWheel([](const auto&) { throw std::runtime_error("popup gone"); }, onError)),
        nullptr);
    // Both spins write to the same list, so this also checks that each of them reports exactly
    // once.
    ExpectTexts({"[LuckyWheelService] MobileSpinWheel: Request failed with HTTP status 409",
                 "[LuckyWheelService] MobileSpinWheel: JSON deserialization failed - popup gone"},
                errors);
}

// The text is sent with status 200, so it passes the status check and fails only in the parser.
// The error has to carry the name of the called operation.
TEST_F(LuckyWheelServiceTest, PointsReplyThatIsNotJsonNamesTheOperation) {
    _server.Script("POST", "/lucky-wheel/points-available/", Reply(200, "points: 5"));
    std::vector<std::string> errors;
    EXPECT_EQ(Await(Wheel().CheckWheelAvailablePoints("0xA", nullptr,
                                                      [&](const std::string& e) { errors.push_back(e); })),
              nullptr);
    ExpectTexts({"[LuckyWheelService] CheckWheelAvailablePoints: JSON deserialization failed - {*}"}, errors);
}

// The request is made to fail so that something is logged; the signature is a string that is easy
// to find in any entry.
TEST_F(LuckyWheelServiceTest, TheWalletSignatureNeverReachesTheLog) {
    _server.Script("POST", "/lucky-wheel/confirm-investment/", Reply(500, R"({"detail":"bad"})"));
    Await(Wheel().ConfirmInvestment("0xA", "m", "sig-SECRET-99"));
    for (const auto& message : Logged(engine::LogLevel::Error)) {
        EXPECT_EQ(message.find("sig-SECRET-99"), std::string::npos) << message;
    }
    // Without an entry the loop above would pass without having compared anything, so the log must
    // not be empty.
    EXPECT_FALSE(Logged(engine::LogLevel::Error).empty());
}

}  // namespace
}  // namespace vxc::testing

namespace vxc::testing {
namespace {

// The facade's wiring of the paid spins' follow-ups and of the two CreateInvestment overloads.
class LuckyWheelFacadeTest : public ServiceFixture {
protected:
    // Points the facade at the scripted server through a settings file. _currentEnvironment 1
    // selects the endpoint with Key 1, whose value is the server's address.
    LuckyWheelFacadeTest() {
        const auto assets = dataDir() / "assets";
        std::filesystem::create_directories(assets);
        Assets::SetDirectory(assets);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the facade is reset and used.
        std::ofstream(assets / "VXCSettings.json")
            << R"({"_currentEnvironment":1,"_enableAPIMocking":false,"APIEndpoints":[{"Key":1,"Value":")"
            << _server.BaseUrl() << R"("}],"EnvironmentDomains":[],"RequestConnectTimeoutSeconds":2.0,)"
            << R"("RequestTimeoutSeconds":5.0})";
        APIManager::ResetForTesting();
    }
    // The facade is static and would otherwise carry this test's settings into the next one. It is
    // reset before the base class takes down what it relies on.
    void TearDown() override {
        APIManager::ResetForTesting();
        Assets::SetDirectory({});
        ServiceFixture::TearDown();
    }
    // Verb and path of each request in the order of arrival, which lets a test check that a
    // follow-up comes after its spin.
    std::vector<std::string> Sent() const {
        std::vector<std::string> lines;
        for (const auto& request : _server.Requests()) lines.push_back(request.verb + " " + request.path);
        return lines;
    }
};

// Here the follow-ups are the facade's own, so the coins come from GET /user/detail/ and the eggs
// from GET /matches/eggs/.
TEST_F(LuckyWheelFacadeTest, PaidSpinsRefreshFromTheServerAndTheOverloadsReachTheirServices) {
    StoreAccessToken("tok");
    auto& player = *LocalDataStorage::Instance()->PlayerData;
    player.GetPlayerOnboardData()->UpdateCoins(100);
    _server.Script("POST", "/lucky-wheel/mob-spin/", Reply(200, WIN));
    _server.Script("GET", "/user/detail/", Reply(200, R"({"coins":64})"));
    _server.Script("POST", "/lucky-wheel/spin/", Reply(200, WIN));
    _server.Script("GET", "/matches/eggs/", Reply(200, R"({"total_incubator_slots":2})"));
    _server.Script("POST", "/lucky-wheel/create-investment/", Reply(200, R"({"message":"wheel"})"));
    _server.Script("POST", "/shop/discounts/create-investment/", Reply(200, R"({"message":"shop"})"));

    ASSERT_NE(Await(APIManager::MobileSpinWheel()), nullptr);
    // The balance goes from 100 to the 64 of the details reply; the reward's value of 50 is not
    // added on the client.
    EXPECT_EQ(player.GetPlayerOnboardData()->Coins(), 64);
    ASSERT_NE(Await(APIManager::SpinWheel("e1")), nullptr);
    ASSERT_NE(player.GetEggData(), nullptr);
    EXPECT_EQ(player.GetEggData()->TotalIncubatorSlots, 2);
    // The number of arguments picks the service: an address alone goes to the wheel, an address
    // with two more values goes to the shop's discounts. The two replies differ in their message,
    // so a mix-up would show.
    const auto wheel = Await(APIManager::CreateInvestment("0xA"));
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->Message, "wheel");
    const auto shop = Await(APIManager::CreateInvestment("0xA", 5, "s1"));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->Message, "shop");
    // The whole list is compared, so an extra or repeated request fails the test just as a missing
    // one does.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"POST /lucky-wheel/mob-spin/", "GET /user/detail/",
                                                "POST /lucky-wheel/spin/", "GET /matches/eggs/",
                                                "POST /lucky-wheel/create-investment/",
                                                "POST /shop/discounts/create-investment/"}));

    // A discount task's fault reaches the facade's caller as it is.
    _server.Script("GET", "/shop/discounts/active/", Reply(200, "not json"));
    // The task is kept instead of awaited with Await, so that its fault can be inspected. RunUntil
    // drives the engine until the task is done.
    const auto list = APIManager::GetActiveDiscountsList();
    EXPECT_TRUE(engine().RunUntil([&] { return list.IsDone(); }));
    // An ASSERT, because rethrow_exception needs a real exception and the task holds one only if
    // it faulted.
    ASSERT_TRUE(list.IsFaulted());
    EXPECT_THROW(std::rethrow_exception(list.Error()), DiscountService::ReplyError);
}

}  // namespace
}  // namespace vxc::testing
