/*
 * Follows the sign-in record from the server's JSON through in-memory updates into storage and
 * back. Storage is split: the record's text goes to PlayerPrefs, while its tokens, the password
 * and the handed-over refresh token go to the credential store supplied by the fixture. Loading
 * joins the two halves, so the cases look at both stores directly as well as at the assembled
 * record. UpdateData raises an event that other code can use to save the record, whereas the
 * smaller setters and ClearData raise none.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/persistence/RefreshTokenData.h"
#include "core/records/PlayerOnboardData.h"
#include "core/state/DataEvents.h"
#include "core/state/PlayerData.h"
#include "engine/Event.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "platform/json/Mapper.h"
#include "tests/core/records/RecordRoundTrip.h"
#include "tests/core/state/StateFixture.h"

namespace vxc {
namespace {

using engine::PlayerPrefs;
using testing::RoundTrip;
namespace json = platform::json;

// A sign-in reply as the server writes it, every key in the record's order.
const std::string SIGN_IN_TEXT =
    R"({"is_email_verified":true,"access":"access-tok-1","refresh":"refresh-tok-1","can_apply_referrer":"true",)"
    R"("firebase_token":"firebase-tok-1","uid":"u-1","name":"ann","onboarded":true,"season_pass_active":false,)"
    R"("is_ultimate":null,"coins":120,"is_banned":"false","ban_custom_message":null,"banned_until":null,)"
    R"("timestamp":"2026-01-02T03:04:05Z","available_reward":null,"has_available_shop_item":true})";
// What a newly constructed record writes. Two members are plain booleans and start as false; the
// others can be absent and start as null. The load tests also use this text to mean "nothing was
// stored".
const std::string EMPTY_TEXT =
    R"({"is_email_verified":false,"access":null,"refresh":null,"can_apply_referrer":null,"firebase_token":null,)"
    R"("uid":null,"name":null,"onboarded":null,"season_pass_active":null,"is_ultimate":null,"coins":null,)"
    R"("is_banned":null,"ban_custom_message":null,"banned_until":null,"timestamp":null,"available_reward":null,)"
    R"("has_available_shop_item":false})";
// These must match the values used in the sample reply and in the storage test. A token changed in
// one place but not here would no longer be searched for.
const char* const SECRETS[] = {"access-tok-1", "refresh-tok-1", "firebase-tok-1", "s3cret-pass",
                               "handover-tok"};

// Hands out a new record on each call, so a test may change it freely. It is held by a shared_ptr
// because UpdateData passes the record itself to the event and refuses to run on one without a
// shared owner.
std::shared_ptr<PlayerOnboardData> SignedIn() {
    auto read = json::Read<PlayerOnboardData>(SIGN_IN_TEXT);
    EXPECT_TRUE(read.HasValue()) << read.Error();
    return std::make_shared<PlayerOnboardData>(read.HasValue() ? std::move(read).Value()
                                                               : PlayerOnboardData{});
}

class PlayerOnboardDataTest : public testing::StateFixture {
protected:
    // Reads the file as raw text instead of asking PlayerPrefs for a key, so a secret is found
    // wherever in the file it was written.
    std::string PreferenceFile() const {
        PlayerPrefs::Flush();  // saves are written in the background
        std::ifstream file(PlayerPrefs::FilePath());
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
};

TEST_F(PlayerOnboardDataTest, ServerTextsRoundTripWithNullsDefaultsAndOrderKept) {
    struct Row {
        const char* name;
        std::string text;
        std::string expected;
    };
    // Key names are case-sensitive: "Access" in the second row is unknown and leaves "access"
    // null. A null for a plain boolean is accepted and keeps false, while a number sent as text,
    // such as "120" for the coins, fails the read.
    const std::vector<Row> rows = {
        {"a full sign-in reply", SIGN_IN_TEXT, SIGN_IN_TEXT},
        {"nothing but unknown keys", R"({"unknown":1,"Access":"x"})", EMPTY_TEXT},
        {"coins 0 differs from coins null", R"({"coins":0,"onboarded":false})",
         R"({"is_email_verified":false,"access":null,"refresh":null,"can_apply_referrer":null,"firebase_token":null,)"
         R"("uid":null,"name":null,"onboarded":false,"season_pass_active":null,"is_ultimate":null,"coins":0,)"
         R"("is_banned":null,"ban_custom_message":null,"banned_until":null,"timestamp":null,"available_reward":null,)"
         R"("has_available_shop_item":false})"},
        {"a null bool keeps false", R"({"is_email_verified":null})", EMPTY_TEXT},
        {"JSON null is no record", "null", "<none>"},
        {"coins as text", R"({"coins":"120"})", "<failed> coins: expected number, got string"},
        {"onboarded as text", R"({"onboarded":"true"})", "<failed> onboarded: expected boolean, got string"},
        {"name as number", R"({"name":7})", "<failed> name: expected string, got number"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(RoundTrip<PlayerOnboardData>(row.text), row.expected);
    }
    EXPECT_EQ(testing::Fresh<PlayerOnboardData>(), EMPTY_TEXT);
}

TEST_F(PlayerOnboardDataTest, UpdateDataReplacesTheTokensOnlyWhenGivenAndRaisesTheEvent) {
    using Text = PlayerOnboardData::Text;
    struct Row {
        const char* name;
        Text access, refresh, firebase;
        Text expectAccess, expectRefresh, expectFirebase;
    };
    // An absent argument keeps the stored token and a present one replaces it, even when it is
    // empty. So {} leaves "access-tok-1" in place, "access-2" replaces it, and "" overwrites it
    // with an empty text. To keep a token, pass no value, not "".
    const Row rows[] = {
        {"no tokens", {}, {}, {}, "access-tok-1", "refresh-tok-1", "firebase-tok-1"},
        {"a new access token only", "access-2", {}, {}, "access-2", "refresh-tok-1", "firebase-tok-1"},
        {"all three", "access-2", "refresh-2", "firebase-2", "access-2", "refresh-2", "firebase-2"},
        {"empty texts are given tokens", "", "", "", "", "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // UpdateData changes the record in place, so each row needs its own; a shared one would
        // carry the tokens of the previous row into the next.
        auto record = SignedIn();
        std::vector<std::shared_ptr<PlayerOnboardData>> raised;
        // Declared after the vector and therefore destroyed before it, so the callback's reference
        // to the vector does not outlive its target.
        engine::Subscription watch(
            DataEvents::OnPlayerOnboardedDataChanged,
            [&](const std::shared_ptr<PlayerOnboardData>& data) { raised.push_back(data); });
        // As the e-mail verification popup calls it: the current values with isEmailVerified true,
        // except that this caller also drops the name and the ban texts.
        record->UpdateData(record->UID(), std::nullopt, record->Onboarded(), true, record->CanApplyReferrer(),
                           true, true, 99, std::nullopt, std::nullopt, std::nullopt, record->Timestamp(),
                           false, 5, row.access, row.refresh, row.firebase);
        ASSERT_EQ(raised.size(), 1u);
        // Compares pointers: listeners receive the very record that was updated, not a copy, and
        // later changes to it are visible to them.
        EXPECT_EQ(raised[0], record);
        EXPECT_EQ(record->AccessToken(), row.expectAccess);
        EXPECT_EQ(record->RefreshToken(), row.expectRefresh);
        EXPECT_EQ(record->FirebaseToken(), row.expectFirebase);
        // Only the tokens have the keep-when-absent rule. For the name and the ban texts a missing
        // argument erases the old value, so a caller must pass on the current value of whatever it
        // wants to retain.
        EXPECT_FALSE(record->Name().has_value()) << "other members take their argument, none included";
        EXPECT_FALSE(record->IsBanned().has_value());
        EXPECT_EQ(record->Coins(), 99);
        EXPECT_EQ(record->SeasonPassActive(), true);
        EXPECT_EQ(record->IsUltimate(), true);
        EXPECT_EQ(record->AvailableReward, 5);
        EXPECT_FALSE(record->HasAvailableShopItem());
        EXPECT_TRUE(record->IsEmailVerified());
    }
}

TEST_F(PlayerOnboardDataTest, UpdateDataOnARecordNoOneSharesChangesNothing) {
    // Dereferencing makes a copy on the stack. The copy has no shared owner, even though the
    // record it came from had one.
    PlayerOnboardData copy = *SignedIn();
    int raised = 0;
    engine::Subscription watch(DataEvents::OnPlayerOnboardedDataChanged,
                               [&](const std::shared_ptr<PlayerOnboardData>&) { ++raised; });
    // The refusal is an exception, and it comes before any member is assigned: the full text
    // compared below is still that of the original reply, and no event has been raised.
    EXPECT_THROW(
        copy.UpdateData("u-2", "bob", true, true, {}, {}, {}, 1, {}, {}, {}, {}, true, {}, "a", "r", "f"),
        std::logic_error);
    EXPECT_EQ(json::WriteText(copy), SIGN_IN_TEXT);
    EXPECT_EQ(raised, 0);
}

TEST_F(PlayerOnboardDataTest, ClearDataAndTheSmallUpdatesRaiseNothing) {
    auto record = SignedIn();
    int raised = 0;
    engine::Subscription watch(DataEvents::OnPlayerOnboardedDataChanged,
                               [&](const std::shared_ptr<PlayerOnboardData>&) { ++raised; });
    // These setters change a single member each and leave telling others to the caller; a listener
    // that saves on the event will not see them.
    record->UpdateCoins(7);
    record->UpdateOnboardStatus(false);
    record->UpdateUsername("annie");
    EXPECT_EQ(record->Coins(), 7);
    EXPECT_EQ(record->Onboarded(), false);
    EXPECT_EQ(record->Name(), "annie");
    record->ClearData();
    // A cleared record is not the same as a new one. The onboarded, season pass and ultimate flags
    // become false and the coins and reward 0, where a new record has null, so comparing with
    // EMPTY_TEXT would fail.
    EXPECT_EQ(
        json::WriteText(*record),
        R"({"is_email_verified":false,"access":null,"refresh":null,"can_apply_referrer":null,"firebase_token":null,)"
        R"("uid":null,"name":null,"onboarded":false,"season_pass_active":false,"is_ultimate":false,"coins":0,)"
        R"("is_banned":null,"ban_custom_message":null,"banned_until":null,"timestamp":null,"available_reward":0,)"
        R"("has_available_shop_item":false})");
    EXPECT_EQ(raised, 0);
    // The changes stay in memory, since none of these calls saves the record.
    EXPECT_FALSE(PlayerPrefs::HasKey("PlayerOnboardData"));
}

TEST_F(PlayerOnboardDataTest, AStoredSignInKeepsEverySecretOutOfThePreferenceFile) {
    engine::LogCapture log;
    PlayerData player;
    // Saving hangs on the event, not on the setter: SetPlayerOnboardData raises it, and this
    // listener writes the record. The subscription must exist before the record is set, or nothing
    // would be stored.
    engine::Subscription store(DataEvents::OnPlayerOnboardedDataChanged,
                               [](const std::shared_ptr<PlayerOnboardData>& data) {
                                   PlayerOnboardData::SavePlayerOnboardData(*data);
                               });
    player.SetPlayerOnboardData(SignedIn());
    PlayerOnboardData::SaveEmailData(PlayerEmail{"ann@example.com"});
    PlayerOnboardData::SavePasswordData(PlayerPassword{"s3cret-pass"});
    RefreshTokenData::SaveRefreshTokenData(RefreshTokenData{"handover-tok"});

    const std::string file = PreferenceFile();
    // Guards the search below: in an empty or unwritten file the secrets would be missing as well,
    // and the test would pass without proving anything.
    EXPECT_NE(file.find("u-1"), std::string::npos) << "the record itself is stored";
    EXPECT_NE(file.find("ann@example.com"), std::string::npos);
    for (const char* secret : SECRETS) {
        EXPECT_EQ(file.find(secret), std::string::npos) << secret << " in " << file;
        EXPECT_FALSE(log.Contains(secret));
    }
    // Entries in the credential store are named after the record and the member, joined by a dot,
    // apart from the password, which has a plain key. Renaming one would orphan the values already
    // kept under the old name.
    EXPECT_EQ(credentials().Get("PlayerOnboardData.AccessToken"), "access-tok-1");
    EXPECT_EQ(credentials().Get("PlayerOnboardData.RefreshToken"), "refresh-tok-1");
    EXPECT_EQ(credentials().Get("PlayerOnboardData.FirebaseToken"), "firebase-tok-1");
    EXPECT_EQ(credentials().Get("Password"), "s3cret-pass");
    EXPECT_EQ(credentials().Get("RefreshTokenData.RefreshToken"), "handover-tok");

    // The next start assembles the same records.
    PlayerPrefs::Reload();
    // The tokens are absent from the preference file, so getting the complete reply back shows
    // that loading fills them in from the credential store.
    EXPECT_EQ(json::WriteText(PlayerOnboardData::LoadPlayerOnboardData()), SIGN_IN_TEXT);
    EXPECT_EQ(PlayerOnboardData::LoadPasswordData().Password, "s3cret-pass");
    EXPECT_EQ(RefreshTokenData::LoadRefreshTokenData().RefreshToken, "handover-tok");
    EXPECT_EQ(PlayerOnboardData::LoadEmailData().Email, "ann@example.com");
}

TEST_F(PlayerOnboardDataTest, StoringARecordWithoutTokensDropsTheKeptOnes) {
    PlayerOnboardData::SavePlayerOnboardData(*SignedIn());
    // The menu sets a new empty record when the user details cannot be fetched.
    PlayerOnboardData::SavePlayerOnboardData(PlayerOnboardData{});
    PlayerPrefs::Reload();
    const auto loaded = PlayerOnboardData::LoadPlayerOnboardData();
    // Loading merges kept tokens into the record, so a save that merely skipped missing tokens
    // would bring the previous sign-in's tokens back here. Saving has to remove them.
    EXPECT_EQ(json::WriteText(loaded), EMPTY_TEXT);
    EXPECT_FALSE(credentials().Get("PlayerOnboardData.AccessToken").has_value());
    EXPECT_FALSE(credentials().Get("PlayerOnboardData.RefreshToken").has_value());
}

TEST_F(PlayerOnboardDataTest, DeletingAndUnreadableRecordsLeaveNoTokensBehind) {
    PlayerOnboardData::SavePlayerOnboardData(*SignedIn());
    PlayerOnboardData::DeletePlayerOnboardData();
    // Deletion has to cover both stores: the text under the preference key and the tokens kept
    // apart from it.
    EXPECT_FALSE(PlayerPrefs::HasKey("PlayerOnboardData"));
    EXPECT_FALSE(credentials().Get("PlayerOnboardData.FirebaseToken").has_value());
    EXPECT_EQ(json::WriteText(PlayerOnboardData::LoadPlayerOnboardData()), EMPTY_TEXT);

    // A corrupt stored record is absent, even with tokens still kept.
    PlayerOnboardData::SavePlayerOnboardData(*SignedIn());
    // Overwrites just the preference text with a truncated object; the tokens from the save above
    // remain in the credential store.
    PlayerPrefs::SetString("PlayerOnboardData", R"({"uid":)");
    engine::LogCapture log;
    // The unreadable text decides the outcome: the result is a completely empty record, not one
    // with tokens but no user, and the warning names the key.
    EXPECT_EQ(json::WriteText(PlayerOnboardData::LoadPlayerOnboardData()), EMPTY_TEXT);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"PlayerOnboardData\""));
}

TEST_F(PlayerOnboardDataTest, ThePasswordLivesOnlyInTheCredentialStore) {
    EXPECT_FALSE(PlayerOnboardData::LoadPasswordData().Password.has_value());
    PlayerOnboardData::SavePasswordData(PlayerPassword{"s3cret-pass"});
    // Unlike the sign-in record, the password leaves no entry at all in PlayerPrefs, not even one
    // with the value blanked out.
    EXPECT_FALSE(PlayerPrefs::HasKey("Password"));
    EXPECT_EQ(PlayerOnboardData::LoadPasswordData().Password, "s3cret-pass");
    PlayerOnboardData::DeletePasswordData();
    EXPECT_FALSE(PlayerOnboardData::LoadPasswordData().Password.has_value());
}

TEST_F(PlayerOnboardDataTest, TheHandedOverRefreshTokenIsStoredEvenEmptyAndDeletedWhole) {
    EXPECT_EQ(RoundTrip<RefreshTokenData>(R"({"RefreshToken":"abc"})"), R"({"RefreshToken":"abc"})");
    // With nothing stored the token is an empty text, whereas the password above has no value.
    // Callers should test for empty here.
    EXPECT_EQ(RefreshTokenData::LoadRefreshTokenData().RefreshToken, "");

    // An empty token still creates the preference entry, so the presence of the key says that a
    // save took place, not that there is a token.
    RefreshTokenData::SaveRefreshTokenData(RefreshTokenData{""});
    EXPECT_TRUE(PlayerPrefs::HasKey("RefreshTokenData"));
    EXPECT_EQ(PlayerPrefs::GetString("RefreshTokenData"), R"({"RefreshToken":""})");

    RefreshTokenData::SaveRefreshTokenData(RefreshTokenData{"handover-tok"});
    // The preference text is the same for an empty and a real token: it stays {"RefreshToken":""}
    // while "handover-tok" goes to the credential store. The token must be read through
    // LoadRefreshTokenData, which puts it back.
    EXPECT_EQ(PlayerPrefs::GetString("RefreshTokenData"), R"({"RefreshToken":""})");
    EXPECT_EQ(RefreshTokenData::LoadRefreshTokenData().RefreshToken, "handover-tok");

    // Both halves must go. A token left in the credential store would outlast the entry it belongs
    // to.
    RefreshTokenData::DeleteRefreshTokenData();
    EXPECT_FALSE(PlayerPrefs::HasKey("RefreshTokenData"));
    EXPECT_FALSE(credentials().Get("RefreshTokenData.RefreshToken").has_value());
    EXPECT_EQ(RefreshTokenData::LoadRefreshTokenData().RefreshToken, "");
}

}  // namespace
}  // namespace vxc
