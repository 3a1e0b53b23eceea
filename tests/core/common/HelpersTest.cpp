/*
 * Tests the small shared helpers: checks on e-mail, password and user name, colour and time
 * formatting, and two list utilities that take callbacks. The validators and formatters run
 * through tables of input and expected result, with the borderline cases next to each other. The
 * list tests count or record callback calls, which shows what happens when lists differ in length
 * or an argument is missing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/common/Helpers.h"

namespace vxc {
namespace {

struct ValidatorCase {
    const char* text;
    bool valid;
};

// The table amounts to this: one "@" with text before it, then a dot with at least one character
// on both sides, no white space, Unicode kinds included, and valid UTF-8. In "a@.b.c" the first
// dot has nothing before it, but the second has ".b" before and "c" after, so the address passes.
TEST(HelpersTest, IsValidEmail) {
    const ValidatorCase cases[] = {
        {"a@b.c", true},         {"player.one@mail.example.com", true},
        {"a@b..c", true},        {"a@.b.c", true},  // a later dot qualifies
        {"ä@ö.ü", true},         {"", false},
        {"@b.c", false},         {"a@b", false},
        {"a@.c", false},         {"a@b.", false},
        {"a@@b.c", false},       {"a@b@c.d", false},
        {"a b@c.d", false},      {"a@b.c ", false},
        {"a@b.c\n", false},      {"a@b.c\r", false},
        {"a@b\t.c", false},      {"a@b.c\u00A0", false},
        {"a@b\u3000x.c", false}, {"a\u2028@b.c", false},
        {"a@b.c\xff", false},     // not UTF-8
        {"a@b.\xc0\xae", false},  // overlong "."
    };
    for (const auto& c : cases) EXPECT_EQ(Helpers::IsValidEmail(c.text), c.valid) << '"' << c.text << '"';
}

TEST(HelpersTest, IsValidPassword) {
    // The minimum is eight characters, not bytes. A line feed is refused, but carriage return, tab
    // and space count as characters: "aB1\r\t !?" has exactly eight. The surrogate row splits its
    // literal because a hex escape takes in following hex digits and would swallow the "1".
    const ValidatorCase cases[] = {
        {"abcdefG1", true},
        {"ÄbcdefG1", true},  // 8 characters, 9 bytes
        {"ÄbcdeG1", false},  // 7 characters, 8 bytes
        {"aB1\r\t !?", true},
        {"abcdefg1", false},  // no capital
        {"ABCDEFG1", false},  // no small letter
        {"abcdefGh", false},  // no digit
        {"abcdeG1", false},   // 7 characters
        {"abcdefG1\n", false},
        {"abc\ndefG1", false},
        {"", false},
        {"abcdefG1\xe2\x82", false},  // truncated UTF-8
        {"abcdefG\xed\xa0\x80"
         "1",
         false},  // surrogate
    };
    for (const auto& c : cases) EXPECT_EQ(Helpers::IsValidPassword(c.text), c.valid) << '"' << c.text << '"';
}

TEST(HelpersTest, IsValidUsername) {
    // One to sixteen characters from letters, digits and the hyphen; "Ä" shows that letters beyond
    // ASCII are refused.
    const ValidatorCase cases[] = {
        {"a", true},
        {"Player-01", true},
        {"abcdefghijklmnop", true},    // 16
        {"abcdefghijklmnopq", false},  // 17
        {"under_score", false},
        {"with space", false},
        {"name\n", false},
        {"Ä", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Helpers::IsValidUsername(c.text), c.valid) << '"' << c.text << '"';
}

TEST(HelpersTest, ToHexString) {
    // Each channel is multiplied by 255, truncated, and its low 8 bits printed as two digits, in
    // the order red, green, blue, alpha. 0.5 gives 127.5, so 7F; 2.0 gives 510, or 1FE, so FE;
    // -0.5 gives -127, so 81. Values too large for an integer and NaN must give 00, since C++
    // leaves their direct conversion undefined.
    const std::pair<engine::Color, const char*> cases[] = {
        {{1.0f, 0.5f, 0.0f, 1.0f}, "FF7F00FF"},
        {{0.0f, 0.0f, 0.0f, 0.0f}, "00000000"},
        {{0.999f, 0.2f, 0.1f, 0.003f}, "FE331900"},
        {{2.0f, -0.5f, -1.0f, 1.5f}, "FE81017E"},  // outside 0..1: low 8 bits of the truncation
        {{1e20f, -1e20f, std::nanf(""), 1.0f}, "FF0000FF"},
    };
    for (const auto& [color, text] : cases) {
        EXPECT_EQ(Helpers::ToHexString(color), text)
            << color.r << ' ' << color.g << ' ' << color.b << ' ' << color.a;
    }
}

TEST(HelpersTest, FormatTime) {
    // Parts that are zero are left out, and from one hour on the seconds are dropped, so 3659 is
    // just "1 hour". Hours do not roll over into days: 90061 is 25 hours and 61 seconds, shown as
    // "25 hours 1 minute". Only exactly 1 takes the singular, hence "-1 seconds".
    const std::pair<int, const char*> cases[] = {
        {0, "0 seconds"},
        {1, "1 second"},
        {59, "59 seconds"},
        {60, "1 minute"},
        {61, "1 minute 1 second"},
        {125, "2 minutes 5 seconds"},
        {3599, "59 minutes 59 seconds"},
        {3600, "1 hour"},
        {3659, "1 hour"},
        {3660, "1 hour 1 minute"},
        {7320, "2 hours 2 minutes"},
        {90061, "25 hours 1 minute"},
        {-5, "-5 seconds"},
        {-1, "-1 seconds"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(Helpers::FormatTime(seconds), text) << seconds;
}

TEST(HelpersTest, AssignValuesFillsThePairsThenDisablesTheRest) {
    std::vector<std::string> targets{"", "", ""};
    // The disable callback receives only a reference, so the index is worked out from the
    // element's address. That works only while the helper passes the list's own elements and not
    // copies.
    std::vector<int> disabled;
    Helpers::AssignValues(
        targets, std::vector<int>{7, 8},
        [](std::string& target, int value) { target = std::to_string(value); },
        [&](std::string& target) { disabled.push_back(static_cast<int>(&target - targets.data())); });
    EXPECT_EQ(targets, (std::vector<std::string>{"7", "8", ""}));
    EXPECT_EQ(disabled, std::vector<int>{2});

    std::vector<std::pair<int, int>> calls;
    // More values than targets: the third value, 30, is dropped and nothing is disabled.
    std::vector<int> two{1, 2};
    Helpers::AssignValues(
        two, std::vector<int>{10, 20, 30}, [&](int& t, int v) { calls.emplace_back(t, v); },
        [&](int&) { ADD_FAILURE() << "nothing to disable"; });
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{1, 10}, {2, 20}}));
}

TEST(HelpersTest, AssignValuesWithMissingArguments) {
    std::vector<int> targets{1, 2};
    int assigned = 0, disabledCount = 0;
    auto assign = [&](int&, int) { ++assigned; };
    auto disable = [&](int&) { ++disabledCount; };
    const std::vector<int>* noValues = nullptr;
    std::optional<std::vector<int>> noTargets;
    std::function<void(int&, int)> noAssign;

    // A null list pointer, an empty optional and an empty assign function each turn the whole call
    // into a no-op; not even the disable action runs.
    Helpers::AssignValues(targets, noValues, assign, disable);
    Helpers::AssignValues(noTargets, std::vector<int>{1}, assign, disable);
    Helpers::AssignValues(targets, std::vector<int>{1}, noAssign, disable);
    EXPECT_EQ(assigned + disabledCount, 0);

    // An empty list is present: every target is disabled.
    Helpers::AssignValues(targets, std::vector<int>{}, assign, disable);
    EXPECT_EQ(disabledCount, 2);
    // Without a disable action the surplus targets are left alone.
    Helpers::AssignValues(&targets, std::vector<int>{5}, assign);
    Helpers::AssignValues(targets, std::vector<int>{5}, assign, std::function<void(int&)>());
    // Each of the two calls above assigned one value to the first target; the first passed the
    // list by pointer and no disable action, the second an empty one.
    EXPECT_EQ(assigned, 2);
    EXPECT_EQ(disabledCount, 2);
}

TEST(HelpersTest, MapList) {
    const std::vector<int> values{1, 2, 3};
    // The order is kept, and the result's element type comes from the function, here int to
    // std::string.
    EXPECT_EQ(Helpers::MapList(values, [](int v) { return std::to_string(v * 2); }),
              (std::vector<std::string>{"2", "4", "6"}));
    const std::optional<std::vector<int>> none;
    // A missing list, a missing function and an empty list give the same empty result, so the
    // caller cannot tell them apart.
    EXPECT_TRUE(Helpers::MapList(none, [](int v) { return v; }).empty());
    EXPECT_TRUE(Helpers::MapList(values, std::function<int(int)>()).empty());
    EXPECT_TRUE(Helpers::MapList(std::vector<int>{}, [](int v) { return v; }).empty());
}

}  // namespace
}  // namespace vxc
