/*
 * Checks that the profile records survive a trip from JSON text to object and back, and that arena
 * collectibles are gathered by category. The first four tests run tables of rows; where a table
 * mixes record types, each row carries its own RoundTrip instantiation as a std::function, so one
 * loop serves them all. RoundTrip folds written JSON, no record and a failure message into one
 * string, which turns success and failure alike into text comparisons. Those comparisons are
 * exact, so key order, spacing and the case of enum names all count. The last test calls
 * GetRelevantData on records built in code and on one read through ReadOrFail.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/ArenaCollectibleCategory.h"
#include "core/records/ArenaCollectibleData.h"
#include "core/records/ArenaCollectiblesData.h"
#include "core/records/BorderCollectibleData.h"
#include "core/records/CollectibleDataBase.h"
#include "core/records/EmoteCollectibleData.h"
#include "core/records/PlayerProfileData.h"
#include "core/records/TrophyCollectibleData.h"
#include "core/records/TrophyRarity.h"
#include "core/records/UserDetails.h"
#include "core/records/UserTrophy.h"
#include "platform/json/Mapper.h"
#include "tests/core/records/RecordRoundTrip.h"

namespace vxc {
namespace {

using ::testing::ElementsAre;
using testing::Fresh;
using testing::RoundTrip;
using ::testing::StartsWith;

namespace json = platform::json;

using TextFunction = std::function<std::string(std::string_view)>;

// Spliced into the PlayerProfileData row, so it must already have the writer's exact form: no
// spaces, keys in written order, enum names starting in lower case. The outer rarity and the one
// inside user_trophy differ, so mixing up the two fields would show.
const std::string TROPHY_TEXT =
    R"({"title":"Champion","key":"trophy_champ","user_trophy":{"rarity":"silver",)"
    R"("unlocked_at":"2026-01-15T09:00:00Z"},"rarity":"mythical"})";
const std::string EMOTE_TEXT =
    R"({"title":"Wave","key":"emote_wave","uid":"em-1","unlocked":null,"selected":true,"user_order":2})";
const std::string BORDER_TEXT =
    R"({"title":"Gold rim","key":"border_gold","uid":"b-1","unlocked":true,"selected":null})";
// The keys are battle_arenas, but the category value is written battle_Arenas, because only the
// first letter of the enum name is lowered. The reader would take another case, yet the round trip
// would then no longer give back the same text.
const std::string ARENAS_TEXT =
    R"({"profiles":[{"title":"Nebula","key":"arena_nebula","uid":"ar-1","category":"profiles","unlocked":true,)"
    R"("selected":false}],"open_universe":null,"battle_arenas":[{"title":"Crater","key":"arena_crater",)"
    R"("uid":"ar-2","category":"battle_Arenas","unlocked":false,"selected":null}]})";

// For tests that look at fields instead of text. EXPECT_TRUE is used because ASSERT macros need a
// function returning void; after a failed read the test goes on with a default-constructed record,
// so later failures may only be a result of this one.
template <class T>
T ReadOrFail(std::string_view text) {
    auto read = json::Read<T>(text);
    EXPECT_TRUE(read.HasValue()) << read.Error();
    return read.HasValue() ? std::move(read).Value() : T{};
}

TEST(ProfileRecords, RoundTripTheServersTextsKeyForKeyWithNullsAndOrderKept) {
    struct Row {
        const char* record;
        TextFunction roundTrip;
        std::string text;
    };
    // Optional parts appear both filled and null across these rows. The fraction in 09:00:00.125Z
    // must come back, while the whole second 09:00:00Z in TROPHY_TEXT must come back without one.
    const std::vector<Row> rows = {
        {"PlayerProfileData", RoundTrip<PlayerProfileData>,
         R"({"trophies":[)" + TROPHY_TEXT + R"(],"emotes":[)" + EMOTE_TEXT + R"(],"borders":[)" +
             BORDER_TEXT + R"(],"arenas":)" + ARENAS_TEXT + "}"},
        {"TrophyCollectibleData not held", RoundTrip<TrophyCollectibleData>,
         R"({"title":"Sprinter","key":"trophy_run","user_trophy":null,"rarity":"none"})"},
        {"UserTrophy", RoundTrip<UserTrophy>,
         R"({"rarity":"diamond","unlocked_at":"2026-01-15T09:00:00.125Z"})"},
        {"EmoteCollectibleData", RoundTrip<EmoteCollectibleData>,
         R"({"title":"Cry","key":"emote_cry","uid":"em-2","unlocked":false,"selected":null,"user_order":null})"},
        {"CollectibleDataBase", RoundTrip<CollectibleDataBase>,
         R"({"title":"Gold rim","key":"border_gold"})"},
        {"UserDetails", RoundTrip<UserDetails>,
         R"({"first_name":"Ada","last_name":"Byte","username":"ada","coins":1250,"is_connected":false,)"
         R"("account_id":"acc-42"})"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.record);
        // Input and expected output are the same string, so a key dropped, added or moved, or a
        // null turned into a default, fails here.
        EXPECT_EQ(row.roundTrip(row.text), row.text);
    }

    // The round trip cannot tell which member held a value, so the members are read directly as
    // well.
    const EmoteCollectibleData emote = ReadOrFail<EmoteCollectibleData>(EMOTE_TEXT);
    EXPECT_FALSE(emote.Unlocked.has_value()) << "a null unlocked reads as no value";
    // Comparing an optional with a plain value is false when the optional is empty, so this also
    // checks that a value is present.
    EXPECT_EQ(emote.Selected, true);
    EXPECT_EQ(emote.UserOrder, 2);
}

TEST(ProfileRecords, MissingKeysKeepTheConstructedValues) {
    struct Row {
        const char* record;
        TextFunction roundTrip;
        std::string fresh;
    };
    const std::vector<Row> rows = {
        {"PlayerProfileData", RoundTrip<PlayerProfileData>, Fresh<PlayerProfileData>()},
        {"ArenaCollectiblesData", RoundTrip<ArenaCollectiblesData>, Fresh<ArenaCollectiblesData>()},
        {"ArenaCollectibleData", RoundTrip<ArenaCollectibleData>, Fresh<ArenaCollectibleData>()},
        {"BorderCollectibleData", RoundTrip<BorderCollectibleData>, Fresh<BorderCollectibleData>()},
        {"EmoteCollectibleData", RoundTrip<EmoteCollectibleData>, Fresh<EmoteCollectibleData>()},
        {"TrophyCollectibleData", RoundTrip<TrophyCollectibleData>, Fresh<TrophyCollectibleData>()},
        {"UserTrophy", RoundTrip<UserTrophy>, Fresh<UserTrophy>()},
        {"UserDetails", RoundTrip<UserDetails>, Fresh<UserDetails>()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.record);
        // The unknown key neither fails the read nor is written back, and the record's own keys
        // are all absent, so the result must equal a freshly constructed record.
        EXPECT_EQ(row.roundTrip(R"({"unknown":1})"), row.fresh);
        EXPECT_EQ(row.roundTrip(""), "<none>");
    }
    // The loop compares two outputs of the same writer and would not notice a changed default;
    // these literals pin the defaults down. Lists start as empty arrays, but the three arena
    // groups start as null, so a group that is absent stays distinct from one that is empty.
    EXPECT_EQ(Fresh<PlayerProfileData>(),
              R"({"trophies":[],"emotes":[],"borders":[],)"
              R"("arenas":{"profiles":null,"open_universe":null,"battle_arenas":null}})");
    EXPECT_EQ(Fresh<ArenaCollectibleData>(),
              R"({"title":"","key":"","uid":"","category":"none","unlocked":false,"selected":null})");
    EXPECT_EQ(
        Fresh<UserDetails>(),
        R"({"first_name":"","last_name":"","username":"","coins":0,"is_connected":false,"account_id":""})");
}

TEST(ProfileRecords, CategoriesAndTrophyTiersAreWrittenLowerFirstAndReadByNameInAnyCaseOrNumber) {
    // Both members are raw JSON fragments pasted into an object, so names carry their own quotes
    // and bare numbers do not.
    struct Row {
        std::string in;
        std::string out;
    };
    // A number works bare or in quotes: 1 gives profiles and "2" gives open_Universe. Writing
    // always uses the name, whichever form was read.
    const std::vector<Row> categories = {
        {R"("OPEN_UNIVERSE")", R"("open_Universe")"},
        {R"("Battle_Arenas")", R"("battle_Arenas")"},
        {"1", R"("profiles")"},
        {R"("2")", R"("open_Universe")"},
    };
    for (const Row& row : categories) {
        SCOPED_TRACE(row.in);
        EXPECT_EQ(RoundTrip<ArenaCollectibleData>(R"({"category":)" + row.in + "}"),
                  R"({"title":"","key":"","uid":"","category":)" + row.out +
                      R"(,"unlocked":false,"selected":null})");
    }
    const std::vector<Row> tiers = {
        {R"("LEGENDARY")", R"("legendary")"},
        {"10", R"("mythical")"},
        {R"("iron")", R"("iron")"},
    };
    for (const Row& row : tiers) {
        SCOPED_TRACE(row.in);
        // Only rarity is given, so unlocked_at keeps its constructed value, which is written as
        // the start of 1970. For 10 the whole result is
        // {"rarity":"mythical","unlocked_at":"1970-01-01T00:00:00Z"}.
        EXPECT_EQ(RoundTrip<UserTrophy>(R"({"rarity":)" + row.in + "}"),
                  R"({"rarity":)" + row.out + R"(,"unlocked_at":"1970-01-01T00:00:00Z"})");
    }
}

TEST(ProfileRecords, AWrongTypedValueFailsTheWholeRecordNamingItsPath) {
    struct Row {
        TextFunction roundTrip;
        std::string text;
        std::string path;
    };
    // List indexes in a path count from zero: in the borders row the null at index 0 is accepted
    // and the text "yes" at index 1 is reported as borders[1].unlocked. Quoted numbers are refused
    // for user_order and coins, although the enums accept them, and an enum name or number outside
    // its set fails too.
    const std::vector<Row> rows = {
        {RoundTrip<PlayerProfileData>, R"({"emotes":[{"user_order":"1"}]})", "emotes[0].user_order"},
        {RoundTrip<PlayerProfileData>, R"({"arenas":{"profiles":{}}})", "arenas.profiles"},
        {RoundTrip<PlayerProfileData>, R"({"arenas":{"open_universe":[{"category":"lava"}]}})",
         "arenas.open_universe[0].category"},
        {RoundTrip<PlayerProfileData>, R"({"arenas":{"battle_arenas":[{"category":7}]}})",
         "arenas.battle_arenas[0].category"},
        {RoundTrip<PlayerProfileData>, R"({"trophies":[{"user_trophy":{"unlocked_at":"yesterday"}}]})",
         "trophies[0].user_trophy.unlocked_at"},
        {RoundTrip<PlayerProfileData>, R"({"trophies":[{"rarity":"wood"}]})", "trophies[0].rarity"},
        {RoundTrip<PlayerProfileData>, R"({"borders":[{"unlocked":null},{"unlocked":"yes"}]})",
         "borders[1].unlocked"},
        {RoundTrip<PlayerProfileData>, R"({"borders":[{"title":7}]})", "borders[0].title"},
        {RoundTrip<UserDetails>, R"({"coins":"100"})", "coins"},
        {RoundTrip<UserDetails>, R"({"is_connected":"false"})", "is_connected"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // Only the start is pinned, such as "<failed> coins: " for the first UserDetails row; the
        // reader's wording after the path may change freely.
        EXPECT_THAT(row.roundTrip(row.text), StartsWith("<failed> " + row.path + ": "));
    }
}

// Sets just the uid, which identifies the entry in the expectations, and the category, which
// GetRelevantData selects by.
ArenaCollectibleData Entry(std::string uid, ArenaCollectibleCategory category) {
    ArenaCollectibleData entry;
    entry.Uid = std::move(uid);
    entry.Category = category;
    return entry;
}

// Keeps the order of the entries, so ElementsAre checks which entries were chosen and their
// sequence in one go.
std::vector<std::string> UidsOf(const std::vector<ArenaCollectibleData>& entries) {
    std::vector<std::string> uids;
    for (const ArenaCollectibleData& entry : entries) uids.push_back(entry.Uid);
    return uids;
}

TEST(ProfileRecords, GetRelevantDataGathersByEachEntrysOwnCategoryGroupByGroup) {
    using enum ArenaCollectibleCategory;
    EXPECT_TRUE(ArenaCollectiblesData{}.GetRelevantData(Profiles).empty()) << "all three groups none";

    ArenaCollectiblesData arenas;
    // p2 sits in the Profiles group but carries another category, and b1 is the reverse case, so
    // selecting by group instead of by category would give different lists.
    arenas.Profiles = std::vector{Entry("p1", Profiles), Entry("p2", Open_Universe), Entry("p3", Profiles)};
    arenas.BattleArenas = std::vector{Entry("b1", Profiles), Entry("b2", Battle_Arenas)};
    // The unset OpenUniverse group adds nothing and is no error: p1 and p3 come from the first
    // group, b1 from the last.
    EXPECT_THAT(UidsOf(arenas.GetRelevantData(Profiles)), ElementsAre("p1", "p3", "b1"));
    EXPECT_THAT(UidsOf(arenas.GetRelevantData(Open_Universe)), ElementsAre("p2"));
    EXPECT_THAT(UidsOf(arenas.GetRelevantData(Battle_Arenas)), ElementsAre("b2"));
    EXPECT_TRUE(arenas.GetRelevantData(None).empty());

    arenas.OpenUniverse = std::vector{Entry("o1", Open_Universe), Entry("o2", Profiles)};
    // OpenUniverse was assigned last, yet o2 lands between p3 and b1: the order follows the fixed
    // sequence of groups, then the order inside each.
    EXPECT_THAT(UidsOf(arenas.GetRelevantData(Profiles)), ElementsAre("p1", "p3", "o2", "b1"));

    // Read from the profile reply: one group null, one left out.
    const PlayerProfileData profile = ReadOrFail<PlayerProfileData>(
        R"({"arenas":{"open_universe":null,"battle_arenas":[{"uid":"b9","category":"PROFILES"}]}})");
    EXPECT_FALSE(profile.Arenas.Profiles.has_value());
    EXPECT_THAT(UidsOf(profile.Arenas.GetRelevantData(Profiles)), ElementsAre("b9"));
}

}  // namespace
}  // namespace vxc
