/*
 * Tests the record that counts emailed verification codes and remembers when the current cooldown
 * began. A record is built by hand or read from JSON, the cooldown table turns its attempt count
 * into seconds, and the time left since the start becomes a timer held by the timer manager. A
 * cooldown with no time left is marked inactive and stored in PlayerPrefs instead. The clock, the
 * timer manager and PlayerPrefs are shared within a test, so steps that start over have to clear
 * old timers and stored values first.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/persistence/EmailVerCodeCooldownStorage.h"
#include "core/persistence/EmailVerificationData.h"
#include "core/state/LocalDataStorage.h"
#include "core/timers/TimerManager.h"
#include "engine/DeviceClock.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "platform/json/Mapper.h"
#include "tests/core/records/RecordRoundTrip.h"
#include "tests/core/state/StateFixture.h"

namespace vxc {
namespace {

using engine::DeviceClock;
using engine::PlayerPrefs;
using testing::RoundTrip;
using namespace std::chrono_literals;

// 2025-01-01T00:00:00.5Z packed as UTC: (1 << 62) | ticks since 0001-01-01.
constexpr std::int64_t HALF_SECOND_IN_2025 = 5250398882432387904;
// Both time keys name the same instant. Taking 1 << 62 off the packed number leaves
// 638712864005000000 ticks, whose last 5000000 are the half second at 100 ns each. The key order
// matters, because the round trip compares the whole text.
const std::string STORED_TEXT =
    R"({"Attempts":3,"CooldownActive":true,"CooldownStartTimeBinary":5250398882432387904,)"
    R"("CooldownStartTime":"2025-01-01T00:00:00.5Z"})";

// Supplies a small cooldown table and helpers that inspect or clear the timers and the stored
// record.
class EmailVerificationDataTest : public testing::StateFixture {
protected:
    EmailVerificationDataTest() {
        cooldowns.SetAssetName("Cooldowns");
        // Maps the attempt number to its cooldown in seconds. An entry of -99 is handled like a
        // missing one, which the third attempt is there to show.
        cooldowns.EmailCodeCooldownStorage = {{1, 30}, {2, 60}, {3, -99}};
    }
    // The seconds of the cooldown timers that the timer manager holds.
    static std::vector<int> Created() {
        std::vector<int> seconds;
        // Without a timer manager there can be no timers, so the answer is an empty list.
        if (!TimerManager::Exist()) return seconds;
        for (const auto& timer : TimerManager::Instance()->EmailVerificationCodeTimers) {
            if (timer && timer->InstanceId() == COOLDOWN_TIMER) {
                seconds.push_back(static_cast<int>(timer->SecondsLeft()));
            }
        }
        return seconds;
    }
    static void RemoveTimers() {
        if (!TimerManager::Exist()) return;
        TimerManager::Instance()->RemoveTimerById(TimerType::EmailVerificationCode, COOLDOWN_TIMER);
    }
    // Builds a record whose cooldown began the given time ago by the device clock. With one
    // attempt and 27500 ms, 2.5 s of the 30 s are left.
    static EmailVerificationData Active(int attempts, std::chrono::milliseconds sentAgo) {
        EmailVerificationData data;
        data.Attempts = attempts;
        data.CooldownActive = true;
        data.SetCooldownStartTime(DeviceClock::UtcNow() - sentAgo);
        return data;
    }
    // The fallback text sets a key that was never written apart from one that holds an empty
    // string.
    static std::string Stored() { return PlayerPrefs::GetString("EmailVerificationData", "<absent>"); }

    static constexpr char COOLDOWN_TIMER[] = "EmailVerificationCodeCooldown";

    EmailVerCodeCooldownStorage cooldowns;
};

TEST_F(EmailVerificationDataTest, ThePackedTimeAndItsIsoCopyRoundTripToTheSameInstant) {
    EXPECT_EQ(RoundTrip<EmailVerificationData>(STORED_TEXT), STORED_TEXT);
    auto read = platform::json::Read<EmailVerificationData>(STORED_TEXT);
    ASSERT_TRUE(read.HasValue());
    EXPECT_EQ(read->CooldownStartTimeBinary, HALF_SECOND_IN_2025);
    EXPECT_EQ(read->GetCooldownStartTime(),
              DeviceClock::TimePoint(testing::EngineFixture::DEVICE_START + 500ms));

    // Either key alone sets the moment; of both, the later one in the text wins.
    struct Row {
        const char* name;
        std::string text;
        std::chrono::milliseconds expected;
    };
    // Each pair uses two different moments, 0.5 s and 60 s after the device start, so the result
    // shows which key was applied last.
    const std::vector<Row> rows = {
        {"packed only", R"({"CooldownStartTimeBinary":5250398882432387904})", 500ms},
        {"ISO only", R"({"CooldownStartTime":"2025-01-01T00:01:00Z"})", 60s},
        {"ISO last",
         R"({"CooldownStartTimeBinary":5250398882432387904,"CooldownStartTime":"2025-01-01T00:01:00Z"})",
         60s},
        {"packed last",
         R"({"CooldownStartTime":"2025-01-01T00:01:00Z","CooldownStartTimeBinary":5250398882432387904})",
         500ms},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto data = platform::json::Read<EmailVerificationData>(row.text);
        ASSERT_TRUE(data.HasValue()) << data.Error();
        EXPECT_EQ(data->GetCooldownStartTime(),
                  DeviceClock::TimePoint(testing::EngineFixture::DEVICE_START + row.expected));
    }
}

TEST_F(EmailVerificationDataTest, AFreshRecordHasNoStartTimeAndAWrongTypeFails) {
    EXPECT_EQ(
        testing::Fresh<EmailVerificationData>(),
        R"({"Attempts":0,"CooldownActive":false,"CooldownStartTimeBinary":0,"CooldownStartTime":null})");
    // A number given as text is not converted. The failure names the key together with the
    // expected and the found type.
    EXPECT_EQ(RoundTrip<EmailVerificationData>(R"({"Attempts":"3"})"),
              "<failed> Attempts: expected number, got string");
    EXPECT_EQ(RoundTrip<EmailVerificationData>(R"({"CooldownStartTime":"yesterday"})"),
              R"(<failed> CooldownStartTime: invalid date-time "yesterday")");
}

// UpdateAttemptsData adds one up to a ceiling of 8 and begins a new cooldown at each call, so the
// seventh code gives 7 and both the ninth and the tenth give 8.
TEST_F(EmailVerificationDataTest, TenCodesInARowLeaveEightAttempts) {
    EmailVerificationData data;
    for (int sent = 1; sent <= 10; ++sent) {
        // Moves the clock before each call, so a start time left over from the previous call would
        // not match the current time.
        clock().AdvanceRealTime(1.0);
        data.UpdateAttemptsData();
        EXPECT_EQ(data.Attempts, std::min(sent, 8));
        EXPECT_TRUE(data.CooldownActive);
        EXPECT_EQ(data.GetCooldownStartTime(), DeviceClock::UtcNow());
    }
    EXPECT_EQ(Stored(), "<absent>") << "counting stores nothing";
}

TEST_F(EmailVerificationDataTest, TryCreateCooldownTimerRestartsARunningCooldownOrEndsAPastOne) {
    struct Row {
        const char* name;
        int attempts;
        std::chrono::milliseconds sentAgo;
        std::optional<int> timerSeconds;  // none: the cooldown is ended and stored inactive
        bool logsMissingPenalty = false;
    };
    // Halves round to the even number: 30 - 27.5 = 2.5 gives 2, and 30 - 26.5 = 3.5 gives 4.
    // Exactly 0 s left counts as ended, and so does an attempt without a usable table entry, which
    // is logged too.
    const Row rows[] = {
        {"2.5 s left rounds to 2", 1, 27500ms, 2},
        {"3.5 s left rounds to 4", 1, 26500ms, 4},
        {"second attempt", 2, 1000ms, 59},
        {"ends exactly now", 1, 30000ms, std::nullopt},
        {"ended while closed", 2, 3600s, std::nullopt},
        {"entry equal to -99", 3, 0ms, std::nullopt, true},
        {"no entry", 5, 0ms, std::nullopt, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share the timer manager and PlayerPrefs, so a timer or record from one row
        // would otherwise show up in the next.
        RemoveTimers();
        PlayerPrefs::DeleteAll();
        auto data = Active(row.attempts, row.sentAgo);
        engine::LogCapture log;
        data.TryCreateCooldownTimer(&cooldowns);
        if (row.timerSeconds) {
            EXPECT_EQ(Created(), std::vector<int>{*row.timerSeconds});
            EXPECT_TRUE(data.CooldownActive);
            // Starting the timer does not save the record; within this call only ending a cooldown
            // does.
            EXPECT_EQ(Stored(), "<absent>");
        } else {
            EXPECT_TRUE(Created().empty());
            EXPECT_FALSE(data.CooldownActive);
            PlayerPrefs::Reload();
            auto stored = EmailVerificationData::LoadEmailVerificationData();
            EXPECT_FALSE(stored.CooldownActive);
            // Ending the cooldown keeps the attempt count, so the next code continues from there.
            EXPECT_EQ(stored.Attempts, row.attempts);
        }
        // Compares for equality, so the message must also be absent in the rows that have a table
        // entry.
        EXPECT_EQ(
            log.Contains(engine::LogLevel::Error,
                         "[EmailVerCodeCooldownStorage Cooldowns] Trying to get time penalty with attempt " +
                             std::to_string(row.attempts) + ", but it does not exist!"),
            row.logsMissingPenalty)
            << log.Text();
    }
}

TEST_F(EmailVerificationDataTest, AnInactiveRecordOrAMissingTableStartsNoTimer) {
    EmailVerificationData inactive;
    inactive.Attempts = 1;
    inactive.TryCreateCooldownTimer(&cooldowns);
    EXPECT_TRUE(Created().empty());
    EXPECT_EQ(Stored(), "<absent>");

    auto data = Active(1, 1000ms);
    engine::LogCapture log;
    // Without a table the length of the cooldown is unknown, so it is ended and an error is
    // logged.
    data.TryCreateCooldownTimer(nullptr);
    EXPECT_TRUE(Created().empty());
    EXPECT_FALSE(data.CooldownActive);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "[EmailVerificationData] TryCreateCooldownTimer: no cooldown table"));
}

TEST_F(EmailVerificationDataTest, ResetAttemptsStoresTheResetAndRemovesTheTimer) {
    auto data = Active(4, 0ms);
    // Creates the timer directly, so that the reset has something to remove.
    TimerManager::Instance()->CreateEmailVerificationCodeTimers(120);
    ASSERT_EQ(Created(), std::vector<int>{120});
    data.ResetAttemptsAndSaveData();
    EXPECT_EQ(data.Attempts, 0);
    EXPECT_FALSE(data.CooldownActive);
    PlayerPrefs::Reload();
    const auto stored = EmailVerificationData::LoadEmailVerificationData();
    EXPECT_EQ(stored.Attempts, 0);
    EXPECT_FALSE(stored.CooldownActive);
    EXPECT_TRUE(Created().empty());
    EXPECT_EQ(TimerManager::Instance()->GetTimerById(TimerType::EmailVerificationCode, COOLDOWN_TIMER),
              nullptr);
}

// The first LocalDataStorage::Instance() call loads the stored record and resumes its cooldown, so
// the record has to be saved before that call.
TEST_F(EmailVerificationDataTest, StartUpRestartsTheStoredCooldownFromTheCooldownAsset) {
    // The shipped table gives the first attempt 30 s.
    auto sent = Active(1, 10s);
    sent.SaveEmailVerificationData();
    PlayerPrefs::Reload();

    auto& storage = *LocalDataStorage::Instance();
    // 10 s of the 30 s have passed, which leaves 20.
    EXPECT_EQ(Created(), std::vector<int>{20});
    EXPECT_EQ(storage.EmailVerificationData->Attempts, 1);
    EXPECT_TRUE(storage.EmailVerificationData->CooldownActive);
    EXPECT_EQ(storage.EmailVerificationData->GetCooldownStartTime(), sent.GetCooldownStartTime());
    // Destroying the instance makes the next Instance() call act as a new start of the app.
    storage.DestroyInstance();

    // The next start, after the cooldown ran out while the app was closed.
    clock().AdvanceRealTime(25.0);
    // The timer from the first start is held by the timer manager, not by the destroyed storage,
    // so it is removed by hand. By now 10 + 25 = 35 s have passed, more than the 30 s allowed, and
    // no new timer may appear.
    RemoveTimers();
    LocalDataStorage::Instance();
    EXPECT_TRUE(Created().empty());
    PlayerPrefs::Reload();
    EXPECT_FALSE(EmailVerificationData::LoadEmailVerificationData().CooldownActive);
}

}  // namespace
}  // namespace vxc
