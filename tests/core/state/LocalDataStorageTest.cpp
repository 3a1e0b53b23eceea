/*
 * Exercises the client's local data store through its whole life: construction, loading from the
 * preference store, blanking a match and signing out. The first access through Instance() runs
 * Init, so a test must seed the device before it touches the store. Non-secret values live in
 * PlayerPrefs and the password in the separate credential store; Reload() reads the preferences
 * from their file again, which shows what was really saved. Loops that need a new start call
 * DestroyInstance() so that the next access runs Init again.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/common/ServerCallHooks.h"
#include "core/state/DataEvents.h"
#include "core/state/LocalDataStorage.h"
#include "engine/Application.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "tests/core/state/StateFixture.h"

namespace vxc {
namespace {

using engine::PlayerPrefs;

constexpr const char* ACCOUNT_TEXT = R"({"uid":"player-1"})";
constexpr const char* EMAIL_TEXT = R"({"Email":"ann@example.com"})";
// Both values are the opposite of a fresh installation's, where music is on and the notice flag is
// false, so a test can tell loaded settings from defaults.
constexpr const char* SETTINGS_TEXT = R"({"IsMusicOn":false,"DiscountPopupNoticeTurnedOff":true})";
constexpr const char* PASSWORD = "s3cret-pass";

// Every record member of the two containers is there, empty, so no reader meets null.
void ExpectEmptyRecords(const LocalDataStorage& storage) {
    const PlayerData& player = *storage.PlayerData;
    // The assertion guards the dereferences below, but it only leaves this helper: a caller
    // carries on with its own checks after the failure.
    ASSERT_TRUE(player.GetMatchResultData() && player.GetPlayerOnboardData() && player.GetAlienData() &&
                player.GetEggData() && player.GetPlayerProfileData() && player.GetUserDetails());
    EXPECT_TRUE(player.GetAlienData()->Aliens.empty());
    EXPECT_FALSE(player.GetPlayerOnboardData()->AccessToken());
    const GameData& game = *storage.GameData;
    EXPECT_TRUE(game.GetLeaderboardData() && game.GetTimeData() && game.GetMaintenanceData() &&
                game.GetDailyTaskData() && game.GetBattleArenasData() &&
                game.GetBattleArenaLeaderboardData() && game.GetGameStatusData() && game.GetBetDetails());
}

class LocalDataStorageTest : public testing::StateFixture {
protected:
    // What an earlier run left on the device; the store is then read from its file again.
    void SeedDevice(const std::optional<std::string>& versionText) {
        PlayerPrefs::SetString("PlayerOnboardData", ACCOUNT_TEXT);
        PlayerPrefs::SetString("Email", EMAIL_TEXT);
        PlayerPrefs::SetString("UserSettings", SETTINGS_TEXT);
        PlayerPrefs::SetString("WaitlistData", R"({"match":"match-1"})");
        // Without a version text the key stays absent, which the store treats as a first start.
        if (versionText) PlayerPrefs::SetString("VersionData", *versionText);
        ASSERT_TRUE(PlayerPrefs::Save());
        // Dropping the in-memory copy makes the store under test see just what reached the file.
        PlayerPrefs::Reload();
        credentials().Set("Password", PASSWORD);
    }
    static LocalDataStorage& Storage() { return *LocalDataStorage::Instance(); }
    // The fallback text tells a missing key from one that holds an empty string.
    static std::string Stored(const char* key) { return PlayerPrefs::GetString(key, "<absent>"); }
};

TEST_F(LocalDataStorageTest, TheVersionCheckDeletesTheAccountAndEmailOnlyWhenTheVersionChanged) {
    struct Case {
        const char* name;
        std::optional<std::string> storedVersion;
        bool changed;
        bool unreadable = false;
    };
    const std::string current = engine::Application::Version();
    const Case cases[] = {
        {"first start", std::nullopt, true},
        {"same version", R"({ "VersionNumber" : ")" + current + R"(" })", false},
        {"update", R"({"VersionNumber":"0.0.1"})", true},
        {"unreadable version", "{not json", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left, above all its VersionData, which would otherwise
        // turn "first start" into "same version".
        PlayerPrefs::DeleteAll();
        SeedDevice(c.storedVersion);
        // Starts after the seeding, so the log checks below cover what happens from Init onwards.
        engine::LogCapture log;
        Storage();  // the first access runs Init

        EXPECT_EQ(PlayerPrefs::HasKey("PlayerOnboardData"), !c.changed);
        EXPECT_EQ(PlayerPrefs::HasKey("Email"), !c.changed);
        // The password lives outside PlayerPrefs and survives a version change; of the seeded
        // values only the account and the e-mail are removed.
        EXPECT_EQ(credentials().Get("Password"), PASSWORD) << "the password stays";
        EXPECT_EQ(Stored("UserSettings"), SETTINGS_TEXT);
        EXPECT_EQ(Stored("WaitlistData"), R"({"match":"match-1"})");
        EXPECT_EQ(Storage().VersionData->VersionNumber, current);
        PlayerPrefs::Reload();  // what the next start reads
        if (c.changed) {
            EXPECT_EQ(Stored("VersionData"), R"({"VersionNumber":")" + current + R"("})");
        } else {
            EXPECT_EQ(Stored("VersionData"), *c.storedVersion) << "an equal version is not written again";
        }
        // Repeated after the reload because the earlier checks could pass on changes held in
        // memory alone; here the deletion must have been saved.
        EXPECT_EQ(PlayerPrefs::HasKey("PlayerOnboardData"), !c.changed);
        // A warning naming the key is expected for the malformed text only. A missing version and
        // an older one are normal starts and must not warn.
        EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "\"VersionData\""), c.unreadable) << log.Text();
        EXPECT_FALSE(log.Contains("not json")) << "stored values stay out of the log";
        // Ends this instance so that the next case's first access runs Init on its own seed.
        Storage().DestroyInstance();
    }
}

TEST_F(LocalDataStorageTest, InitLoadsTheStoredSettingsAndStartsTheCachesEmpty) {
    SeedDevice(std::nullopt);
    // A manager on an inactive object is constructed but not set up yet.
    auto& holder = engine::GameObject::Create("Managers");
    // Has to come before AddComponent: on an active object the component would be set up when
    // added, and the constructed state could not be observed.
    holder.SetActive(false);
    auto& storage = holder.AddComponent<LocalDataStorage>();
    EXPECT_TRUE(storage.PlayerData && storage.GameData && storage.FirestoreData &&
                storage.EmailVerificationData);
    ExpectEmptyRecords(storage);
    // The settings are on the device already, yet the pointer is still null, which shows that the
    // constructor does not read the preferences.
    EXPECT_FALSE(storage.CachedAPIData);
    EXPECT_FALSE(storage.UserSettingsData);

    // Activation runs the delayed setup, which loads the settings and also makes this component
    // the one that Instance() returns.
    holder.SetActive(true);
    EXPECT_EQ(LocalDataStorage::Instance(), &storage);
    ASSERT_TRUE(storage.CachedAPIData && storage.UserSettingsData && storage.APIMockData &&
                storage.TutorialsCompleted);
    EXPECT_FALSE(storage.UserSettingsData->IsMusicOn);
    EXPECT_TRUE(storage.UserSettingsData->DiscountPopupNoticeTurnedOff);
    EXPECT_EQ(storage.CachedAPIData->MatchUid, "");
    EXPECT_TRUE(storage.CachedAPIData->DiscountData.empty());
    EXPECT_TRUE(storage.TutorialsCompleted->CompletedTutorials.empty());
    EXPECT_FALSE(storage.TutorialsCompleted->IsTutorialOnboarded);
}

TEST_F(LocalDataStorageTest, AFreshInstallationHasMusicOnAndTheDiscountNoticeShown) {
    // Nothing is seeded, so Init finds no UserSettings and the values come from the defaults.
    EXPECT_TRUE(Storage().UserSettingsData->IsMusicOn);
    EXPECT_FALSE(Storage().UserSettingsData->DiscountPopupNoticeTurnedOff);
}

TEST_F(LocalDataStorageTest, ResetWaitlistAndMatchDataBlanksTheMatchAndKeepsItsLastId) {
    struct Case {
        const char* name;
        std::string knownMatchId;
        int matchEvents;
    };
    // The match event depends on a known match id: "match-42" gives one event and an empty id
    // gives none. The waiting-list event is raised in both cases.
    const Case cases[] = {{"during a match", "match-42", 1}, {"before any match", "", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& storage = Storage();
        // Keeps the pointer to the live record, so the checks below can tell blanking in place
        // from replacing the record.
        auto live = storage.FirestoreData->GetMatchData();
        auto document = std::make_shared<MatchData>();
        document->SetUid(c.knownMatchId);
        document->NameChallenger = "alice";
        live->SetMatchData(document);
        PlayerPrefs::SetString("WaitlistData", R"({"match":"match-42"})");

        std::vector<std::shared_ptr<MatchData>> matches;
        std::vector<std::shared_ptr<WaitlistData>> waitlists;
        // Bound after the record is filled, so events raised by that preparation are not counted.
        engine::Subscription m(DataEvents::OnMatchDataChanged,
                               [&](const std::shared_ptr<MatchData>& d) { matches.push_back(d); });
        engine::Subscription w(DataEvents::OnWaitlistDataChanged,
                               [&](const std::shared_ptr<WaitlistData>& d) { waitlists.push_back(d); });
        storage.ResetWaitlistAndMatchData();

        // Stops the test on a wrong count before matches[0] is read.
        ASSERT_EQ(static_cast<int>(matches.size()), c.matchEvents);
        if (c.matchEvents) {
            EXPECT_EQ(matches[0], live) << "the live record is blanked in place";
            EXPECT_FALSE(matches[0]->NameChallenger.has_value());
        }
        EXPECT_EQ(storage.FirestoreData->GetMatchData(), live);
        EXPECT_EQ(live->GetUid(), c.knownMatchId);
        // The id outlives the blanking in two places: in the live record and in the cached API
        // data, where later calls can find the last match.
        EXPECT_EQ(storage.CachedAPIData->MatchUid, c.knownMatchId);
        ASSERT_EQ(waitlists.size(), 1u);
        EXPECT_EQ(waitlists[0], storage.FirestoreData->GetWaitlistData());
        EXPECT_FALSE(waitlists[0]->Match.has_value());
        EXPECT_FALSE(PlayerPrefs::HasKey("WaitlistData"));
        storage.DestroyInstance();
    }
}

TEST_F(LocalDataStorageTest, ResetDataReturnsTheTreeToItsConstructedStateAndRunsTheSignOutHooks) {
    // Stores the running version, so Init keeps the account and e-mail. With another version they
    // would be gone before ResetData ran, and the checks at the end would prove nothing.
    SeedDevice(R"({"VersionNumber":")" + engine::Application::Version() + R"("})");
    auto& storage = Storage();
    // A signed-in session.
    auto oldPlayer = storage.PlayerData;
    // Holding the old objects keeps them alive through the reset, so their addresses cannot be
    // reused and the pointer comparisons below are meaningful.
    auto oldFirestore = storage.FirestoreData;
    auto aliens = std::make_shared<AlienData>();
    oldPlayer->SetAlienData(aliens);
    // Five differs from the constructed value of 20, so the check after the reset can tell a new
    // record from this one.
    storage.GameData->SetTimeData(std::make_shared<TimeData>(TimeData{.TutorialTurnTimeout = 5}));
    storage.GameData->SetCoinPackSectionData(std::vector<CoinPackItem>(2));
    storage.GameData->SetDeviceDetails("device-token");
    auto match = std::make_shared<MatchData>();
    match->SetUid("match-9");
    storage.FirestoreData->GetMatchData()->SetMatchData(match);
    storage.CachedAPIData->DiscountData.emplace_back("lootbox-1", 9.5f, 0.5);
    storage.APIMockData->MarkAsMocked("/aliens/GET");
    storage.TutorialsCompleted->CompletedTutorials.push_back(TutorialID::Combat);
    auto settings = storage.UserSettingsData;
    auto mocks = storage.APIMockData;

    int hookRuns = 0;
    bool sawOldSession = false;
    // Looks at the store from inside the hook. The test never writes the cached MatchUid itself,
    // so seeing "match-9" means the last match id is already cached when the hooks run, while the
    // Firestore tree is still the old one.
    engine::Subscription hook(LocalDataStorage::OnSignOut, [&] {
        ++hookRuns;
        sawOldSession =
            Storage().FirestoreData == oldFirestore && Storage().CachedAPIData->MatchUid == "match-9";
    });
    int dataEvents = 0;
    engine::Subscription e1(DataEvents::OnAlienDataChanged,
                            [&](const std::shared_ptr<AlienData>&) { ++dataEvents; });
    engine::Subscription e2(DataEvents::OnTimeDataChanged,
                            [&](const std::shared_ptr<TimeData>&) { ++dataEvents; });
    engine::Subscription e3(DataEvents::OnMatchDataChanged,
                            [&](const std::shared_ptr<MatchData>&) { ++dataEvents; });
    engine::Subscription e4(DataEvents::OnWaitlistDataChanged,
                            [&](const std::shared_ptr<WaitlistData>&) { ++dataEvents; });

    storage.ResetData();

    EXPECT_EQ(hookRuns, 1);
    EXPECT_TRUE(sawOldSession) << "the hooks run while the old session is still in place";
    // The reset is silent on these four data events, unlike ResetWaitlistAndMatchData. Code that
    // must react to a sign-out has to bind to OnSignOut.
    EXPECT_EQ(dataEvents, 0);
    // Constructed state.
    EXPECT_NE(storage.PlayerData, oldPlayer);
    ExpectEmptyRecords(storage);
    EXPECT_NE(storage.PlayerData->GetAlienData(), aliens);
    EXPECT_FALSE(storage.GameData->GetCoinPackSectionData().has_value());
    EXPECT_FALSE(storage.GameData->GetDeviceDetails().has_value());
    EXPECT_EQ(storage.GameData->GetTimeData()->TutorialTurnTimeout, 20);
    EXPECT_NE(storage.FirestoreData, oldFirestore);
    EXPECT_EQ(storage.FirestoreData->GetMatchData()->GetUid(), "");
    EXPECT_EQ(storage.CachedAPIData->MatchUid, "");
    EXPECT_TRUE(storage.CachedAPIData->DiscountData.empty());
    // A screen holding the old record still sees the old values.
    EXPECT_EQ(oldPlayer->GetAlienData(), aliens);
    // What stays.
    EXPECT_EQ(storage.UserSettingsData, settings);
    // The mock container itself survives and only its list is emptied, so code holding the pointer
    // sees the cleared list.
    EXPECT_EQ(storage.APIMockData, mocks);
    EXPECT_TRUE(mocks->MockedEndpoints().empty()) << "the mocks are cleared";
    EXPECT_EQ(storage.TutorialsCompleted->CompletedTutorials, std::vector<TutorialID>{TutorialID::Combat});
    // Stored: the account, the e-mail, the password and the last match's waiting-list entry go;
    // the rest stays.
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("PlayerOnboardData"));
    EXPECT_FALSE(PlayerPrefs::HasKey("Email"));
    EXPECT_FALSE(credentials().Get("Password").has_value());
    EXPECT_EQ(Stored("UserSettings"), SETTINGS_TEXT);
    EXPECT_TRUE(PlayerPrefs::HasKey("VersionData"));
    EXPECT_FALSE(PlayerPrefs::HasKey("WaitlistData"));
}

TEST_F(LocalDataStorageTest, AThrowingSignOutHookDoesNotKeepThePreviousAccount) {
    SeedDevice(std::nullopt);
    auto& storage = Storage();
    // Written again after Init, so its absence at the end can only come from the reset.
    credentials().Set("Password", PASSWORD);
    auto oldPlayer = storage.PlayerData;
    engine::LogCapture log;
    engine::Subscription hook(LocalDataStorage::OnSignOut,
                              [] { throw std::runtime_error("listener fault"); });
    // The listener's exception must not leave this call. It is logged as an error, and the steps
    // after the hooks, which replace the player data and remove the password, still run.
    storage.ResetData();
    EXPECT_NE(storage.PlayerData, oldPlayer);
    EXPECT_FALSE(credentials().Get("Password").has_value());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "listener fault"));
}

TEST_F(LocalDataStorageTest, SendTutorialDataPatchesTheOnboardingInfo) {
    int patches = 0;
    // The hook is a global slot and this callback refers to a local counter, so it is cleared
    // below before the counter goes out of scope.
    ServerCallHooks::PatchOnboardingInfo = [&] { ++patches; };
    engine::LogCapture log;
    Storage().TutorialsCompleted->SendTutorialData();
    ServerCallHooks::PatchOnboardingInfo = nullptr;
    EXPECT_EQ(patches, 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[TutorialsCompleted] Patching onboardingInfo"));
}

}  // namespace
}  // namespace vxc
