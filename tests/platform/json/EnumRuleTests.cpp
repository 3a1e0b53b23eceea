/*
 * Exercises the five enum rules of the JSON mapper in both directions, together with the lookup
 * helpers that take names or texts directly. An enum supplies its table through a free constexpr
 * function, EnumMembers for member names or EnumTexts for separate wire texts, and the record
 * Rules ties its members to the rules through Fields. The tests write Rules to text, or read a
 * text and compare the outcome with a default record that has one change applied. They share no
 * state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "platform/json/Mapper.h"

namespace vxc::enum_rule_tests {

namespace json = vxc::platform::json;

// The numbers have gaps on purpose of use: 3 and 15 below are Phase values without a member, which
// lets the tests tell a number that fits the type from a number that has a name.
enum class Phase : std::int32_t { None = 0, Opponent_Choose = 1, Choose_Boon = 9, Waiting_Accept = 14 };
// The parameter has no name because the overload is chosen by its type alone; the value passed is
// never looked at.
constexpr auto EnumMembers(Phase) {
    using enum Phase;
    return json::EnumTable<Phase>({{None, "None"},
                                   {Opponent_Choose, "Opponent_Choose"},
                                   {Choose_Boon, "Choose_Boon"},
                                   {Waiting_Accept, "Waiting_Accept"}});
}

// NORTH_AMERICA is spelled with an underscore in code and a space on the wire, so a mix-up of
// member name and wire text shows up in the results.
enum class Zone : std::int32_t { EUROPE = 4, NORTH_AMERICA = 5 };
constexpr auto EnumTexts(Zone) {
    using enum Zone;
    // With the Text rule these strings are matched exactly: "NORTH AMERICA" reads, while
    // "NORTH_AMERICA" and "North America" both fail.
    return json::EnumTable<Zone>({{EUROPE, "EUROPE"}, {NORTH_AMERICA, "NORTH AMERICA"}});
}

// Nested in a class, as the shared constants are; the table is found in the enclosing namespace.
struct Constants {
    enum class Action : std::int32_t { FIRST = 0, SECOND = 1, DOUBLE_ATTACK = 2, OpenUniverse = 3 };
};
constexpr auto EnumMembers(Constants::Action) {
    using enum Constants::Action;
    return json::EnumTable<Constants::Action>({{FIRST, "FIRST"},
                                               {SECOND, "SECOND"},
                                               {DOUBLE_ATTACK, "DOUBLE_ATTACK"},
                                               {OpenUniverse, "OpenUniverse"}});
}

// Has no table, since the Number rule works on the bare value. The one-byte underlying type sets
// the range: 200 reads although no member has it, 256 is refused.
enum class Size : std::uint8_t { Small = 0, Large = 1 };

// Carries one member for each rule, plus an optional one. The initialisers matter to the read
// test, which expects members absent from the text to keep exactly these values.
struct Rules {
    Constants::Action Camel = Constants::Action::FIRST;
    Constants::Action Lower = Constants::Action::FIRST;
    Phase Name = Phase::None;
    Zone Text = Zone::EUROPE;
    Size Number = Size::Small;
    std::optional<Phase> Maybe;

    // The order of this tuple is the order of the keys in the written text, so moving an entry
    // breaks the expected strings below.
    static constexpr auto Fields() {
        using namespace json;
        return std::tuple{Field("camel", &Rules::Camel, EnumRule::Camel),
                          Field("lower", &Rules::Lower, EnumRule::LowerFirst),
                          Field("name", &Rules::Name, EnumRule::Name),
                          Field("text", &Rules::Text, EnumRule::Text),
                          Field("number", &Rules::Number, EnumRule::Number),
                          Field("maybe", &Rules::Maybe, EnumRule::Name)};
    }
};

// Writes the defaults first and then a second value for each member. FIRST shows the two lowering
// rules apart: Camel lowers the whole leading run to "first", LowerFirst touches one letter and
// gives "fIRST".
TEST(JsonEnumRules, WriteEachRule) {
    Rules rules;
    EXPECT_EQ(json::WriteText(rules),
              R"({"camel":"first","lower":"fIRST","name":"None","text":"EUROPE","number":0,"maybe":null})");
    rules.Camel = Constants::Action::DOUBLE_ATTACK;
    rules.Lower = Constants::Action::OpenUniverse;
    rules.Name = Phase::Waiting_Accept;
    rules.Text = Zone::NORTH_AMERICA;
    rules.Number = Size::Large;
    rules.Maybe = Phase::Choose_Boon;
    EXPECT_EQ(json::WriteText(rules),
              R"({"camel":"double_ATTACK","lower":"openUniverse","name":"Waiting_Accept",)"
              R"("text":"NORTH AMERICA","number":1,"maybe":"Choose_Boon"})");
}

// A value outside the table is still written instead of failing. Under Camel 42 becomes a plain
// number, while under Text 7 becomes the string "7", so that key stays a string.
TEST(JsonEnumRules, ValuesWithoutAMemberAreWrittenAsTheirNumber) {
    Rules rules;
    rules.Camel = static_cast<Constants::Action>(42);
    rules.Text = static_cast<Zone>(7);
    EXPECT_EQ(json::WriteText(rules),
              R"({"camel":42,"lower":"fIRST","name":"None","text":"7","number":0,"maybe":null})");
}

// CamelCase lowers capitals from the start until the next letter is a small one or the run ends.
// In "URLValue" the V is followed by "a" and stays, giving "urlValue"; in "DOUBLE_ATTACK" the
// underscore ends the run. A single leading capital, as in "Lfg", is lowered even so.
TEST(JsonEnumRules, CamelCaseLowersTheLeadingCapitals) {
    EXPECT_EQ(json::CamelCase("FIRST"), "first");
    EXPECT_EQ(json::CamelCase("DOUBLE_ATTACK"), "double_ATTACK");
    EXPECT_EQ(json::CamelCase("OpenUniverse"), "openUniverse");
    EXPECT_EQ(json::CamelCase("URLValue"), "urlValue");
    EXPECT_EQ(json::CamelCase("Lfg"), "lfg");
    EXPECT_EQ(json::CamelCase("lower"), "lower");
    EXPECT_EQ(json::CamelCase(""), "");
    EXPECT_EQ(json::LowerFirst("Open_Universe"), "open_Universe");
    EXPECT_EQ(json::LowerFirst("FIRST"), "fIRST");
}

// Pairs a text with the edit it should cause. A plain function pointer is enough because the
// lambdas in the table capture nothing.
struct ReadCase {
    const char* json;
    void (*change)(Rules&);  // what the text changes from a constructed record
};

// Compares member by member, so a member added to Rules has to be added here too, or a wrong read
// of it would go unnoticed.
bool SameRules(const Rules& a, const Rules& b) {
    return a.Camel == b.Camel && a.Lower == b.Lower && a.Name == b.Name && a.Text == b.Text &&
           a.Number == b.Number && a.Maybe == b.Maybe;
}

// Camel, LowerFirst and Name differ in what they write but read alike: names in any letter case,
// integral numbers such as 1.0, and digits in quotes, where "2" gives DOUBLE_ATTACK.
TEST(JsonEnumRules, NameRulesReadNamesInAnyCaseNumbersAndDigitTexts) {
    using A = Constants::Action;
    const ReadCase cases[] = {
        {R"({"camel":"second"})", [](Rules& r) { r.Camel = A::SECOND; }},
        {R"({"camel":"Second"})", [](Rules& r) { r.Camel = A::SECOND; }},
        {R"({"camel":"double_attack"})", [](Rules& r) { r.Camel = A::DOUBLE_ATTACK; }},
        {R"({"camel":1})", [](Rules& r) { r.Camel = A::SECOND; }},
        {R"({"camel":1.0})", [](Rules& r) { r.Camel = A::SECOND; }},
        {R"({"camel":"2"})", [](Rules& r) { r.Camel = A::DOUBLE_ATTACK; }},
        {R"({"lower":"OPENUNIVERSE"})", [](Rules& r) { r.Lower = A::OpenUniverse; }},
        {R"({"name":"waiting_accept"})", [](Rules& r) { r.Name = Phase::Waiting_Accept; }},
        {R"({"name":"CHOOSE_BOON"})", [](Rules& r) { r.Name = Phase::Choose_Boon; }},
        {R"({"name":"14"})", [](Rules& r) { r.Name = Phase::Waiting_Accept; }},
        {R"({"maybe":"choose_boon"})", [](Rules& r) { r.Maybe = Phase::Choose_Boon; }},
        {R"({"maybe":null})", [](Rules&) {}},
        {R"({"text":"NORTH AMERICA"})", [](Rules& r) { r.Text = Zone::NORTH_AMERICA; }},
        {R"({"number":1})", [](Rules& r) { r.Number = Size::Large; }},
        {R"({"number":200})", [](Rules& r) { r.Number = static_cast<Size>(200); }},
    };
    for (const auto& c : cases) {
        auto read = json::Read<Rules>(c.json);
        // Stops the test here on failure, because the lines after it dereference the result.
        ASSERT_TRUE(read.HasValue()) << c.json << ": " << read.Error();
        // Starting from the defaults also proves that reading one key leaves the other members
        // alone.
        Rules expected;
        c.change(expected);
        EXPECT_TRUE(SameRules(*read, expected)) << c.json;
    }
}

// Reading is stricter than writing: 15 has no member and fails as a number and as "15", though an
// unnamed value can be written. Errors start with the key, followed by the offending value or the
// JSON type found.
TEST(JsonEnumRules, UnknownOrMistypedValuesFailTheRecord) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"name":"Waiting Accept"})", R"(name: unknown member name "Waiting Accept")"},
        {R"({"name":15})", "name: unknown member number 15"},
        {R"({"name":"15"})", R"(name: unknown member name "15")"},
        {R"({"name":"-1"})", R"(name: unknown member name "-1")"},
        {R"({"name":1.5})", "name: expected integer, got 1.5"},
        {R"({"name":true})", "name: expected member name or number, got boolean"},
        {R"({"text":"North America"})", R"(text: unknown text "North America")"},
        {R"({"text":"NORTH_AMERICA"})", R"(text: unknown text "NORTH_AMERICA")"},
        {R"({"text":5})", "text: expected string, got number"},
        {R"({"number":"Large"})", "number: expected number, got string"},
        {R"({"number":256})", "number: number 256 out of range"},
    };
    for (const auto& [text, error] : cases) {
        auto read = json::Read<Rules>(text);
        EXPECT_TRUE(read.Failed()) << text;
        EXPECT_EQ(read.Error(), error) << text;
    }
}

TEST(JsonEnumRules, HelpersLookUpNamesAndTexts) {
    EXPECT_EQ(json::MemberName(Phase::Choose_Boon), std::optional<std::string_view>("Choose_Boon"));
    // 3 lies between two declared members, so the cast is valid but there is no name to return.
    EXPECT_EQ(json::MemberName(static_cast<Phase>(3)), std::nullopt);
    EXPECT_EQ(json::FindMember<Phase>("choose_boon"), Phase::Choose_Boon);
    // Exact switches off the case folding that is the default in the line above. It does not
    // switch off digit texts: "14" is still found by its number.
    EXPECT_EQ(json::FindMember<Phase>("choose_boon", json::LetterCase::Exact), std::nullopt);
    EXPECT_EQ(json::FindMember<Phase>("14", json::LetterCase::Exact), Phase::Waiting_Accept);
    EXPECT_EQ(json::WireText(Zone::NORTH_AMERICA), std::optional<std::string_view>("NORTH AMERICA"));
    EXPECT_EQ(json::FindWireText<Zone>("NORTH AMERICA"), Zone::NORTH_AMERICA);
    EXPECT_EQ(json::FindWireText<Zone>("north america"), std::nullopt);
}

}  // namespace vxc::enum_rule_tests
