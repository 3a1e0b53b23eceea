// Every facade operation called while signed in, against the devserver: the client's own readers
// must accept each reply (a record, a text, a flag), and the operations the devserver cannot
// grant (social and wallet sign-offs) must reach the caller as failures with the server's words.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/devserver/ClientSessionFixture.h"

namespace vxc::testing {
namespace {

using OnError = APIManager::OnError;
using Action = GlobalConstants::CombatActionType;

// Awaits a facade task that yields a record and keeps only whether the pointer was non-null.
// Together with the three helpers below it turns differently typed tasks into one Task<bool>,
// which is what lets a single table hold every operation.
template <class T>
engine::Task<bool> NonNull(engine::Task<std::shared_ptr<T>> task) {
    co_return (co_await task) != nullptr;
}
// An empty string counts as a failure just like a missing one, so a reply whose text field was
// present but blank does not pass.
engine::Task<bool> HasText(engine::Task<std::optional<std::string>> task) {
    auto text = co_await task;
    co_return text.has_value() && !text->empty();
}
// Passes the flag through unchanged: for these operations an answer of false fails the row, even
// when no error was reported.
engine::Task<bool> IsTrue(engine::Task<bool> task) { co_return co_await task; }
// For operations that return nothing there is no reply to inspect. The result is true as soon as
// the task ends without throwing, so a row using this helper is really judged by whether its error
// callback was called.
engine::Task<bool> Ends(engine::Task<void> task) {
    co_await task;
    co_return true;
}

// One step of the table, in one of two forms: a call with its operation name, or a wait with only
// waitFor set. The loop tests waitFor first and never touches call in a wait, which is why call
// may stay null there.
struct Row {
    std::string operation = {};
    // Its reply's shape was read; empty for a wait.
    std::function<engine::Task<bool>(OnError)> call = nullptr;
    // The server refuses it on purpose.
    bool refused = false;
    // A wait for the match to reach a state, instead of a call.
    std::string waitFor = {};
};

// Adds two ways of looking at a match from outside the facade: its state through the control
// route, used to pace the table, and its full document, used to find a value the player has to
// send back.
class FacadeTableTest : public ClientSessionTest {
protected:
    // The match's state as the server holds it.
    std::string ServerState(const std::string& match) {
        // Makes a fresh request on each call, so it can serve as a polling condition. A match id
        // the server does not list gives an empty string, which equals none of the awaited states,
        // so the wait simply goes on.
        return control.Call("GET", "/control/state").body["matches"].value(match, "");
    }
    // The match document, read as the player through the database routes.
    Json Document(const std::string& match) {
        // Dereferenced without a check, so a player must be signed in before Document is called.
        const auto& account = *Storage().PlayerData->GetPlayerOnboardData();
        // Reading takes two steps: the account's Firebase token is exchanged for a session, and
        // that session goes with the GET below. Nothing is cached, so each call signs in anew and
        // returns the document as it stands at that moment.
        Json session =
            control.Call("POST", "/docdb/signin", {{"token", account.FirebaseToken().value_or("")}}).body;
        return control.Send("GET", "/docdb/documents/matches/" + match, "", session.value("session", ""))
            .body["data"];
    }
};

// Runs as one long scenario rather than as independent cases. The setup creates two players and
// collects ids, the table calls the operations in order, and the end checks what they left behind.
// Rows feed later rows through the local strings, so moving or removing one can break others far
// below it.
TEST_F(FacadeTableTest, EveryOperationSignedInGetsAReplyTheClientReads) {
    // Fixes the side before any match is made. The awaited states such as Challenger_Choose_Attack
    // and the boons_challenger key used further down hold only if this player is the challenger.
    control.Call("POST", "/control/player-side", {{"player_side", "challenger"}});
    const std::string email = "dee@example.com";
    SignUpAndIn(email);
    Onboard("dee");
    // A second player, whose referral code the first one applies.
    Caller bob(server.FirstLine());
    devserver::testing::SignUp(bob, "bob@example.com", "bob");
    // The reply to storing a wallet address carries the referral code. If the field were absent
    // this would be an empty string, and the PostReferrerCode row would be the one to fail.
    const std::string bobCode = bob.Call("PATCH", "/user/referrer-code/", {{"payput_wallet_addr", "0xb0b"}})
                                    .body.value("referrer_code", "");
    // Copied now, before the rows sign in again, so both refresh-token rows use the token from the
    // first sign-in, even after the password has been reset.
    const std::string refresh = *Storage().PlayerData->GetPlayerOnboardData()->RefreshToken();
    // The alien that onboarding gave the player. It picks, fights and learns the skill, and its id
    // is also how the FetchAliens row tells the hatched alien apart.
    const std::string alien = Storage().PlayerData->GetAlienData()->Aliens.front().AlienUID;
    AwaitDone(APIManager::FetchEggs());
    // Needs the FetchEggs call just above to have filled the storage, and at least one available
    // egg. This same egg is priced, incubated, boosted and claimed in the table.
    const std::string egg = Storage().PlayerData->GetEggData()->EggsAvailable->front().UID;
    // Looks up the code when called, not when defined. The rows that use it call it inside their
    // own lambdas, so each reads the mailbox after the request row before it has had its mail
    // sent.
    const auto mail = [&] {
        return control.Call("GET", "/control/mailbox?email=" + email).body.value("code", "");
    };
    // Not const, because the ResetPasswordSubmit row replaces it; every later sign-in reads the
    // new value.
    std::string password = PASSWORD;
    // These five start empty and are filled by success callbacks as the table runs. If the row
    // that fills one does not deliver, the rows depending on it send an empty id.
    std::string tx;
    std::string investment;
    std::string match;
    std::string shopReward;
    std::string hatched;
    // Value-initialised, so it is the clock's epoch. Both refresh-token rows pass it as their time
    // argument.
    const std::chrono::system_clock::time_point never{};
    const std::string wallet = "0xdee";

    // Building the table calls nothing; each lambda runs only when the loop reaches its row. Those
    // with [&] refer to the locals above, so a value stored by one row is seen by the next, and
    // those locals must outlive the loop.
    std::vector<Row> rows = {
        {"SetUsername", [](OnError e) { return NonNull(APIManager::SetUsername("dee-two", nullptr, e)); }},
        {"SetRegion", [](OnError e) { return NonNull(APIManager::SetRegion("ASIA", nullptr, e)); }},
        {"GetOnboardingAliens",
         [](OnError e) { return NonNull(APIManager::GetOnboardingAliens(nullptr, e)); }},
        {"SetFirstAlien (chosen already)",
         [](OnError e) { return HasText(APIManager::SetFirstAlien("hoveye", nullptr, e)); }, true},
        {"GetOnboardingInfo", [](OnError e) { return NonNull(APIManager::GetOnboardingInfo(nullptr, e)); }},
        {"PatchOnboardingInfo", [](OnError e) { return Ends(APIManager::PatchOnboardingInfo(nullptr, e)); }},

        {"ResetPasswordRequest",
         [&](OnError e) { return Ends(APIManager::ResetPasswordRequest(email, nullptr, e)); }},
        {"ResetPasswordSubmit",
         [&](OnError e) {
             // Changed before the request goes out, so the password sent and the one used by the
             // later LoginUser row and the final sign-in are the same.
             password = "a-new-password";
             return Ends(APIManager::ResetPasswordSubmit(mail(), password, nullptr, e));
         }},
        {"GetUserDetails", [](OnError e) { return NonNull(APIManager::GetUserDetails(nullptr, e)); }},
        {"RegisterUserRequest",
         [](OnError e) { return HasText(APIManager::RegisterUserRequest("eve@example.com", nullptr, e)); }},
        {"RegisterUser (wrong code)",
         [](OnError e) {
             // The row above has just requested a code for this address, and this one answers with
             // a made-up code. No later row signs in as eve, so the refusal leaves nothing
             // missing.
             return NonNull(APIManager::RegisterUser("999999", "eve@example.com", "pw-pw-pw-pw", nullptr, e));
         },
         true},
        {"UserEmailVerificationRequest",
         [&](OnError e) {
             // Sends the password set by the reset row, and must come before
             // UserEmailVerification, which reads its code from the mailbox.
             return HasText(APIManager::UserEmailVerificationRequest(email, password, nullptr, e));
         }},
        {"UserEmailVerification",
         [&](OnError e) { return HasText(APIManager::UserEmailVerification(mail(), nullptr, e)); }},
        {"LoginWithRefreshToken",
         [&](OnError e) { return NonNull(APIManager::LoginWithRefreshToken(refresh, never, nullptr, e)); }},
        {"GetDetailsWithRefreshToken",
         [&](OnError e) {
             return NonNull(APIManager::GetDetailsWithRefreshToken(refresh, never, nullptr, e));
         }},
        {"InitTwitterLogin", [](OnError e) { return NonNull(APIManager::InitTwitterLogin(nullptr, e)); }},
        {"LoginUser", [&](OnError e) { return NonNull(APIManager::LoginUser(email, password, nullptr, e)); }},
        {"LoginUserWithTwitter",
         [](OnError e) { return NonNull(APIManager::LoginUserWithTwitter("t", "v", nullptr, e)); }, true},
        {"LoginUserWithTelegram",
         [](OnError e) { return NonNull(APIManager::LoginUserWithTelegram("id=1&hash=2", nullptr, e)); },
         true},
        {"GetEverythingAfterLogin",
         [](OnError e) { return IsTrue(APIManager::GetEverythingAfterLogin(nullptr, e)); }},

        {"GetAlienRevivePrice",
         [&](OnError e) { return NonNull(APIManager::GetAlienRevivePrice(alien, nullptr, e)); }},
        {"GetEggChancePrice",
         [&](OnError e) { return NonNull(APIManager::GetEggChancePrice(egg, nullptr, e)); }},
        {"GetEggTimePrice", [&](OnError e) { return NonNull(APIManager::GetEggTimePrice(egg, nullptr, e)); }},
        {"GetIncubatorSlotPrice",
         [](OnError e) { return NonNull(APIManager::GetIncubatorSlotPrice(nullptr, e)); }},
        {"GetSeasonPassPrice", [](OnError e) { return NonNull(APIManager::GetSeasonPassPrice(nullptr, e)); }},
        {"GetLuckyWheelPrice", [](OnError e) { return NonNull(APIManager::GetLuckyWheelPrice(nullptr, e)); }},
        {"ClaimUserReward (none waiting)",
         [&](OnError e) { return Ends(APIManager::ClaimUserReward(wallet, "sig", nullptr, e)); }, true},
        {"DeclineUserReward", [](OnError e) { return Ends(APIManager::DeclineUserReward(nullptr, e)); }},
        {"PatchStoreUserWallet",
         [&](OnError e) { return NonNull(APIManager::PatchStoreUserWallet(wallet, nullptr, e)); }},
        {"PostInitTransactionRequest",
         [&](OnError e) {
             // The callback keeps the transaction's uid, which the next two rows need to attach a
             // hash and to read it back.
             return NonNull(APIManager::PostInitTransactionRequest(
                 "season_pass", 1, "", "", "",
                 [&](const std::shared_ptr<InitTransactionResponse>& r) { tx = r->Uid.value_or(""); }, e));
         }},
        {"PatchStoreTransactionHash",
         [&](OnError e) { return NonNull(APIManager::PatchStoreTransactionHash(tx, "0xhash", nullptr, e)); }},
        {"GetTransactionHash",
         [&](OnError e) { return NonNull(APIManager::GetTransactionHash(tx, nullptr, e)); }},
        {"PurchaseOnGooglePlay",
         [](OnError e) {
             // The product id appears twice, in the token and as its own argument, and the two
             // must agree. Both store purchases stand ahead of the rows that spend coins.
             return Ends(
                 APIManager::PurchaseOnGooglePlay(StoreToken("currency_pack_260", "o-1"), "currency_pack_260", nullptr, e));
         }},
        {"PurchaseOnAppStore",
         [](OnError e) {
             return Ends(APIManager::PurchaseOnAppStore(StoreToken("currency_pack_1110", "o-2"), "currency_pack_1110", "t-2",
                                                        nullptr, e));
         }},
        {"PurchaseShopItemWithCoins",
         [](OnError e) {
             return Ends(
                 APIManager::PurchaseShopItemWithCoins("shop-common-box", "shop_item", 1, nullptr, e));
         }},
        {"PurchaseSeasonPassWithCoins",
         [](OnError e) { return Ends(APIManager::PurchaseSeasonPassWithCoins("season_pass", nullptr, e)); }},
        {"PurchaseIncubatorSlotWithCoins",
         [](OnError e) {
             return Ends(APIManager::PurchaseIncubatorSlotWithCoins("incubator_slot", nullptr, e));
         }},
        {"PurchaseReviveAlienPaymentWithCoins (healthy alien)",
         [&](OnError e) {
             // The match rows come later, so this alien has not fought yet and there is nothing to
             // revive. Moved below the match, the row might no longer be refused.
             return Ends(
                 APIManager::PurchaseReviveAlienPaymentWithCoins("alien_revive", alien, 1, nullptr, e));
         },
         true},
        {"StartIncubating", [&](OnError e) { return NonNull(APIManager::StartIncubating(egg, nullptr, e)); }},
        {"PurchaseBoostEggChanceTimeWithCoins",
         [&](OnError e) {
             // The egg rows follow the egg's life: StartIncubating, the two boosts, then
             // ClaimHatchedEgg. A boost applies to an egg that is already incubating, so this
             // order has to stay.
             return Ends(APIManager::PurchaseBoostEggChanceTimeWithCoins("egg_boost_chance_common", egg, 2,
                                                                         nullptr, e));
         }},
        {"PurchaseBoostEggHatchTimeWithCoins",
         [&](OnError e) {
             return Ends(
                 // Every minute of the hour left, so that the claim below finds it hatched.
                 APIManager::PurchaseBoostEggHatchTimeWithCoins("egg_boost_time", egg, 60, nullptr, e));
         }},
        {"ClaimHatchedEgg", [&](OnError e) { return NonNull(APIManager::ClaimHatchedEgg(egg, nullptr, e)); }},
        {"CreateShopItemInvestment",
         [&](OnError e) {
             return NonNull(APIManager::CreateShopItemInvestment(
                 wallet, "shop_item", 1, "shop-common-box",
                 [&](const std::shared_ptr<CreateShopItemInvestmentResponse>& r) {
                     // Kept for the confirm row below, which sends this uid along with a message
                     // and signature that no real wallet produced.
                     investment = r->Uid.value_or("");
                 },
                 e));
         }},
        {"ConfirmShopItemInvestment (no wallet here)",
         [&](OnError e) {
             return NonNull(APIManager::ConfirmShopItemInvestment("m", "sig", investment, nullptr, e));
         },
         true},

        {"PatchReferralCode",
         [&](OnError e) { return NonNull(APIManager::PatchReferralCode(wallet, nullptr, e)); }},
        {"PostReferrerCode",
         [&](OnError e) { return HasText(APIManager::PostReferrerCode(bobCode, nullptr, e)); }},

        {"GetOngoingMatch (none)",
         [](OnError e) { return Ends(DropResult(APIManager::GetOngoingMatch(nullptr, e))); }},
        {"GetMatchStatus", [](OnError e) { return Ends(APIManager::GetMatchStatus(nullptr, e)); }},
        {"StartLookingForMatch",
         [&](OnError e) {
             // The callback receives no argument, so the match id is taken from the waitlist data
             // in storage. With no id there, match stays empty, and the first wait below fails
             // instead of reaching Challenger_Choose.
             return IsTrue(APIManager::StartLookingForMatch(
                 false, [&] { match = Storage().FirestoreData->GetWaitlistData()->Match.value_or(""); }, e));
         }},
        {"GetBetDetail", [&](OnError e) { return Ends(APIManager::GetBetDetail(match, nullptr, e)); }},
        {"SendBetDeclineRequest",
         [&](OnError e) { return Ends(APIManager::SendBetDeclineRequest(match, nullptr, e)); }},
        {"SendBetAcceptRequest (answered already)",
         [&](OnError e) { return Ends(APIManager::SendBetAcceptRequest(match, nullptr, e)); }, true},
        {"SendMatchAcceptedRequest",
         [&](OnError e) { return Ends(APIManager::SendMatchAcceptedRequest(match, nullptr, e)); }},
        {"", nullptr, false, "Challenger_Choose"},
        {"PickAlien", [&](OnError e) { return HasText(APIManager::PickAlien(alien, match, nullptr, e)); }},
        {"", nullptr, false, "Ready"},
        {"PostMatchesFwdRequest",
         [&](OnError e) { return Ends(APIManager::PostMatchesFwdRequest(match, "ready", nullptr, e)); }},
        {"", nullptr, false, "Challenger_Choose_Attack"},
        {"PostCombatActionRequest",
         [&](OnError e) {
             // The wait rows around the combat calls are needed because the match moves on by
             // itself between them; a move sent before its phase has begun would come too early.
             return Ends(APIManager::PostCombatActionRequest(match, Action::FIRST, nullptr, e));
         }},
        {"", nullptr, false, "Challenger_Attack"},
        {"PostMatchesFwdRequest (challenger_attack)",
         [&](OnError e) {
             // The phase reported here is the lower-case form of the state just awaited:
             // Challenger_Attack becomes challenger_attack, as Ready became ready earlier.
             return Ends(APIManager::PostMatchesFwdRequest(match, "challenger_attack", nullptr, e));
         }},
        {"", nullptr, false, "Opponent_Attack"},
        {"PostMatchesFwdRequest (opponent_attack)",
         [&](OnError e) {
             return Ends(APIManager::PostMatchesFwdRequest(match, "opponent_attack", nullptr, e));
         }},
        {"", nullptr, false, "Choose_Boon"},
        {"PostSelectBoonRequest",
         [&](OnError e) {
             // The boon's uid cannot be known beforehand, so it is read from the live document
             // when the row runs. The Choose_Boon wait before it makes sure the offered boons are
             // there to read.
             return Ends(APIManager::PostSelectBoonRequest(
                 match, Document(match)["boons_challenger"][0].value("uid", ""), nullptr, e));
         }},
        {"Surrender", [&](OnError e) { return Ends(APIManager::Surrender(match, nullptr, e)); }},
        {"GetMatchResult", [&](OnError e) { return NonNull(APIManager::GetMatchResult(match, nullptr, e)); }},
        {"GetUserDetail", [](OnError e) { return Ends(APIManager::GetUserDetail(nullptr, e)); }},
        {"StopLookingForMatch",
         [](OnError e) { return Ends(DropResult(APIManager::StopLookingForMatch(nullptr, e))); }},

        {"GetAlienData", [&](OnError e) { return NonNull(APIManager::GetAlienData(alien, nullptr, e)); }},
        {"FetchAliens",
         [&](OnError e) {
             return Ends(APIManager::FetchAliens(
                 [&](const std::shared_ptr<AlienData>& data) {
                     for (const auto& a : data->Aliens) {
                         // Picks out the alien that came from the claimed egg. With the starting
                         // alien A and the hatched B in the list, A is skipped and hatched becomes
                         // B. This has to run after ClaimHatchedEgg and before TransmuteAliens.
                         if (a.AlienUID != alien) hatched = a.AlienUID;
                     }
                 },
                 e));
         }},
        {"FetchEggs", [](OnError e) { return Ends(APIManager::FetchEggs(nullptr, e)); }},

        {"GetProfile", [](OnError e) { return NonNull(APIManager::GetProfile(nullptr, e)); }},
        {"GetDailyTasks", [](OnError e) { return NonNull(APIManager::GetDailyTasks(nullptr, e)); }},
        {"GetTimerVariables", [](OnError e) { return NonNull(APIManager::GetTimerVariables(nullptr, e)); }},
        {"GetMaintenanceInfo", [](OnError e) { return NonNull(APIManager::GetMaintenanceInfo(nullptr, e)); }},
        {"GetLeaderboard",
         [](OnError e) { return NonNull(APIManager::GetLeaderboard(0, 100, "", nullptr, e)); }},
        {"GetBattleArenaData", [](OnError e) { return Ends(APIManager::GetBattleArenaData(nullptr, e)); }},
        {"GetBattleArenaLeaderboard",
         [](OnError e) { return Ends(APIManager::GetBattleArenaLeaderboard(0, 0, "", nullptr, e)); }},
        {"GetBattleArenaReward",
         [](OnError e) { return Ends(APIManager::GetBattleArenaReward(nullptr, e)); }},
        {"AckBattleArenaReward (no such reward: refused)",
         [](OnError e) { return Ends(APIManager::AckBattleArenaReward("rw-1", nullptr, e)); }, true},

        {"GetShop", [](OnError e) { return Ends(APIManager::GetShop(nullptr, e)); }},
        {"GetShopCoinPacks", [](OnError e) { return Ends(APIManager::GetShopCoinPacks(nullptr, e)); }},
        {"GetShopUserItems",
         [&](OnError e) {
             return Ends(APIManager::GetShopUserItems(
                 [&](const std::shared_ptr<ShopRewards>& r) {
                     // Takes the first reward for the AckShopUserItems row. The check protects
                     // front() from an empty list, in which case shopReward stays empty.
                     if (!r->Results.empty()) shopReward = r->Results.front().Uid;
                 },
                 e));
         }},
        {"AckShopUserItems",
         [&](OnError e) { return Ends(APIManager::AckShopUserItems(shopReward, nullptr, e)); }},

        {"CheckFreeSpin", [](OnError e) { return NonNull(APIManager::CheckFreeSpin(nullptr, e)); }},
        {"CheckMobileFreeSpin",
         [](OnError e) { return NonNull(APIManager::CheckMobileFreeSpin(nullptr, e)); }},
        {"FreeSpin", [](OnError e) { return NonNull(APIManager::FreeSpin(nullptr, e)); }},
        {"PurchaseLuckyWheelSpinWithCoins",
         [](OnError e) {
             // Pays for the spin that MobileSpinWheel makes two rows down, so it has to stay ahead
             // of it.
             return Ends(APIManager::PurchaseLuckyWheelSpinWithCoins("lucky_wheel", nullptr, e));
         }},
        {"SpinWheel (an egg the player does not own)",
         [](OnError e) { return NonNull(APIManager::SpinWheel("egg-none", nullptr, e)); }, true},
        {"MobileSpinWheel (paid with coins)",
         [](OnError e) { return NonNull(APIManager::MobileSpinWheel(nullptr, e)); }},
        {"CheckWheelAvailablePoints",
         [&](OnError e) { return NonNull(APIManager::CheckWheelAvailablePoints(wallet, nullptr, e)); }},
        {"CreateInvestment (wheel)",
         [&](OnError e) { return NonNull(APIManager::CreateInvestment(wallet, nullptr, e)); }},
        {"ConfirmInvestment (no wallet here)",
         [&](OnError e) { return NonNull(APIManager::ConfirmInvestment(wallet, "m", "sig", nullptr, e)); },
         true},

        {"EstimateDiscountMobile",
         [](OnError e) {
             return NonNull(APIManager::EstimateDiscountMobile("shop-rare-box", 100, nullptr, e));
         }},
        {"CreateDiscountMobile",
         [](OnError e) {
             // The DiscountExists row further down must answer true for this same item, so the
             // rows that create a discount have to come before it.
             return NonNull(APIManager::CreateDiscountMobile("shop-rare-box", 100, nullptr, e));
         }},
        {"DiscountCheckAvailablePoints",
         [&](OnError e) { return NonNull(APIManager::DiscountCheckAvailablePoints(wallet, nullptr, e)); }},
        {"EstimateDiscount",
         [](OnError e) { return NonNull(APIManager::EstimateDiscount("shop-rare-box", 1.0, nullptr, e)); }},
        {"CreateInvestment (discount)",
         [&](OnError e) {
             // This overload also takes an amount and an item, unlike the wheel row's call with
             // the wallet alone. The confirm row below repeats the same amount and item.
             return NonNull(APIManager::CreateInvestment(wallet, 1.0, "shop-rare-box", nullptr, e));
         }},
        {"DiscountConfirmInvestment (no wallet here)",
         [&](OnError e) {
             return NonNull(
                 APIManager::DiscountConfirmInvestment(wallet, "m", "sig", 1.0, "shop-rare-box", nullptr, e));
         },
         true},
        {"DiscountExists",
         [](OnError e) { return IsTrue(APIManager::DiscountExists("shop-rare-box", nullptr, e)); }},
        {"GetActiveDiscountsList",
         [](OnError e) { return NonNull(APIManager::GetActiveDiscountsList(nullptr, e)); }},

        {"GetSkillTree", [&](OnError e) { return NonNull(APIManager::GetSkillTree(alien, nullptr, e)); }},
        {"BuySkill", [&](OnError e) { return Ends(APIManager::BuySkill(alien, "sk-off-1", nullptr, e)); }},
        {"TransmuteAliens",
         [&](OnError e) {
             // The first alien is kept and the hatched one is used up. DeleteAlien then expects a
             // refusal for the hatched id, and the checks at the end count on one alien being
             // left.
             return Ends(APIManager::TransmuteAliens(alien, std::vector<std::string>{hatched}, nullptr, e));
         }},
        {"DeleteAlien (after the transmutation: gone, so refused)",
         [&](OnError e) { return Ends(APIManager::DeleteAlien(hatched, nullptr, e)); }, true},
        {"GetPlayerWinrate", [](OnError e) { return NonNull(APIManager::GetPlayerWinrate(nullptr, e)); }},
    };

    // Strictly one row at a time: each task must be done before the next row starts, since later
    // rows rely on what earlier ones stored or changed on the server.
    for (Row& row : rows) {
        if (!row.waitFor.empty()) {
            // Polls the server's own state while the engine runs. A state that is not reached ends
            // the whole test, because the match rows after it could not succeed; the message shows
            // where the match stood instead.
            ASSERT_TRUE(engine().RunUntil([&] { return ServerState(match) == row.waitFor; }, 1'000'000,
                                          std::chrono::milliseconds(2), std::chrono::seconds(10)))
                << "waiting for " << row.waitFor << ", at " << ServerState(match);
            continue;
        }
        // Adds the operation's name to any failure reported in this pass, since all the rows share
        // the same few assertions.
        SCOPED_TRACE(row.operation);
        // New for each row, so an error cannot leak into the next one. It is declared before the
        // task, and so destroyed after it, because the error callback writes to it by reference.
        std::vector<std::string> errors;
        auto task = row.call([&](const std::string& e) { errors.push_back(e); });
        ASSERT_TRUE(engine().RunUntil([&] { return task.IsDone(); }, 1'000'000, std::chrono::milliseconds(1),
                                      std::chrono::seconds(20)));
        // Applies to refused rows too: a refusal has to arrive through the error callback, not as
        // an exception. It is checked before Result() is read below.
        ASSERT_FALSE(task.IsFaulted()) << "no operation faults on a devserver reply";
        if (row.refused) {
            // The task's result is not looked at here, because a row built on Ends gives true even
            // when the server refused the call.
            EXPECT_FALSE(errors.empty()) << "refused on purpose, reported to the caller";
        } else {
            EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
            // Both checks are needed: the one above catches reported errors, this one a reply that
            // raised no error but came back null, blank or false.
            EXPECT_TRUE(task.Result()) << "the client read the reply";
        }
    }
    // What the calls changed shows in later replies.
    AwaitDone(APIManager::FetchAliens());
    const auto& aliens = Storage().PlayerData->GetAlienData()->Aliens;
    // There were two aliens, the starting one and the hatched one, and the transmutation used up
    // one, so 2 - 1 leaves 1.
    EXPECT_EQ(aliens.size(), 1u) << "the transmuted alien is gone";
    // The alien starts with 3 points; BuySkill takes it to 2 and TransmuteAliens back to 3. The
    // sum is written out so that each term stands for one row.
    EXPECT_EQ(aliens.front().SkillPoints, 3 - 1 + 1) << "a skill bought, a point from the transmutation";
    // Signs in with the password from the reset row, so this also shows that the new password
    // still holds at the end, and it returns an account read after all the purchases.
    auto account = Await(APIManager::LoginUser(email, password));
    // Stops the test here on a failed sign-in, because the next line dereferences the pointer.
    ASSERT_NE(account, nullptr);
    // Shows the effect of the PurchaseSeasonPassWithCoins row, whose own check could only tell
    // that no error was reported.
    EXPECT_EQ(account->SeasonPassActive(), true) << "the season pass sets its flag";
}

}  // namespace
}  // namespace vxc::testing
