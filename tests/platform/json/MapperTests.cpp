/*
 * Tests the mapper between C++ records and JSON text: what is written, what is read back, and how
 * a failed read is reported. A record lists its members in a static Fields tuple, which drives
 * both WriteText and Read. A read ends in one of three states, which the tests keep apart: a
 * value, no value without an error, or a failure with a message that usually names the path.
 * Shared records come from TestRecords.h, and those needed for a single behaviour are defined next
 * to their test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/json/Mapper.h"
#include "tests/platform/json/TestRecords.h"

namespace vxc::platform::json {
namespace {

using test_records::Creature;
using test_records::Element;
using test_records::Team;
using namespace std::chrono_literals;

// Unset optionals and null pointers still get their key, with null as the value, so a reader sees
// the full set of keys. Empty containers are written as [] or {}, but an optional list without a
// value, like "tags", is null.
TEST(JsonMapper, WritesEveryFieldInDeclarationOrderWithNullForEmptyMembers) {
    Creature creature;
    creature.Name = "Zap";
    creature.Hp = 12;
    creature.Attack = Element::Electric;
    EXPECT_EQ(WriteText(creature), R"({"name":"Zap","hp":12,"attack":"electric","coins":null,"note":null})");

    Team team;
    EXPECT_EQ(
        WriteText(team),
        R"({"id":"unset","aliens":[],"scores":{},"leader":null,"reserve":null,"coach":null,"extra":null,)"
        R"("created":"1970-01-01T00:00:00Z","ended":null,"ratio":0.0,"speed":0.0,"big":0,"small":0,)"
        R"("active":true,"tags":null,"weak":[]})");
}

// Sets each member of Team to something other than its default, so one that is skipped on either
// side changes the text.
TEST(JsonMapper, RoundTripsEveryMemberKind) {
    Team team;
    team.Id = "t-1";
    team.Aliens = {Creature{"A", 1, Element::Fire, 0, ""},
                   Creature{"B", -2, Element::Poison, std::nullopt, "x"}};
    // Given as b, a but written as a, b, because std::map iterates in key order.
    team.Scores = {{"b", 2}, {"a", 1}};
    team.Leader = Creature{"L", 3, Element::Physical, 7, std::nullopt};
    team.Reserve = std::make_unique<Creature>(Creature{"R", 4, Element::Electric, {}, {}});
    team.Coach = std::make_shared<Creature>(Creature{"C", 5, Element::Fire, {}, {}});
    // Unlike the map above, a free-form value keeps its own key order: "z" stays before "a" in the
    // output.
    team.Extra = Json::parse(R"({"z":[1,2.5,{"k":null}],"a":"t"})");
    // The 123 milliseconds appear as ".123" in the text; the whole second in the next line is
    // written with no fraction at all.
    team.Created = TimePoint(1767323045123ms);
    team.Ended = TimePoint(1767323046s);
    team.Ratio = 0.1;
    // As a double this float would need many more digits; the expected text is the short "0.3".
    team.Speed = 0.3f;
    // One past 2^53 in magnitude, which a double cannot hold. Any detour through floating point
    // would change the last digit.
    team.Big = -9007199254740993;
    team.Small = 255;
    team.Active = false;
    // Covers an empty string and one that needs escaping for both quotes and a newline.
    team.Tags = std::vector<std::string>{"", "\"q\"\n"};
    team.Weak = {Element::Fire, Element::Physical};

    const std::string text = WriteText(team);
    EXPECT_EQ(text,
              R"({"id":"t-1","aliens":[{"name":"A","hp":1,"attack":"fire","coins":0,"note":""},)"
              R"({"name":"B","hp":-2,"attack":"poison","coins":null,"note":"x"}],"scores":{"a":1,"b":2},)"
              R"("leader":{"name":"L","hp":3,"attack":"physical","coins":7,"note":null},)"
              R"("reserve":{"name":"R","hp":4,"attack":"electric","coins":null,"note":null},)"
              R"("coach":{"name":"C","hp":5,"attack":"fire","coins":null,"note":null},)"
              R"("extra":{"z":[1,2.5,{"k":null}],"a":"t"},"created":"2026-01-02T03:04:05.123Z",)"
              R"("ended":"2026-01-02T03:04:06Z","ratio":0.1,"speed":0.3,"big":-9007199254740993,"small":255,)"
              R"("active":false,"tags":["","\"q\"\n"],"weak":["fire","physical"]})");

    auto read = Read<Team>(text);
    ASSERT_TRUE(read.HasValue()) << read.Error();
    // Creature and Team define no equality, so the second writing stands in for a comparison of
    // all members. The checks after it cover what is easy to lose: the exact float, and an empty
    // text as opposed to no text.
    EXPECT_EQ(WriteText(*read), text);
    EXPECT_EQ(read->Speed, 0.3f);
    EXPECT_EQ(read->Aliens[0].Note, std::optional<std::string>(""));
    EXPECT_EQ(read->Aliens[1].Coins, std::nullopt);
}

// Keys may be missing or unknown at any level. The element {"hp":5,"extra":true} still yields a
// full Creature, with Attack at its declared default, and the integer 2 is accepted for a double.
TEST(JsonMapper, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    auto team = Read<Team>(R"({"unknown":{"deep":[1]},"ratio":2,"aliens":[{"hp":5,"extra":true}]})");
    ASSERT_TRUE(team.HasValue()) << team.Error();
    EXPECT_EQ(team->Id, "unset");
    EXPECT_TRUE(team->Active);
    EXPECT_EQ(team->Ratio, 2.0);
    ASSERT_EQ(team->Aliens.size(), 1u);
    EXPECT_EQ(team->Aliens[0].Hp, 5);
    EXPECT_EQ(team->Aliens[0].Name, "");
    EXPECT_EQ(team->Aliens[0].Attack, Element::Physical);
    EXPECT_FALSE(team->Leader.has_value());
}

// A null clears a member that can be empty and is skipped for one that cannot: Id stays "unset"
// and Active stays true instead of becoming "" and false.
TEST(JsonMapper, NullSetsOptionalsEmptyAndLeavesOtherMembersAtTheirDefaults) {
    auto team = Read<Team>(
        R"({"id":null,"active":null,"aliens":null,"leader":null,"reserve":null,"extra":null,"tags":null,)"
        R"("ended":null,"created":null})");
    ASSERT_TRUE(team.HasValue()) << team.Error();
    EXPECT_EQ(team->Id, "unset");
    EXPECT_TRUE(team->Active);
    EXPECT_TRUE(team->Aliens.empty());
    EXPECT_FALSE(team->Leader);
    EXPECT_FALSE(team->Reserve);
    EXPECT_TRUE(team->Extra.is_null());
    EXPECT_FALSE(team->Tags);
    EXPECT_EQ(team->Created, TimePoint{});

    // A null element is not dropped. It becomes a default Creature, so the following elements keep
    // their index.
    auto list = Read<std::vector<Creature>>(R"([null,{"hp":2}])");
    ASSERT_TRUE(list.HasValue()) << list.Error();
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0].Hp, 0);
    EXPECT_EQ((*list)[1].Hp, 2);

    auto coins = Read<Creature>(R"({"coins":null,"note":null})");
    EXPECT_FALSE(coins->Coins);
    EXPECT_FALSE(coins->Note);
    // Zero and empty text are values, distinct from the null in the text before.
    auto zero = Read<Creature>(R"({"coins":0,"note":""})");
    EXPECT_EQ(zero->Coins, std::optional<int>(0));
    EXPECT_EQ(zero->Note, std::optional<std::string>(""));
}

// Nothing to read is not an error: Ok is true while HasValue is false. A caller therefore has to
// check HasValue before using the record, as Ok alone does not promise one.
TEST(JsonMapper, NullBlankAndEmptyTextReadAsNoRecord) {
    for (const char* text : {"", "   ", " \t\r\n ", "null", "  null  "}) {
        auto read = Read<Creature>(text);
        EXPECT_TRUE(read.Ok()) << "'" << text << "': " << read.Error();
        EXPECT_FALSE(read.HasValue()) << "'" << text << "'";
    }
    EXPECT_FALSE(ReadJson<Creature>(Json(nullptr)).HasValue());
    EXPECT_TRUE(ReadJson<Creature>(Json(nullptr)).Ok());
    EXPECT_FALSE(Read<std::vector<Creature>>("null").HasValue());
}

// A text for Team and the complete error message expected from it.
struct FailureCase {
    const char* text;
    const char* error;
};

class JsonMapperFailure : public ::testing::TestWithParam<FailureCase> {};

// One bad value anywhere gives no record at all, never a partly filled one. The message is
// compared in full, so a change of wording has to be made in the table below as well.
TEST_P(JsonMapperFailure, FailsTheWholeReadNamingThePath) {
    auto read = Read<Team>(GetParam().text);
    EXPECT_TRUE(read.Failed());
    EXPECT_FALSE(read.HasValue());
    EXPECT_EQ(read.Error(), GetParam().error);
}

// Paths join keys with dots and put list positions in brackets, counted from zero: the third
// alien's hp is "aliens[2].hp". A fault in the outermost value has no path in front. Range checks
// follow the member's type, so 3000000000 is too large for the int hp, and 256 and -1 do not fit
// the one-byte small.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonMapperFailure,
    ::testing::Values(
        FailureCase{R"({"aliens":[{},{},{"hp":"9"}]})", "aliens[2].hp: expected number, got string"},
        FailureCase{R"({"id":5})", "id: expected string, got number"},
        FailureCase{R"({"active":"true"})", "active: expected boolean, got string"},
        FailureCase{R"({"active":1})", "active: expected boolean, got number"},
        FailureCase{R"({"aliens":{}})", "aliens: expected array, got object"},
        FailureCase{R"({"leader":[]})", "leader: expected object, got array"},
        FailureCase{R"({"leader":{"coins":5.5}})", "leader.coins: expected integer, got 5.5"},
        FailureCase{R"({"leader":{"hp":3000000000}})", "leader.hp: number 3000000000 out of range"},
        FailureCase{R"({"small":256})", "small: number 256 out of range"},
        FailureCase{R"({"small":-1})", "small: number -1 out of range"},
        FailureCase{R"({"speed":1e39})", "speed: number 1e+39 out of range"},
        FailureCase{R"({"scores":{"a":1,"b":true}})", "scores.b: expected number, got boolean"},
        FailureCase{R"({"tags":["a",2]})", "tags[1]: expected string, got number"},
        FailureCase{R"({"weak":["fire","ice"]})", R"(weak[1]: unknown member name "ice")"},
        FailureCase{R"({"created":"yesterday"})", R"(created: invalid date-time "yesterday")"},
        FailureCase{R"({"ended":12})", "ended: expected date-time string, got number"},
        FailureCase{R"([])", "expected object, got array"},
        FailureCase{R"("x")", "expected object, got string"},
        FailureCase{R"({"id":"a",})",
                    "invalid JSON: parse error at line 1, column 11: syntax error while parsing object key - "
                    "unexpected '}'; expected string literal"}));

// With a list as the outermost value the path starts with the bracket, and with a map it starts
// with the key.
TEST(JsonMapper, ListsAtTheTopLevelReportTheirIndex) {
    auto read = Read<std::vector<Creature>>(R"([{"hp":1},{"attack":true}])");
    EXPECT_EQ(read.Error(), "[1].attack: expected member name or number, got boolean");
    auto ok = Read<std::vector<Creature>>(R"([{"hp":1},{"hp":2}])");
    ASSERT_TRUE(ok.HasValue());
    EXPECT_EQ(ok->at(1).Hp, 2);
    auto map = Read<std::map<std::string, Creature>>(R"({"x":{"hp":1},"y":{"hp":"2"}})");
    EXPECT_EQ(map.Error(), "y.hp: expected number, got string");
}

// What counts is the value and not its spelling: 5.0 and 2e2 are integral and fit, giving 5 and
// 200, whereas 5.5 is refused in the table above.
TEST(JsonMapper, IntegralNumbersReadIntoIntegerMembers) {
    auto read = Read<Team>(R"({"big":5.0,"small":2e2,"ratio":3,"speed":7})");
    ASSERT_TRUE(read.HasValue()) << read.Error();
    EXPECT_EQ(read->Big, 5);
    EXPECT_EQ(read->Small, 200);
    EXPECT_EQ(read->Ratio, 3.0);
    EXPECT_EQ(read->Speed, 7.0f);
    // The largest 64-bit value has to arrive exactly. One more is refused, and so is 9.3e18, which
    // is integral but just above the limit of about 9.22e18.
    EXPECT_EQ(Read<Team>(R"({"big":9223372036854775807})")->Big, INT64_MAX);
    EXPECT_TRUE(Read<Team>(R"({"big":9223372036854775808})").Failed());
    EXPECT_TRUE(Read<Team>(R"({"big":9.3e18})").Failed());
}

// Reading replaces the content instead of adding to it: [9] over the default 1, 2, 3 leaves a
// single element, and "keep" disappears from the map.
TEST(JsonMapper, ListsAndDictionariesReplaceTheirDefaultContent) {
    struct Holder {
        std::vector<int> List{1, 2, 3};
        std::map<std::string, int> Map{{"keep", 1}};
        static constexpr auto Fields() {
            return std::tuple{Field("list", &Holder::List), Field("map", &Holder::Map)};
        }
    };
    auto read = Read<Holder>(R"({"list":[9],"map":{"new":2}})");
    ASSERT_TRUE(read.HasValue());
    EXPECT_EQ(read->List, std::vector<int>{9});
    EXPECT_EQ(read->Map, (std::map<std::string, int>{{"new", 2}}));
}

// Mixes two plain fields with four marked OmitEmpty, covering the kinds that can be empty:
// optional texts, an owning pointer and a raw JSON value.
struct Request {
    std::string Type = "coins_pack";
    int Multiplier = 1;
    std::optional<std::string> Alien;
    std::optional<std::string> Egg;
    std::unique_ptr<Creature> Pet;
    Json Raw;
    static constexpr auto Fields() {
        using namespace json;
        // The flag is set per field, so the same type can be written as null in one record and
        // left out in another.
        return std::tuple{Field("tx_type", &Request::Type),
                          Field("multiplier", &Request::Multiplier),
                          Field("alien", &Request::Alien, FieldFlag::OmitEmpty),
                          Field("egg", &Request::Egg, FieldFlag::OmitEmpty),
                          Field("pet", &Request::Pet, FieldFlag::OmitEmpty),
                          Field("raw", &Request::Raw, FieldFlag::OmitEmpty)};
    }
};

// Empty means holding no value, not holding a zero-like one. A raw false and an empty Alien text
// are both written once set. Alien is set last but appears before "egg", since the order comes
// from Fields.
TEST(JsonMapper, OmitEmptyLeavesOutMembersWithoutAValue) {
    Request request;
    EXPECT_EQ(WriteText(request), R"({"tx_type":"coins_pack","multiplier":1})");
    request.Egg = "e1";
    request.Raw = false;
    EXPECT_EQ(WriteText(request), R"({"tx_type":"coins_pack","multiplier":1,"egg":"e1","raw":false})");
    request.Alien = "";
    EXPECT_EQ(WriteText(request),
              R"({"tx_type":"coins_pack","multiplier":1,"alien":"","egg":"e1","raw":false})");
}

// The later of two keys that write the same state wins, and setters run with their side effects.
class Stamp {
public:
    const std::string& Uid() const { return _uid; }
    // Counts the call before looking at the text, so a test can tell a setter that ignored an
    // empty uid from one that never ran.
    void SetUid(const std::string& uid) {
        ++SetCalls;
        if (!uid.empty()) _uid = uid;
    }
    std::int64_t Binary() const { return _seconds * 10; }
    // Binary is a second view of _seconds, ten times as large. The integer division drops a
    // remainder: 70 stores 7, and 75 would store 7 as well.
    void SetBinary(std::int64_t binary) { _seconds = binary / 10; }
    std::int64_t Seconds() const { return _seconds; }
    void SetSeconds(std::int64_t seconds) {
        // Throws before the assignment, so a refused value leaves _seconds as it was.
        if (seconds < 0) throw std::invalid_argument("negative seconds");
        _seconds = seconds;
    }

    std::optional<bool> Bet() const { return _bet; }
    // Takes an optional, which is what lets the mapper pass a null on to it.
    void SetBet(std::optional<bool> bet) {
        ++BetCalls;
        _bet = bet;
    }

    // Public and absent from Fields: the counters are for the tests and do not appear in the JSON.
    int SetCalls = 0;
    int BetCalls = 0;

    static constexpr auto Fields() {
        using namespace json;
        // Property names a getter for writing and a setter for reading instead of a data member.
        // "binary" and "seconds" end in the same state, so their order in the text decides the
        // result.
        return std::tuple{Property("uid", &Stamp::Uid, &Stamp::SetUid),
                          Property("binary", &Stamp::Binary, &Stamp::SetBinary),
                          Property("seconds", &Stamp::Seconds, &Stamp::SetSeconds),
                          Property("bet", &Stamp::Bet, &Stamp::SetBet)};
    }

private:
    std::string _uid;
    std::int64_t _seconds = 0;
    // Starts as true so that a null which reached the setter can be told from one that was
    // skipped.
    std::optional<bool> _bet = true;
};

// Setters run in the order of the keys in the text, not in that of Fields. With seconds 5 and then
// binary 70 the result is 70 / 10 = 7; the other way round 5 is left.
TEST(JsonMapper, PropertiesReadThroughSettersInTextOrder) {
    auto first = Read<Stamp>(R"({"seconds":5,"binary":70})");
    ASSERT_TRUE(first.HasValue()) << first.Error();
    EXPECT_EQ(first->Seconds(), 7);
    auto second = Read<Stamp>(R"({"binary":70,"seconds":5})");
    EXPECT_EQ(second->Seconds(), 5);

    auto noUid = Read<Stamp>(R"({"uid":""})");
    EXPECT_EQ(noUid->SetCalls, 1);
    EXPECT_EQ(noUid->Uid(), "");
    EXPECT_EQ(Read<Stamp>("{}")->SetCalls, 0);
    // SetUid takes a plain string, which cannot stand for null, so it is not called.
    EXPECT_EQ(Read<Stamp>(R"({"uid":null})")->SetCalls, 0);
    // A null reaches the setter of a property that can hold no value.
    auto undecided = Read<Stamp>(R"({"bet":null})");
    EXPECT_EQ(undecided->BetCalls, 1);
    EXPECT_EQ(undecided->Bet(), std::nullopt);

    Stamp stamp;
    stamp.SetUid("m1");
    stamp.SetSeconds(3);
    EXPECT_EQ(WriteText(stamp), R"({"uid":"m1","binary":30,"seconds":3,"bet":true})");
}

// The exception is turned into a failed result carrying its what() text, here without a path in
// front.
TEST(JsonMapper, AThrowingSetterFailsTheReadWithoutEscaping) {
    auto read = Read<Stamp>(R"({"seconds":-1})");
    EXPECT_TRUE(read.Failed());
    EXPECT_EQ(read.Error(), "negative seconds");
}

// Its field pointers have the type of a Base member, which C++ also accepts on a Derived object.
// That is what makes the tuple reusable.
struct Base {
    std::string Title;
    std::string Key;
    static constexpr auto Fields() {
        return std::tuple{json::Field("title", &Base::Title), json::Field("key", &Base::Key)};
    }
};
struct Derived : Base {
    std::optional<bool> Selected;
    // Hides the Fields of Base, so the base entries have to be joined in by hand. Without the
    // tuple_cat, "title" and "key" would be missing from the JSON of a Derived.
    static constexpr auto Fields() {
        return std::tuple_cat(Base::Fields(), std::tuple{json::Field("selected", &Derived::Selected)});
    }
};

// Base fields come first in the output; when reading, the keys may come in any order.
TEST(JsonMapper, DerivedRecordsCarryTheirBaseFieldsFirst) {
    Derived derived;
    derived.Title = "T";
    EXPECT_EQ(WriteText(derived), R"({"title":"T","key":"","selected":null})");
    auto read = Read<Derived>(R"({"selected":true,"key":"k"})");
    EXPECT_EQ(read->Key, "k");
    EXPECT_EQ(read->Selected, std::optional<bool>(true));
}

// Two text members, of which one carries NumberAsText, so the plain one shows what happens without
// the flag.
struct Reply {
    std::string Multiplier;
    std::string Id;
    static constexpr auto Fields() {
        using namespace json;
        return std::tuple{Field("multiplier", &Reply::Multiplier, FieldFlag::NumberAsText),
                          Field("id", &Reply::Id)};
    }
};

// The flag widens what is accepted and replaces nothing: 3 and 2.5 become text, "4" still reads as
// it is, and a boolean is refused as before.
TEST(JsonMapper, NumberAsTextReadsANumberIntoATextMember) {
    EXPECT_EQ(Read<Reply>(R"({"multiplier":3})")->Multiplier, "3");
    EXPECT_EQ(Read<Reply>(R"({"multiplier":2.5})")->Multiplier, "2.5");
    EXPECT_EQ(Read<Reply>(R"({"multiplier":"4"})")->Multiplier, "4");
    EXPECT_EQ(Read<Reply>(R"({"multiplier":true})").Error(), "multiplier: expected string, got boolean");
    EXPECT_EQ(Read<Reply>(R"({"id":3})").Error(), "id: expected string, got number");
}

// Write builds the JSON value that WriteText would print. The first key has to be "name", which
// shows that the value keeps the order of Fields instead of sorting its keys.
TEST(JsonMapper, WriteGivesTheSameValueAsTheText) {
    Creature creature;
    creature.Coins = 4;
    const Json value = Write(creature);
    ASSERT_TRUE(value.is_object());
    EXPECT_EQ(value.begin().key(), "name");
    EXPECT_EQ(value["coins"], 4);
    EXPECT_EQ(Dump(value), WriteText(creature));
    EXPECT_EQ(ReadJson<Creature>(value)->Coins, std::optional<int>(4));
    EXPECT_EQ(WriteText(std::vector<Creature>{}), "[]");
}

}  // namespace
}  // namespace vxc::platform::json
