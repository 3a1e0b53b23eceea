/*
 * Pins down the exact text of JSON numbers and strings, and what the parser accepts. The number
 * tests call FormatDouble and FormatFloat directly and then repeat the check through a record, so
 * both the formatting and its use by the mapper are covered. The text tests do the same for Dump
 * and Parse, including broken UTF-8, repeated keys and deep nesting.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/json/JsonText.h"
#include "platform/json/Mapper.h"
#include "platform/json/NumberText.h"

namespace vxc::platform::json {
namespace {

// The text has the fewest digits that still give the same double, with ".0" added to whole numbers
// so they stay recognisable as floating point. 1e20 is written out in full and 1e21 switches to an
// exponent; at the small end 1e-7 is plain and 1.5e-8 is not. NaN and the infinities have no JSON
// form and become null.
TEST(JsonNumberText, DoublesHaveADecimalPlaceInShortestForm) {
    const std::pair<double, const char*> cases[] = {
        {5.0, "5.0"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {1.5, "1.5"},
        {0.1, "0.1"},
        {-2.25, "-2.25"},
        {1.0 / 3.0, "0.3333333333333333"},
        {123456789.0, "123456789.0"},
        {1e20, "100000000000000000000.0"},
        {1e21, "1e+21"},
        {1.5e300, "1.5e+300"},
        {1e-7, "0.0000001"},
        {1.5e-8, "1.5e-08"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
        {std::numeric_limits<double>::infinity(), "null"},
        {-std::numeric_limits<double>::infinity(), "null"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(FormatDouble(value), text) << text;
}

// Shortest is measured against float precision. Widened to double, 0.1f is about 0.10000000149,
// and formatting that would expose digits the float never had.
TEST(JsonNumberText, FloatsUseTheirOwnShortestForm) {
    const std::pair<float, const char*> cases[] = {
        {0.1f, "0.1"},    {5.0f, "5.0"},
        {0.3f, "0.3"},    {16777216.0f, "16777216.0"},
        {1e21f, "1e+21"}, {3.4028235e38f, "3.4028235e+38"},
        {-0.0f, "-0.0"},  {std::numeric_limits<float>::quiet_NaN(), "null"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(FormatFloat(value), text) << text;
        // Stored in a Json value, the float keeps its short form.
        EXPECT_EQ(Dump(Json(FloatToDouble(value))), text) << text;
    }
    // The conversion may pick another double than a plain cast would, but narrowing it has to
    // return the same float.
    EXPECT_EQ(static_cast<float>(FloatToDouble(0.1f)), 0.1f);
}

// The tests fill it by position, so the order of the members matters as well as their types.
struct Prices {
    float Price = 0;
    double Coins = 0;
    int Amount = 0;
    static constexpr auto Fields() {
        return std::tuple{Field("price", &Prices::Price), Field("coins", &Prices::Coins),
                          Field("amount", &Prices::Amount)};
    }
};

TEST(JsonNumberText, RecordsWriteIntegersPlainAndFloatingPointWithADecimal) {
    // The same 3 is written as "3.0" for the double and "3" for the int: the member's type
    // decides, not the value.
    EXPECT_EQ(WriteText(Prices{0.1f, 3, 3}), R"({"price":0.1,"coins":3.0,"amount":3})");
    EXPECT_EQ(WriteText(Prices{std::nanf(""), std::numeric_limits<double>::infinity(), 0}),
              R"({"price":null,"coins":null,"amount":0})");
    auto read = Read<Prices>(R"({"price":0.1,"coins":1e21,"amount":-4})");
    ASSERT_TRUE(read.HasValue()) << read.Error();
    EXPECT_EQ(read->Price, 0.1f);
    EXPECT_EQ(read->Coins, 1e21);
    EXPECT_EQ(read->Amount, -4);
}

TEST(JsonText, DumpIsCompactAndEscapesOnlyWhatJsonNeeds) {
    const Json value = Json::parse(R"({"b":[true,false,null,-1,18446744073709551615,2.50],"a":{"":"x"}})");
    EXPECT_EQ(Dump(value), R"({"b":[true,false,null,-1,18446744073709551615,2.5],"a":{"":"x"}})");
    EXPECT_EQ(Dump(Json("quote\" slash\\ /\b\f\n\r\t\x01\x1f\x7f")),
              R"("quote\" slash\\ /\b\f\n\r\t\u0001\u001f)"
              "\x7f\"");
    EXPECT_EQ(Dump(Json("h\xC3\xA9llo \xE2\x82\xAC \xF0\x9F\x98\x80")),
              "\"h\xC3\xA9llo \xE2\x82\xAC \xF0\x9F\x98\x80\"");
}

// Bad bytes become U+FFFD (EF BF BD) instead of making Dump fail. The overlong pair gives two
// replacements and the encoded surrogate three, one per byte. The literals are split before "b"
// because a hex escape would otherwise take it in as a digit.
TEST(JsonText, DumpReplacesInvalidUtf8) {
    const std::pair<const char*, const char*> cases[] = {
        {"a\xFF"
         "b",
         "\"a\xEF\xBF\xBD"
         "b\""},                                                       // never valid
        {"\xC3", "\"\xEF\xBF\xBD\""},                                  // cut short at the end
        {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},                  // overlong
        {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // surrogate
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Dump(Json(std::string(in))), out);
}

// Blank text gives no value and no error, but "null" is a value to Parse, unlike in Read, where it
// means no record.
TEST(JsonText, ParseGivesNoValueForBlankTextAndAMessageForBadText) {
    EXPECT_FALSE(Parse(" \n").HasValue());
    EXPECT_TRUE(Parse(" \n").Ok());
    EXPECT_TRUE(Parse("null")->is_null());
    auto bad = Parse("{\"a\":tru}");
    EXPECT_TRUE(bad.Failed());
    // Searching backwards from position 0 makes this a test for the start of the message, leaving
    // the parser's own wording after the column open. Column 9 is the brace that cuts "tru" short.
    EXPECT_EQ(bad.Error().rfind("invalid JSON: parse error at line 1, column 9", 0), 0u) << bad.Error();
    EXPECT_TRUE(Parse("{} {}").Failed());
}

// The value keeps both "b" entries, so a record read from such a text sees them in turn and ends
// with the later one, 3.
TEST(JsonText, ParseKeepsTextOrderAndRepeatedKeys) {
    auto value = Parse(R"({"b":1,"a":{"y":[2,{"z":null}],"x":"s"},"b":3})");
    ASSERT_TRUE(value.HasValue()) << value.Error();
    EXPECT_EQ(Dump(*value), R"({"b":1,"a":{"y":[2,{"z":null}],"x":"s"},"b":3})");
    struct One {
        int B = 0;
        static constexpr auto Fields() { return std::tuple{Field("b", &One::B)}; }
    };
    EXPECT_EQ(Read<One>(R"({"b":1,"b":3})")->B, 3);
}

// The limit is inclusive: MAX_DEPTH brackets parse and one more is refused with a message of its
// own. The last case feeds far more open brackets than that and has to come back as a failure too.
TEST(JsonText, ParseRefusesNestingBeyondTheLimit) {
    const std::string deepest = std::string(MAX_DEPTH, '[') + std::string(MAX_DEPTH, ']');
    EXPECT_TRUE(Parse(deepest).HasValue());
    const std::string deeper = "[" + deepest + "]";
    auto refused = Parse(deeper);
    EXPECT_TRUE(refused.Failed());
    EXPECT_EQ(refused.Error(), "invalid JSON: nesting deeper than 512 levels");
    EXPECT_TRUE(Parse(std::string(100000, '[')).Failed());
}

}  // namespace
}  // namespace vxc::platform::json
