/*
 * Pins down the text form of time points: what FormatDateTime writes, what ParseDateTime accepts
 * or refuses, and how both serve records passed through the JSON mapper. Writing has a single
 * form, UTC with a trailing Z, while reading accepts several forms that are all turned into UTC.
 */
#include <gtest/gtest.h>

#include "platform/json/DateTime.h"
#include "platform/json/Mapper.h"

namespace vxc::platform::json {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

// A whole second with every part different, so swapped fields show.
constexpr auto BASE = sys_days{year{2026} / 1 / 2} + 3h + 4min + 5s;

// Trailing zeros of the fraction are dropped: 100 ms gives ".1", while 1 ns needs all nine digits.
// Half a second before the epoch must round down to second 59, not up to zero.
TEST(JsonDateTime, WritesUtcWithTheShortestFraction) {
    const std::pair<system_clock::time_point, const char*> cases[] = {
        {BASE, "2026-01-02T03:04:05Z"},
        {BASE + 123ms, "2026-01-02T03:04:05.123Z"},
        {BASE + 100ms, "2026-01-02T03:04:05.1Z"},
        {BASE + 1ns, "2026-01-02T03:04:05.000000001Z"},
        {system_clock::time_point{}, "1970-01-01T00:00:00Z"},
        {sys_days{year{1969} / 12 / 31} + 23h + 59min + 59s + 500ms, "1969-12-31T23:59:59.5Z"},
        {sys_days{year{2024} / 2 / 29}, "2024-02-29T00:00:00Z"},
    };
    for (const auto& [time, text] : cases) EXPECT_EQ(FormatDateTime(time), text);
}

// The offset is subtracted: 05:04:05+02:00 is 03:04:05 UTC, and 21:34:05-0530 passes midnight into
// 2 January. A text without a zone is read as UTC. Digits after the ninth are cut off, not
// rounded.
TEST(JsonDateTime, ReadsZonesOffsetsAndFractions) {
    const std::pair<const char*, system_clock::time_point> cases[] = {
        {"2026-01-02T03:04:05Z", BASE},
        {"2026-01-02T03:04:05z", BASE},
        {"2026-01-02T03:04:05", BASE},
        {"2026-01-02 03:04:05", BASE},
        {"2026-01-02T05:04:05+02:00", BASE},
        {"2026-01-02T05:04:05+02", BASE},
        {"2026-01-01T21:34:05-0530", BASE},
        {"2026-01-02T03:04:05.123Z", BASE + 123ms},
        {"2026-01-02T03:04:05.1234567Z", BASE + 123456700ns},
        {"2026-01-02T03:04:05.123456789999+00:00", BASE + 123456789ns},
        {"2026-01-02T03:04:05,5Z", BASE + 500ms},
        {"2026-01-02T03:04Z", BASE - 5s},
        {"2026-01-02", BASE - 3h - 4min - 5s},
    };
    for (const auto& [text, time] : cases) {
        const auto read = ParseDateTime(text);
        ASSERT_TRUE(read.has_value()) << text;
        EXPECT_EQ(*read, time) << text;
    }
}

// The years 9999 and 0001 are valid dates, but lie outside what a 64-bit count of nanoseconds can
// hold.
TEST(JsonDateTime, RefusesMalformedOrImpossibleTexts) {
    for (const char* text :
         {"", "2026", "2026-1-02T03:04:05Z", "2026-01-02T03:04:05ZZ", "2026-01-02T03:04:05.Z",
          "2026-02-30T00:00:00Z", "2026-13-01T00:00:00Z", "2026-01-02T24:00:00Z", "2026-01-02T03:60:00Z",
          "2026-01-02T03:04:60Z", "2026-01-02T03:04:05+2:00", "2026-01-02T03:04:05+24:00",
          "2026-01-02T03:04:05 ", " 2026-01-02T03:04:05Z", "2026-01-02T03", "9999-01-01T00:00:00Z",
          "0001-01-01T00:00:00Z"}) {
        EXPECT_FALSE(ParseDateTime(text).has_value()) << text;
    }
}

struct Stamped {
    TimePoint At{};
    std::optional<TimePoint> Acked;
    static constexpr auto Fields() {
        return std::tuple{Field("at", &Stamped::At), Field("acked", &Stamped::Acked)};
    }
};

TEST(JsonDateTime, RoundTripsThroughRecords) {
    const Stamped stamped{BASE + 250ms, BASE};
    const std::string text = WriteText(stamped);
    EXPECT_EQ(text, R"({"at":"2026-01-02T03:04:05.25Z","acked":"2026-01-02T03:04:05Z"})");
    // The same instant as `At`, written with an offset; null must leave the optional empty.
    auto read = Read<Stamped>(R"({"at":"2026-01-02T05:04:05.25+02:00","acked":null})");
    ASSERT_TRUE(read.HasValue()) << read.Error();
    EXPECT_EQ(read->At, stamped.At);
    EXPECT_FALSE(read->Acked);
    EXPECT_EQ(Read<Stamped>(text)->Acked, std::optional<TimePoint>(BASE));
}

}  // namespace
}  // namespace vxc::platform::json
