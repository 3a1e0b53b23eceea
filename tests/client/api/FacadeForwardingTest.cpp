// Every facade operation against the same operation called on the facade's own service: both
// must send the same requests and report the same texts, so the facade reaches the named service
// operation with its arguments unchanged and in order. The arguments are distinct, so a swapped or
// dropped one shows.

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
#include "core/assets/Assets.h"
#include "core/state/LocalDataStorage.h"
#include "core/timers/TimerServerCalls.h"
#include "engine/Log.h"
#include "engine/Task.h"
#include "tests/client/services/ServiceFixture.h"
#include "tests/core/state/StateFixture.h"
#include "tests/support/LoopbackServer.h"

namespace vxc::testing {
namespace {

using engine::DropResult;
using OnError = APIManager::OnError;

// The facade's services, typed, in the order of its set-up.
struct Services {
    // Each field name is also the second argument of FORWARDS, which pastes it after "s.":
    // FORWARDS(GetShopCoinPacks, shop, GetCoinPacks) calls s.shop->GetCoinPacks. Renaming a field
    // therefore means renaming it in the rows too. Typed() fills the struct by position; since the
    // pointer types are unrelated, moving a field without its initialiser does not compile.
    const OnboardingService* onboarding;
    const RegistrationService* registration;
    const TransactionService* transaction;
    const ReferralService* referral;
    const MatchmakingService* matchmaking;
    const CombatService* combat;
    const AlienInventoryService* alienInventory;
    const CommonService* common;
    const BattleArenaService* battleArena;
    const ShopService* shop;
    const LuckyWheelService* luckyWheel;
    const DiscountService* discount;
    const SkillTreeService* skillTree;
    const PlayerProfileService* playerProfile;
};

// Turns the facade's list of base pointers into typed ones by index. static_cast checks nothing at
// run time, so each index must agree with the facade's set-up order: s[9] is the shop service only
// because it is built tenth. A wrong index would compile and then call through a pointer of the
// wrong class. FacadeSetUpTest pins the same order by service name.
Services Typed() {
    const auto s = APIManager::Services();
    return {static_cast<const OnboardingService*>(s[0]),     static_cast<const RegistrationService*>(s[1]),
            static_cast<const TransactionService*>(s[2]),    static_cast<const ReferralService*>(s[3]),
            static_cast<const MatchmakingService*>(s[4]),    static_cast<const CombatService*>(s[5]),
            static_cast<const AlienInventoryService*>(s[6]), static_cast<const CommonService*>(s[7]),
            static_cast<const BattleArenaService*>(s[8]),    static_cast<const ShopService*>(s[9]),
            static_cast<const LuckyWheelService*>(s[10]),    static_cast<const DiscountService*>(s[11]),
            static_cast<const SkillTreeService*>(s[12]),     static_cast<const PlayerProfileService*>(s[13])};
}

// One comparison, held as two callables of nearly the same shape. Service operations yield
// different record types, so DropResult reduces each to a Task<void>, which lets every operation
// fit one table and one Run().
struct Row {
    // Used as the trace label of a failure. It is the facade's name, not the service's, and
    // CreateInvestment stands for two rows, one on the lucky wheel and one on discounts.
    std::string operation;
    std::function<engine::Task<void>(OnError)> viaFacade;
    // Takes the services as a parameter rather than capturing them, so the table can be built
    // without any service at hand.
    std::function<engine::Task<void>(const Services&, OnError)> direct;
};

// One row: the facade operation, the field of its service and the service operation, then the
// arguments before the callbacks. onSuccess stays absent, as callers may leave it.
// clang-format off
#define FORWARDS(operation, field, serviceOperation, ...)                                        \
    Row{#operation,                                                                              \
        [](OnError e) {                                                                          \
            return DropResult(APIManager::operation(__VA_ARGS__ __VA_OPT__(,) nullptr, e));      \
        },                                                                                       \
        [](const Services& s, OnError e) {                                                       \
            return DropResult(s.field->serviceOperation(__VA_ARGS__ __VA_OPT__(,) nullptr, e));  \
        }}
// clang-format on

const std::chrono::system_clock::time_point BANNED_UNTIL{std::chrono::seconds(1'800'000'000)};

// Builds the table that the forwarding test walks. The arguments are written once per row and
// expanded into both lambdas, so the two sides cannot drift apart. Numbered values such as "t-1",
// 2, "al-3" show the position of each argument: if the facade swapped the first and third, the
// requests would differ wherever the operation sends them.
std::vector<Row> AllOperations() {
    using Ids = std::vector<std::string>;
    // The first and third arguments differ where facade and service use different names, as with
    // GetEggTimePrice and GetEggPrice. The two CreateInvestment rows pick their facade overload by
    // arguments alone: one string goes to the lucky wheel, while a string, a number and a string
    // go to discounts.
    return {
        FORWARDS(SetUsername, onboarding, SetUsername, "ann"),
        FORWARDS(SetRegion, onboarding, SetRegion, "EU"),
        FORWARDS(GetOnboardingAliens, onboarding, GetOnboardingAliens),
        FORWARDS(SetFirstAlien, onboarding, SetFirstAlien, "al-1"),
        FORWARDS(GetOnboardingInfo, onboarding, GetOnboardingInfo),
        FORWARDS(PatchOnboardingInfo, onboarding, PatchOnboardingInformation),

        FORWARDS(ResetPasswordRequest, registration, ResetPasswordRequest, "a@b.c"),
        FORWARDS(ResetPasswordSubmit, registration, ResetPasswordSubmit, "c-1", "pw-2"),
        FORWARDS(GetUserDetails, registration, GetUserDetails),
        FORWARDS(RegisterUser, registration, RegisterUser, "c-1", "a@b.c", "pw-2"),
        FORWARDS(RegisterUserRequest, registration, RegisterUserRequest, "a@b.c"),
        FORWARDS(UserEmailVerificationRequest, registration, UserEmailVerificationRequest, "a@b.c", "pw-2"),
        FORWARDS(UserEmailVerification, registration, UserEmailVerification, "c-1"),
        FORWARDS(LoginWithRefreshToken, registration, LoginWithRefreshToken, "rt-1", BANNED_UNTIL),
        FORWARDS(GetDetailsWithRefreshToken, registration, GetDetailsWithRefreshToken, "rt-1", BANNED_UNTIL),
        FORWARDS(InitTwitterLogin, registration, InitTwitterLogin),
        FORWARDS(LoginUser, registration, LoginUser, "a@b.c", "pw-2"),
        FORWARDS(LoginUserWithTwitter, registration, LoginUserWithTwitter, "at-1", "av-2"),
        FORWARDS(LoginUserWithTelegram, registration, LoginUserWithTelegram, "id=1&hash=2"),
        FORWARDS(GetEverythingAfterLogin, registration, GetEverythingAfterLogin),

        FORWARDS(GetAlienRevivePrice, transaction, GetAlienRevivePrice, "al-1"),
        FORWARDS(GetEggChancePrice, transaction, GetEggChancePrice, "egg-1"),
        FORWARDS(GetEggTimePrice, transaction, GetEggPrice, "egg-1"),
        FORWARDS(GetIncubatorSlotPrice, transaction, GetIncubatorSlotPrice),
        FORWARDS(GetSeasonPassPrice, transaction, GetSeasonPassPrice),
        FORWARDS(ClaimUserReward, transaction, ClaimUserReward, "w-1", "sig-2"),
        FORWARDS(DeclineUserReward, transaction, DeclineUserReward),
        FORWARDS(GetTransactionHash, transaction, GetTransactionHash, "tx-1"),
        FORWARDS(PatchStoreTransactionHash, transaction, PatchStoreTransactionHash, "tx-1", "hash-2"),
        FORWARDS(PatchStoreUserWallet, transaction, PatchStoreUserWallet, "w-1"),
        FORWARDS(PostInitTransactionRequest, transaction, PostInitTransactionRequest, "t-1", 2, "al-3",
                 "egg-4", "shop-5"),
        FORWARDS(PurchaseOnGooglePlay, transaction, PurchaseGooglePlay, "pt-1", "prod-2"),
        FORWARDS(PurchaseOnAppStore, transaction, PurchaseAppStore, "rcpt-1", "prod-2", "tid-3"),
        FORWARDS(PurchaseShopItemWithCoins, transaction, PurchaseShopItemWithCoins, "shop-1", "t-2", 3),
        FORWARDS(PurchaseSeasonPassWithCoins, transaction, PurchaseSeasonPassWithCoins, "t-1"),
        FORWARDS(PurchaseIncubatorSlotWithCoins, transaction, PurchaseIncubatorSlotWithCoins, "t-1"),
        FORWARDS(PurchaseLuckyWheelSpinWithCoins, transaction, PurchaseLuckyWheelSpinWithCoins, "t-1"),
        FORWARDS(PurchaseReviveAlienPaymentWithCoins, transaction, PurchaseReviveAlienPaymentWithCoins, "t-1",
                 "al-2", 3),
        FORWARDS(PurchaseBoostEggHatchTimeWithCoins, transaction, PurchaseBoostEggHatchTimeWithCoins, "t-1",
                 "egg-2", 3),
        FORWARDS(PurchaseBoostEggChanceTimeWithCoins, transaction, PurchaseBoostEggChanceTimeWithCoins, "t-1",
                 "egg-2", 3),
        FORWARDS(GetLuckyWheelPrice, transaction, GetLuckyWheelPrice),
        FORWARDS(CreateShopItemInvestment, transaction, CreateShopItemInvestment, "w-1", "t-2", 3, "shop-4"),
        FORWARDS(ConfirmShopItemInvestment, transaction, ConfirmShopItemInvestment, "m-1", "sig-2", "inv-3"),

        FORWARDS(PatchReferralCode, referral, PatchReferralCode, "w-1"),
        FORWARDS(PostReferrerCode, referral, PostReferrerCode, "ref-1"),

        FORWARDS(GetOngoingMatch, matchmaking, GetOngoingMatch),
        FORWARDS(GetMatchStatus, matchmaking, GetMatchStatus),
        FORWARDS(SendMatchAcceptedRequest, matchmaking, SendMatchAcceptedRequest, "m-1"),
        FORWARDS(StartLookingForMatch, matchmaking, StartLookingForMatch, false),
        FORWARDS(StopLookingForMatch, matchmaking, StopLookingForMatch),
        FORWARDS(PickAlien, matchmaking, PickAlien, "al-1", "m-2"),
        FORWARDS(SendBetAcceptRequest, matchmaking, SendBetAcceptRequest, "m-1"),
        FORWARDS(SendBetDeclineRequest, matchmaking, SendBetDeclineRequest, "m-1"),
        FORWARDS(GetBetDetail, matchmaking, GetBetDetail, "m-1"),
        FORWARDS(GetUserDetail, matchmaking, GetUserDetail),

        FORWARDS(PostSelectBoonRequest, combat, PostSelectBoonRequest, "m-1", "boon-2"),
        FORWARDS(PostCombatActionRequest, combat, PostCombatActionRequest, "m-1",
                 GlobalConstants::CombatActionType::SPECIAL),
        FORWARDS(PostMatchesFwdRequest, combat, PostMatchesFwdRequest, "m-1", "state-2"),
        FORWARDS(Surrender, combat, Surrender, "m-1"),
        FORWARDS(GetMatchResult, combat, GetMatchResult, "m-1"),

        FORWARDS(GetAlienData, alienInventory, GetAlienData, "al-1"),
        FORWARDS(FetchAliens, alienInventory, FetchAliens),
        FORWARDS(DeleteAlien, alienInventory, DeleteAlien, "al-1"),
        FORWARDS(FetchEggs, alienInventory, FetchEggs),
        FORWARDS(ClaimHatchedEgg, alienInventory, ClaimHatchedEgg, "egg-1"),
        FORWARDS(StartIncubating, alienInventory, StartIncubating, "egg-1"),

        FORWARDS(GetProfile, common, GetProfile),
        FORWARDS(GetDailyTasks, common, GetDailyTasks),
        FORWARDS(GetTimerVariables, common, GetTimerVariables),
        FORWARDS(GetMaintenanceInfo, common, GetMaintenanceInfo),
        FORWARDS(GetLeaderboard, common, GetLeaderboard, 0, 25, ""),

        FORWARDS(GetBattleArenaData, battleArena, GetBattleArenaData),
        FORWARDS(GetBattleArenaLeaderboard, battleArena, GetBattleArenaLeaderboard, 0, 25, ""),
        FORWARDS(GetBattleArenaReward, battleArena, GetBattleArenaReward),
        FORWARDS(AckBattleArenaReward, battleArena, AckBattleArenaReward, "rw-1"),

        FORWARDS(GetShop, shop, GetShop),
        FORWARDS(GetShopCoinPacks, shop, GetCoinPacks),
        FORWARDS(GetShopUserItems, shop, GetShopUserItems),
        FORWARDS(AckShopUserItems, shop, AckUserItems, "item-1"),

        FORWARDS(CheckFreeSpin, luckyWheel, CheckFreeSpin),
        FORWARDS(CheckMobileFreeSpin, luckyWheel, CheckMobileFreeSpin),
        FORWARDS(SpinWheel, luckyWheel, SpinWheel, "spin-1"),
        FORWARDS(MobileSpinWheel, luckyWheel, MobileSpinWheel),
        FORWARDS(FreeSpin, luckyWheel, FreeSpin),
        FORWARDS(CheckWheelAvailablePoints, luckyWheel, CheckWheelAvailablePoints, "w-1"),
        FORWARDS(CreateInvestment, luckyWheel, CreateInvestment, "w-1"),
        FORWARDS(ConfirmInvestment, luckyWheel, ConfirmInvestment, "w-1", "m-2", "sig-3"),

        FORWARDS(EstimateDiscountMobile, discount, EstimateDiscountMobile, "d-1", 2.5),
        FORWARDS(CreateDiscountMobile, discount, CreateDiscountMobile, "d-1", 2.5),
        FORWARDS(DiscountCheckAvailablePoints, discount, CheckAvailablePoints, "w-1"),
        FORWARDS(EstimateDiscount, discount, EstimateDiscount, "d-1", 2.5),
        FORWARDS(CreateInvestment, discount, CreateInvestment, "w-1", 2.5, "d-3"),
        FORWARDS(DiscountConfirmInvestment, discount, DiscountConfirmInvestment, "w-1", "m-2", "sig-3", 4.5,
                 "d-5"),
        FORWARDS(DiscountExists, discount, DiscountExists, "d-1"),
        FORWARDS(GetActiveDiscountsList, discount, GetActiveDiscountsList),

        FORWARDS(GetSkillTree, skillTree, GetSkillTree, "oa-1"),
        FORWARDS(BuySkill, skillTree, BuySkill, "oa-1", "boon-2"),
        FORWARDS(TransmuteAliens, skillTree, TransmuteAlien, "oa-1", (Ids{"al-2", "al-3"})),

        FORWARDS(GetPlayerWinrate, playerProfile, GetWinRate),
    };
}

// Points the facade at a loopback server through a settings asset written for each test, so both
// sides of a comparison talk to the same server and get their replies from the same scripts.
class FacadeForwardingTest : public StateFixture {
protected:
    // The server is a member and so already exists when this body runs, which is why its address
    // can go into the asset. The asset has to be in place before the first APIManager::Services()
    // call, because the set-up reads it once and keeps the result.
    FacadeForwardingTest() {
        _assets = dataDir() / "assets";
        std::filesystem::create_directories(_assets);
        Assets::SetDirectory(_assets);
        // The first raw string ends just after the opening quote of the address and the last one
        // begins with its closing quote, so the address lands between them as a JSON string. The
        // stream is a temporary: it is closed at the end of this statement, and the file is
        // complete before anything reads it.
        std::ofstream(_assets / "VXCSettings.json")
            << R"({"_currentEnvironment":0,"_enableAPIMocking":false,"APIEndpoints":[{"Key":0,"Value":")"
            << _server.BaseUrl() << R"("}],"EnvironmentDomains":[]})";
        // Discards a set-up left by an earlier test in the same process; otherwise the facade
        // would keep that test's server address.
        APIManager::ResetForTesting();
    }
    void TearDown() override {
        // Runs while _server still exists, since members are destroyed only after TearDown. The
        // next test then starts with neither this facade set-up nor this asset directory, and the
        // base fixture is taken down last.
        APIManager::ResetForTesting();
        Assets::SetDirectory({});
        StateFixture::TearDown();
    }

    // What a call left behind: each request it sent as one line, the texts of onError, the fault.
    struct Outcome {
        std::vector<std::string> requests;
        std::vector<std::string> errors;
        // Absent when the task ended normally, which keeps "no fault" apart from a fault whose
        // text is empty.
        std::optional<std::string> fault;
    };

    // Starts one call, drives the engine until its task is done and gathers what it left behind.
    // Calls must run one after another: requests are told apart only by their place in the
    // server's list, so two overlapping calls would be credited with each other's requests.
    Outcome Run(const std::function<engine::Task<void>(OnError)>& call) {
        Outcome outcome;
        // The server keeps the requests of all earlier rows. With 12 recorded before the call and
        // 14 after it, the loop below takes numbers 12 and 13 only.
        const std::size_t before = _server.Requests().size();
        auto task = call([&outcome](const std::string& e) { outcome.errors.push_back(e); });
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function
        // hands back an Outcome.
        EXPECT_TRUE(engine().RunUntil([&] { return task.IsDone(); })) << "the task did not end";
        if (task.IsFaulted()) {
            try {
                // Result() on a faulted task throws the stored exception, which is the way to its
                // text here.
                task.Result();
            } catch (const std::exception& error) {
                outcome.fault = error.what();
            }
        }
        const auto requests = _server.Requests();
        for (std::size_t i = before; i < requests.size(); ++i) {
            const RecordedRequest& r = requests[i];
            // The separators stay even when a part is empty, so a GET of /user/profile/ without
            // query or body reads "GET /user/profile/? ". Text moved from the query to the body
            // would thus still show as a difference.
            outcome.requests.push_back(r.verb + " " + r.path + "?" + r.query + " " + r.body);
        }
        return outcome;
    }

    std::filesystem::path _assets;
    LoopbackServer _server;
    engine::LogCapture _log;  // every row reports its 404s
};

// Runs each row twice, first through the facade and then straight on the service, and compares the
// two outcomes. No reply is scripted here, so both runs meet the same answers from the server.
// What is compared is equality, not correctness: the requests themselves are not checked against
// expected paths or bodies.
TEST_F(FacadeForwardingTest, EveryOperationReachesItsServiceOperationWithItsArgumentsUnchanged) {
    // Signed in, with a stored arena, so that the operations get past their own checks.
    auto account = platform::json::Read<PlayerOnboardData>(R"({"access":"tok","uid":"p1","name":"Ann"})");
    // Has to come before the rows run, because operations that find no signed-in player could stop
    // before sending a request, and two empty request lists would compare equal.
    LocalDataStorage::Instance()->PlayerData->SetPlayerOnboardData(
        std::make_shared<PlayerOnboardData>(std::move(account).Value()));
    // The first use of the facade in this test, so it also triggers the set-up from the fixture's
    // asset. Both sides then work on the same service instances.
    const Services services = Typed();
    // The server clock syncs on its own schedule of game time; keep its calls out of the comparison.
    TimerServerCalls::GetTimerVariables = nullptr;

    const std::vector<Row> rows = AllOperations();
    // The number is a constant, so an operation added to the facade needs both a row in
    // AllOperations() and one more here.
    EXPECT_EQ(rows.size(), 99u) << "every operation of the facade has its row";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.operation);
        const Outcome viaFacade = Run(row.viaFacade);
        // The lambda binds the services, which gives the direct call the one-parameter shape that
        // Run() takes.
        const Outcome direct = Run([&](OnError e) { return row.direct(services, std::move(e)); });
        // These are EXPECTs, so a row that differs is reported under its trace name and the
        // remaining rows still run.
        EXPECT_EQ(viaFacade.requests, direct.requests);
        EXPECT_EQ(viaFacade.errors, direct.errors);
        EXPECT_EQ(viaFacade.fault, direct.fault);
    }
}

// Covers what the table cannot see, since DropResult discards results there: the record a facade
// task yields and the type of the exception it carries.
TEST_F(FacadeForwardingTest, TheFacadeYieldsTheServicesVeryRecordAndPassesItsFaultOn) {
    _server.Script("GET", "/user/profile/", Reply(200, R"({"trophies":[],"emotes":[],"borders":[]})"));
    std::shared_ptr<PlayerProfileData> given;
    auto profile = APIManager::GetProfile([&](const std::shared_ptr<PlayerProfileData>& p) { given = p; });
    ASSERT_TRUE(engine().RunUntil([&] { return profile.IsDone(); }));
    // Without this check the comparison below would also hold for two null pointers, when the
    // callback never ran and the task yielded nothing.
    ASSERT_NE(profile.Result(), nullptr);
    EXPECT_EQ(profile.Result(), given) << "the record handed to onSuccess is the one yielded";

    // A discount reply that is not JSON faults the service's task, and so the facade's.
    _server.Script("GET", "/shop/discounts/active/", Reply(200, "not json"));
    auto list = APIManager::GetActiveDiscountsList();
    ASSERT_TRUE(engine().RunUntil([&] { return list.IsDone(); }));
    EXPECT_TRUE(list.IsFaulted());
    // Asks for the exact type, whereas the table compares only the text of a fault. A facade that
    // wrapped the exception in another type would fail here.
    EXPECT_THROW(list.Result(), DiscountService::ReplyError);
}

}  // namespace
}  // namespace vxc::testing
