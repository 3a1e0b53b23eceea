/*
 * Checks conversions from one time unit to another, duration texts, and the age in seconds of a
 * moment or timestamp. The fixture pins the device clock and the local offset before each test, so
 * ages have exact expected values: a past moment gives a positive number, a future one a negative.
 * Totals too large for an int stop at INT_MAX.
 */
#include <date/date.h>
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <utility>

#include "core/common/TimeUtils.h"
#include "engine/DeviceClock.h"

namespace vxc {
namespace {

using namespace std::chrono_literals;

class TimeUtilsTest : public ::testing::Test {
protected:
    // 2024-05-01 12:00:00 UTC.
    const engine::DeviceClock::TimePoint NOW = date::sys_days{date::year{2024} / 5 / 1} + 12h;

    void SetUp() override {
        engine::DeviceClock::Set(NOW);
        engine::DeviceClock::SetLocalUtcOffset(0min);
    }
    // The clock is static state shared by the whole process, so it is released here for the tests
    // that run later.
    void TearDown() override {
        engine::DeviceClock::UseSystemClock();
        engine::DeviceClock::SetLocalUtcOffset(std::nullopt);
    }
};

TEST_F(TimeUtilsTest, UnitConversions) {
    EXPECT_EQ(TimeUtils::HoursToSeconds(2), 7200);
    EXPECT_EQ(TimeUtils::HoursToSeconds(-1), -3600);
    // The exact result, 3,600,000,000, does not fit an int.
    EXPECT_EQ(TimeUtils::HoursToSeconds(1'000'000), INT_MAX);
    EXPECT_FLOAT_EQ(TimeUtils::SecondsToHours(5400), 1.5f);
    // Hours keep their fraction, but minutes drop it toward zero: 90 s gives 1 and -90 s gives -1,
    // not -2.
    EXPECT_FLOAT_EQ(TimeUtils::SecondsToMinutes(90), 1.0f);
    EXPECT_FLOAT_EQ(TimeUtils::SecondsToMinutes(-90), -1.0f);
}

TEST_F(TimeUtilsTest, FormattedTimes) {
    // Units that are zero are left out, and zero or negative totals give an empty text. Hours are
    // the largest unit here, so 90061 = 25 * 3600 + 61 reads 25h; the days form below splits it as
    // 86400 + 3600 + 61.
    const std::pair<int, const char*> hoursCases[] = {
        {90061, "25h 1m 1s"}, {3600, "1h"}, {3601, "1h 1s"}, {61, "1m 1s"},
        {59, "59s"},          {0, ""},      {-5, ""},        {-90061, ""},
    };
    for (const auto& [seconds, text] : hoursCases) {
        EXPECT_EQ(TimeUtils::GetFormattedTimeFromSeconds(seconds), text) << seconds;
    }
    const std::pair<int, const char*> daysCases[] = {
        {90061, "1d 1h 1m 1s"}, {86400, "1d"}, {86460, "1d 1m"}, {3600, "1h"}, {0, ""}, {-90061, ""},
    };
    for (const auto& [seconds, text] : daysCases) {
        EXPECT_EQ(TimeUtils::GetFormattedTimeDaysFromSeconds(seconds), text) << seconds;
    }
}

TEST_F(TimeUtilsTest, ParseTimeStringToSeconds) {
    // A number counts when its unit follows directly, in either order: the space in "1 m 5s" loses
    // the minute, and "5ms" reads as 5m. A part too large by itself counts 0, but the sum is
    // capped: 35791394 * 60 + 7 is exactly INT_MAX, while 35791395 * 60 exceeds it.
    const std::pair<const char*, int> cases[] = {
        {"5m 30s", 330},
        {"45s", 45},
        {"2m", 120},
        {"30s 5m", 330},
        {"", 0},
        {"minutes", 0},
        {"1 m 5s", 5},
        {"x5y6m", 360},
        {"5ms", 300},
        {"00000000000000000007m", 420},  // leading zeros still fit
        {"12345678901m 5s", 5},          // minutes beyond 32 bits count 0
        {"2147483647s", INT_MAX},
        {"2147483648s 1m", 60},
        {"35791394m 7s", INT_MAX},
        {"35791395m", INT_MAX},  // the sum saturates
    };
    for (const auto& [text, seconds] : cases)
        EXPECT_EQ(TimeUtils::ParseTimeStringToSeconds(text), seconds) << text;
}

TEST_F(TimeUtilsTest, SecondsFromDateTime) {
    EXPECT_EQ(TimeUtils::GetSecondsFromDateTime(NOW - 10s), 10);
    // The age is -1.5 s and is cut toward zero, just as 0.999 s in the past gives 0 below.
    EXPECT_EQ(TimeUtils::GetSecondsFromDateTime(NOW + 1500ms), -1);
    EXPECT_EQ(TimeUtils::GetSecondsFromDateTime(NOW - 999ms), 0);
}

TEST_F(TimeUtilsTest, SecondsFromDateTimeStringWithEachZoneForm) {
    // The offset is subtracted to reach UTC: 13:59 at +02:00 and 09:29 at -02:30 are both 11:59,
    // 60 s before NOW.
    const std::pair<const char*, int> cases[] = {
        {"2024-05-01T11:59:00.000000Z", 60},
        {"2024-05-01T13:59:00.000000+02:00", 60},
        {"2024-05-01T09:29:00.000000-0230", 60},
        {"2024-05-01T11:59:00.000000", 60},  // no zone: device-local, here UTC+0
        {"2024-05-01T11:59:59.500000Z", 0},  // truncated toward zero
        {"2024-05-01T12:00:01.500000Z", -1},
        {"2024-04-30T12:00:00.000000Z", 86400},
        {"0001-01-01T00:00:00.000000Z", INT_MAX},  // saturates
    };
    for (const auto& [text, seconds] : cases)
        EXPECT_EQ(TimeUtils::GetSecondsFromDateTimeString(text), seconds) << text;
}

TEST_F(TimeUtilsTest, DateTimeWithoutZoneIsDeviceLocal) {
    engine::DeviceClock::SetLocalUtcOffset(180min);
    EXPECT_EQ(TimeUtils::GetSecondsFromDateTimeString("2024-05-01T14:59:00.000000"), 60);
    EXPECT_EQ(TimeUtils::GetSecondsFromDateTimeString("2024-05-01T11:59:00.000000Z"), 60);
    // At 5 h 30 min behind UTC, 06:29 local is 11:59 UTC. The text with Z above ignores the local
    // offset.
    engine::DeviceClock::SetLocalUtcOffset(-330min);
    EXPECT_EQ(TimeUtils::GetSecondsFromDateTimeString("2024-05-01T06:29:00.000000"), 60);
}

TEST_F(TimeUtilsTest, SecondsFromDateTimeStringRefusesOtherForms) {
    // The whole text must match: exactly six fraction digits, two-digit fields, capital T and Z,
    // nothing before or after. Well-formed but impossible values such as 30 February, hour 24 or
    // year 0 are refused too. Refusal is an exception, so it cannot be mistaken for an age of 0.
    for (const char* text : {
             "",
             "2024-05-01T11:59:00.00000Z",    // five fraction digits
             "2024-05-01T11:59:00.0000000Z",  // seven
             "2024-05-01T11:59:00Z",          // none
             "2024-05-01 11:59:00.000000Z",
             "2024-05-01T11:59:00.000000z",
             "2024-05-01T11:59:00.000000Z ",
             " 2024-05-01T11:59:00.000000Z",
             "2024-05-01T11:59:00.000000+02",
             "2024-05-01T11:59:00.000000+2:00",
             "2024-05-01T11:59:00.000000+02:0",
             "2024-02-30T11:59:00.000000Z",
             "2024-05-01T24:00:00.000000Z",
             "2024-5-01T11:59:00.000000Z",
             "0000-05-01T11:59:00.000000Z",
             "2024-05-01T11:59:00.000000\n",
         }) {
        EXPECT_THROW(TimeUtils::GetSecondsFromDateTimeString(text), std::invalid_argument)
            << '"' << text << '"';
    }
}

}  // namespace
}  // namespace vxc
