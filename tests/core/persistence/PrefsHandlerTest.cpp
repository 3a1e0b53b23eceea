/*
 * Moves small records between memory, their JSON text and the PlayerPrefs store, and checks what
 * survives each step. Pure text conversion is tested first, then loading, saving and deleting
 * through the records' own methods and PrefsHandler. A reload stands for an app restart: whatever
 * had not been flushed by then is gone, which is how the cases tell a flushed change from one held
 * in memory. The last case stores bad texts directly and compares what is loaded with what is
 * logged.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/persistence/PlayerEmail.h"
#include "core/persistence/PrefsHandler.h"
#include "core/persistence/UserSettingsData.h"
#include "core/persistence/VersionData.h"
#include "core/records/PlayerOnboardData.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "tests/core/records/RecordRoundTrip.h"
#include "tests/core/state/StateFixture.h"

namespace vxc {
namespace {

using engine::PlayerPrefs;
using testing::RoundTrip;

class PrefsHandlerTest : public testing::StateFixture {
protected:
    // What the next start of the app reads.
    static std::string StoredAfterRestart(const std::string& key) {
        // Reloading before reading is what makes the answer meaningful: a plain read would also
        // return values that were set but never flushed.
        PlayerPrefs::Reload();
        return PlayerPrefs::GetString(key, "<absent>");
    }
};

TEST_F(PrefsHandlerTest, SmallRecordsRoundTripTheirStoredTexts) {
    struct Row {
        const char* record;
        std::function<std::string(std::string_view)> roundTrip;
        std::string text;
        std::string expected;  // empty: the text itself
    };
    // Take the second row: "IsMusicOn" is missing and keeps its constructed true, "Extra" is
    // dropped, and the writer then puts out both members, so the result is longer than what the
    // input named.
    const std::vector<Row> rows = {
        {"UserSettingsData", RoundTrip<UserSettingsData>,
         R"({"IsMusicOn":false,"DiscountPopupNoticeTurnedOff":true})", ""},
        {"UserSettingsData, key missing keeps its default", RoundTrip<UserSettingsData>,
         R"({"DiscountPopupNoticeTurnedOff":true,"Extra":1})",
         R"({"IsMusicOn":true,"DiscountPopupNoticeTurnedOff":true})"},
        {"VersionData", RoundTrip<VersionData>, R"({"VersionNumber":"1.4.2"})", ""},
        {"VersionData, null", RoundTrip<VersionData>, R"({"VersionNumber":null})", ""},
        {"PlayerEmail", RoundTrip<PlayerEmail>, R"({"Email":"ann@example.com"})", ""},
        {"PlayerEmail, empty object", RoundTrip<PlayerEmail>, "{}", R"({"Email":null})"},
        {"UserSettingsData, wrong type", RoundTrip<UserSettingsData>, R"({"IsMusicOn":"yes"})",
         "<failed> IsMusicOn: expected boolean, got string"},
        {"VersionData, wrong type", RoundTrip<VersionData>, R"({"VersionNumber":142})",
         "<failed> VersionNumber: expected string, got number"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.record);
        EXPECT_EQ(row.roundTrip(row.text), row.expected.empty() ? row.text : row.expected);
    }
}

TEST_F(PrefsHandlerTest, AnAbsentKeyLoadsAFreshRecord) {
    const auto settings = UserSettingsData::LoadUserSettingsData();
    EXPECT_TRUE(settings.IsMusicOn);
    EXPECT_FALSE(settings.DiscountPopupNoticeTurnedOff);
    // These texts start without a value rather than as empty strings, so "never stored" stays
    // distinct from a stored "".
    EXPECT_FALSE(VersionData::LoadVersionData().VersionNumber.has_value());
    EXPECT_FALSE(PlayerOnboardData::LoadEmailData().Email.has_value());
    EXPECT_FALSE(PlayerPrefs::HasKey("UserSettings")) << "loading writes nothing";
}

TEST_F(PrefsHandlerTest, SavingWritesTheRecordsTextAndFlushes) {
    UserSettingsData settings;
    settings.SetUserSettingsData(false, true);
    EXPECT_FALSE(PlayerPrefs::HasKey("UserSettings")) << "setting the fields stores nothing";
    settings.SaveUserSettingsData();
    PlayerOnboardData::SaveEmailData(PlayerEmail{"ann@example.com"});
    VersionData{"2.0.0"}.SaveVersionData();

    EXPECT_EQ(StoredAfterRestart("UserSettings"),
              R"({"IsMusicOn":false,"DiscountPopupNoticeTurnedOff":true})");
    EXPECT_EQ(StoredAfterRestart("Email"), R"({"Email":"ann@example.com"})");
    EXPECT_EQ(StoredAfterRestart("VersionData"), R"({"VersionNumber":"2.0.0"})");
    // Music is on in a fresh record, so false here can come only from the stored text.
    EXPECT_FALSE(UserSettingsData::LoadUserSettingsData().IsMusicOn);
    EXPECT_EQ(PlayerOnboardData::LoadEmailData().Email, "ann@example.com");

    settings.DeleteUserSettingsData();
    VersionData{}.DeleteVersionData();
    PlayerOnboardData::DeleteEmailData();
    EXPECT_EQ(StoredAfterRestart("UserSettings"), "<absent>");
    EXPECT_EQ(StoredAfterRestart("VersionData"), "<absent>");
    EXPECT_EQ(StoredAfterRestart("Email"), "<absent>");
}

TEST_F(PrefsHandlerTest, DeletingAnAbsentKeyNeitherFailsNorFlushes) {
    // An unsaved change shows whether the store was flushed.
    PlayerPrefs::SetString("Unsaved", "x");
    // With nothing to remove there is no flush, so the pending "Unsaved" entry is lost on reload.
    PrefsHandler::DeleteData("NeverStored");
    EXPECT_EQ(StoredAfterRestart("Unsaved"), "<absent>");

    PlayerPrefs::SetString("Stored", "y");
    PlayerPrefs::Save();
    PlayerPrefs::SetString("Unsaved", "x");
    // The flush covers the whole store, not just the deleted key: the pending "Unsaved" is written
    // along with it and outlives the reload.
    PrefsHandler::DeleteData("Stored");
    EXPECT_EQ(StoredAfterRestart("Stored"), "<absent>");
    EXPECT_EQ(StoredAfterRestart("Unsaved"), "x") << "a real delete flushes";
}

TEST_F(PrefsHandlerTest, AnUnreadableStoredTextIsLoggedByItsKeyAndReadsAsAbsent) {
    struct Row {
        const char* name;
        const char* stored;
        bool warned;
    };
    // The first three rows carry the marker "secret-value", so the log check below has something
    // to find if a message ever quotes the stored text.
    const Row rows[] = {
        {"not JSON", R"({"IsMusicOn": secret-value)", true},
        {"wrong type", R"({"IsMusicOn":"secret-value"})", true},
        {"not an object", R"(["secret-value"])", true},
        {"JSON null", "null", false},
        {"blank", "  ", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PlayerPrefs::SetString("UserSettings", row.stored);
        engine::LogCapture log;
        const auto settings = UserSettingsData::LoadUserSettingsData();
        EXPECT_TRUE(settings.IsMusicOn);
        EXPECT_FALSE(settings.DiscountPopupNoticeTurnedOff);
        EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "\"UserSettings\""), row.warned) << log.Text();
        EXPECT_FALSE(log.Contains("secret-value")) << "stored values stay out of the log";
        // Null and blank text still yield a record, filled with defaults, while the three rows
        // that warn yield no value. LoadUserSettingsData hides this difference by returning
        // defaults in both cases.
        EXPECT_EQ(PrefsHandler::TryLoadData<UserSettingsData>("UserSettings").has_value(), !row.warned);
    }
    EXPECT_FALSE(PrefsHandler::TryLoadData<UserSettingsData>("NeverStored").has_value());
}

}  // namespace
}  // namespace vxc
