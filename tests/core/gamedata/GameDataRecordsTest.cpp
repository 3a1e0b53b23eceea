/*
 * Checks the game-data records against the server's JSON: texts must survive reading and writing
 * unchanged, missing keys must leave constructed values alone, and a wrong value must fail the
 * record with the path to it. These tests are tables whose rows pair a RoundTrip instantiation,
 * held in a std::function, with a text, so unrelated record types share one loop. The shared text
 * constants nest inside one another. The remaining tests cover what the records compute: arena
 * labels, the merged alien list, alien lookup and egg totals.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/gamedata/BattleArenaData.h"
#include "core/gamedata/BattleArenaRewards.h"
#include "core/gamedata/BattleArenasData.h"
#include "core/gamedata/CoinPackItem.h"
#include "core/gamedata/DailyTaskData.h"
#include "core/gamedata/GameStatusData.h"
#include "core/gamedata/LeaderboardData.h"
#include "core/gamedata/MaintenanceData.h"
#include "core/gamedata/ShopRaritySection.h"
#include "core/gamedata/ShopReward.h"
#include "core/gamedata/ShopRewards.h"
#include "core/gamedata/TimeData.h"
#include "core/records/OwnedAlien.h"
#include "platform/json/Mapper.h"
#include "tests/core/records/RecordRoundTrip.h"
#include "tests/core/records/RecordSamples.h"

namespace vxc {
namespace {

using testing::ALIEN_TEXT;
using ::testing::ElementsAre;
using testing::Fresh;
using testing::OWNED_ALIEN_TEXT;
using testing::RoundTrip;
using ::testing::StartsWith;
using testing::TASK_TEXT;
using namespace std::chrono_literals;

namespace json = platform::json;

using TextFunction = std::function<std::string(std::string_view)>;

// Compared as text after a round trip, so its keys stand in the order the writer emits them and
// its values in the form it prints, such as the half second as ".5Z".
const std::string ARENA_TEXT =
    R"({"uid":"ba-1","available_aliens":[)" + OWNED_ALIEN_TEXT +
    R"(],"start_at":"2026-03-01T00:00:00Z","end_at":"2026-03-31T23:59:59.5Z","rarity_uncommon":false,)"
    R"("rarity_common":true,"rarity_rare":false,"rarity_epic":true,"rarity_legendary":false,"rarity_mythic":false,)"
    R"("allow_physical_resist":true,"allow_electric_resist":false,"allow_poison_resist":false,)"
    R"("allow_fire_resist":false,"allow_physical_attack":false,"allow_electric_attack":false,)"
    R"("allow_poison_attack":false,"allow_fire_attack":true,"rewards":[{"tier":"GOLD","random_eggs_count":2,)"
    R"("random_eggs_better_count":1,"points":500,"xp":120,"place_from":"1","place_to":"10"}]})";

// The egg-count test relies on these numbers: the plain counts add up to 1 + 2 + 1 = 4 and the
// better counts to 1.
const std::string ARENA_REWARD_TEXT =
    R"({"uid":"r-1","tier":"SILVER","eggs_common":1,"eggs_uncommon":2,"eggs_rare":0,"eggs_epic":0,)"
    R"("eggs_legendary":0,"eggs_mythical":1,"eggs_better_common":0,"eggs_better_uncommon":0,)"
    R"("eggs_better_rare":1,"eggs_better_epic":0,"eggs_better_legendary":0,"eggs_better_mythical":0,)"
    R"("points":300,"xp":80})";

const std::string SHOP_ITEM_TEXT =
    R"({"uid":"si-1","title":"Rare box","xp":100,"price":500,"final_price":450,"mobile_price":600,)"
    R"("is_available":true,"aliens":[)" +
    ALIEN_TEXT +
    R"(],"borders":[{"title":"Gold rim","key":"border_gold"}],"arenas":[],)"
    R"("emotes":[{"title":"Wave","key":"emote_wave"}],)"
    R"("trophies":[{"title":"Champion","key":"trophy_champ","user_trophy":null,"rarity":"gold"}]})";

// SHOP_ITEM_TEXT must stay defined above this: namespace-scope strings in one file are initialized
// in the order of their definitions, and this one copies the other's content.
const std::string SHOP_REWARD_TEXT = R"({"uid":"sr-1","shop_item":)" + SHOP_ITEM_TEXT +
                                     R"(,"acked_at":null,"created_at":"2026-02-28T08:30:00Z"})";

// Supplies a record that a test goes on to examine. A failed read is recorded as a test failure
// and yields a default-constructed T, so the caller continues and may report follow-up failures.
template <class T>
T ReadOrFail(std::string_view text) {
    auto read = json::Read<T>(text);
    // EXPECT, not ASSERT: GoogleTest's fatal assertions return without a value, which a function
    // returning T cannot do.
    EXPECT_TRUE(read.HasValue()) << read.Error();
    return read.HasValue() ? std::move(read).Value() : T{};
}

// The result must equal the input character for character, so a lost key, a changed key order, a
// dropped null or a reformatted number fails the row.
TEST(GameDataRecords, RoundTripTheServersTextsKeyForKeyWithNullsAndOrderKept) {
    struct Row {
        const char* record;
        TextFunction roundTrip;
        std::string text;
    };
    // Replies that are bare arrays are listed as a vector of the record, which covers the
    // top-level array form. MaintenanceData appears twice because its start may be a time or null,
    // and both must survive.
    const std::vector<Row> rows = {
        {"BattleArenaData", RoundTrip<BattleArenaData>, ARENA_TEXT},
        {"the arena fetch's reply", RoundTrip<std::vector<BattleArenaData>>,
         "[" + ARENA_TEXT + "," + ARENA_TEXT + "]"},
        {"BattleArenasData", RoundTrip<BattleArenasData>, R"({"BattleArenas":[)" + ARENA_TEXT + "]}"},
        {"BattleArenaRewards", RoundTrip<BattleArenaRewards>, ARENA_REWARD_TEXT},
        {"LeaderboardData", RoundTrip<LeaderboardData>,
         R"({"rank":null,"score":1520,"paginator":{"count":241,)"
         R"("next":"https://api.example.test/matches/leaderboard/?page=2","previous":null,"current":1,)"
         R"("pages_count":25,"page_size":10,"page_size_query_param":"page_size","page_query_param":"page",)"
         R"("results":[{"name":"Nova","points":1520,"rank":"1","uid":"u-1"}]}})"},
        {"TimeData", RoundTrip<TimeData>,
         R"({"accept_timeout":15,"select_alien_timeout":30,"turn_timeout":25,)"
         R"("current_time":"2026-03-01T12:00:00.25Z","TutorialTurnTimeout":40})"},
        {"MaintenanceData", RoundTrip<MaintenanceData>,
         R"({"start":"2026-03-02T10:00:00Z","duration":90,"min_version":"1.4.0","custom_message_before":"",)"
         R"("custom_message_after":"Back at %t"})"},
        {"MaintenanceData without a start", RoundTrip<MaintenanceData>,
         R"({"start":null,"duration":0,"min_version":"1.0.0","custom_message_before":"Soon",)"
         R"("custom_message_after":""})"},
        {"DailyTaskData", RoundTrip<DailyTaskData>,
         R"({"time":3600,"xp":40,"xp_season":400,"items":[)" + TASK_TEXT + "]}"},
        {"GameStatusData", RoundTrip<GameStatusData>,
         R"({"players_battle_arenas":12,"players_open_universe":80})"},
        {"ShopRaritySection", RoundTrip<ShopRaritySection>, R"({"xp":100,"items":[)" + SHOP_ITEM_TEXT + "]}"},
        {"the shop fetch's reply", RoundTrip<std::vector<ShopRaritySection>>,
         R"([{"xp":100,"items":[]},{"xp":250,"items":[)" + SHOP_ITEM_TEXT + "]}]"},
        {"CoinPackItem", RoundTrip<CoinPackItem>,
         R"({"uid":"cp-1","name":"Pile","description":"260 coins","price":4.99,"amount":260,)"
         R"("store_id":"currency_pack_260","free_amount":20})"},
        {"ShopReward", RoundTrip<ShopReward>, SHOP_REWARD_TEXT},
        {"ShopRewards", RoundTrip<ShopRewards>,
         R"({"count":1,"current":1,"pages_count":1,"page_size":10,"next":null,"previous":null,)"
         R"("page_size_query_param":"page_size","page_query_param":"page","results":[)" +
             SHOP_REWARD_TEXT + "]}"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.record);
        EXPECT_EQ(row.roundTrip(row.text), row.text);
    }
}

// Reading an object that has none of the record's keys must give the same text as writing an
// untouched record, which Fresh supplies.
TEST(GameDataRecords, MissingKeysKeepTheConstructedValues) {
    struct Row {
        const char* record;
        TextFunction roundTrip;
        std::string fresh;
    };
    const std::vector<Row> rows = {
        {"BattleArenaData", RoundTrip<BattleArenaData>, Fresh<BattleArenaData>()},
        {"BattleArenasData", RoundTrip<BattleArenasData>, Fresh<BattleArenasData>()},
        {"BattleArenaRewards", RoundTrip<BattleArenaRewards>, Fresh<BattleArenaRewards>()},
        {"LeaderboardData", RoundTrip<LeaderboardData>, Fresh<LeaderboardData>()},
        {"TimeData", RoundTrip<TimeData>, Fresh<TimeData>()},
        {"MaintenanceData", RoundTrip<MaintenanceData>, Fresh<MaintenanceData>()},
        {"DailyTaskData", RoundTrip<DailyTaskData>, Fresh<DailyTaskData>()},
        {"GameStatusData", RoundTrip<GameStatusData>, Fresh<GameStatusData>()},
        {"ShopRaritySection", RoundTrip<ShopRaritySection>, Fresh<ShopRaritySection>()},
        {"CoinPackItem", RoundTrip<CoinPackItem>, Fresh<CoinPackItem>()},
        {"ShopReward", RoundTrip<ShopReward>, Fresh<ShopReward>()},
        {"ShopRewards", RoundTrip<ShopRewards>, Fresh<ShopRewards>()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.record);
        // The unknown key holds a nested object and array, so the reader has to skip a whole
        // subtree and not just a scalar.
        EXPECT_EQ(row.roundTrip(R"({"unknown":{"a":[null]}})"), row.fresh);
        EXPECT_EQ(row.roundTrip("null"), "<none>");
    }
    // The table compares two written results, so it would not notice a changed default. These
    // literal texts pin the defaults themselves, such as the epoch for the current time and null
    // for rank and score.
    EXPECT_EQ(Fresh<TimeData>(), R"({"accept_timeout":0,"select_alien_timeout":0,"turn_timeout":0,)"
                                 R"("current_time":"1970-01-01T00:00:00Z","TutorialTurnTimeout":20})");
    EXPECT_EQ(
        Fresh<LeaderboardData>(),
        R"({"rank":null,"score":null,"paginator":{"count":0,"next":null,"previous":null,"current":0,)"
        R"("pages_count":0,"page_size":0,"page_size_query_param":"","page_query_param":"","results":[]}})");
    EXPECT_EQ(Fresh<BattleArenasData>(), R"({"BattleArenas":null})");

    // The timer-variables reply never carries the tutorial's limit: it stays 20.
    const TimeData time = ReadOrFail<TimeData>(
        R"({"accept_timeout":15,"select_alien_timeout":30,"turn_timeout":25,"current_time":"2026-03-01T12:00:00+02:00"})");
    EXPECT_EQ(time.TutorialTurnTimeout, 20);
    EXPECT_EQ(time.TurnTimeout, 25);
    // 12:00 at +02:00 is 10:00 UTC, which is 1772359200 seconds after the epoch. The true records
    // that the text named a zone.
    EXPECT_EQ(time.CurrentTime, (json::DateTime{json::TimePoint(1772359200s), true}))
        << "2026-03-01T10:00:00Z";
    // A null in a member that cannot be empty keeps its value too.
    EXPECT_EQ(ReadOrFail<TimeData>(R"({"TutorialTurnTimeout":null})").TutorialTurnTimeout, 20);
}

// The reader keeps that a date-time was written without a zone, and so does the writer.
TEST(GameDataRecords, ADateTimeKeepsWhetherItsTextNamedAZone) {
    struct Row {
        std::string text;
        json::DateTime read;
        std::string written;
    };
    // The first and third rows hold the same instant and differ in the flag: without a zone the
    // clock time is taken as it stands, while 11:00 at +01:00 becomes 10:00 and is written with Z.
    // In the second, half a second is 500 ms and is written without trailing zeros.
    const Row rows[] = {
        {"2026-03-01T10:00:00", {json::TimePoint(1772359200s), false}, "2026-03-01T10:00:00"},
        {"2026-03-01T10:00:00.5Z", {json::TimePoint(1772359200500ms), true}, "2026-03-01T10:00:00.5Z"},
        {"2026-03-01T11:00:00+01:00", {json::TimePoint(1772359200s), true}, "2026-03-01T10:00:00Z"},
    };
    for (const Row& row : rows) {
        const auto arena = ReadOrFail<BattleArenaData>(R"({"start_at":")" + row.text + R"("})");
        EXPECT_EQ(arena.StartAt, row.read) << row.text;
        // Searches for one member because the arena writes its others too. The closing quote is
        // part of the needle, so a stray Z after the unzoned time would not match.
        EXPECT_NE(json::WriteText(arena).find(R"("start_at":")" + row.written + R"(")"), std::string::npos)
            << json::WriteText(arena);
    }
}

// One bad value at any depth rejects the record instead of falling back to a default. The message
// starts with the path: member names joined by dots, array positions in brackets counted from 0.
TEST(GameDataRecords, AWrongTypedValueFailsTheWholeRecordNamingItsPath) {
    struct Row {
        TextFunction roundTrip;
        std::string text;
        std::string path;
    };
    // Each text is well-formed JSON with a value its member refuses. Besides plain type mismatches
    // there are a fraction for a whole number, the impossible date February 30, -1e12, which lies
    // far outside a 32-bit int, and unknown enum names such as "wood".
    const std::vector<Row> rows = {
        {RoundTrip<BattleArenaData>, R"({"start_at":"next tuesday"})", "start_at"},
        {RoundTrip<BattleArenaData>, R"({"rarity_rare":"true"})", "rarity_rare"},
        {RoundTrip<BattleArenaData>, R"({"available_aliens":[{"health":"full"}]})",
         "available_aliens[0].health"},
        {RoundTrip<BattleArenaData>, R"({"rewards":[{"place_from":1}]})", "rewards[0].place_from"},
        {RoundTrip<std::vector<BattleArenaData>>, R"([{"uid":"ba-1"},{"end_at":5}])", "[1].end_at"},
        {RoundTrip<BattleArenaRewards>, R"({"eggs_mythical":2.5})", "eggs_mythical"},
        {RoundTrip<LeaderboardData>, R"({"rank":"3"})", "rank"},
        {RoundTrip<LeaderboardData>, R"({"paginator":{"results":[{"points":"10"}]}})",
         "paginator.results[0].points"},
        {RoundTrip<LeaderboardData>, R"({"paginator":{"next":2}})", "paginator.next"},
        {RoundTrip<TimeData>, R"({"current_time":1700000000})", "current_time"},
        {RoundTrip<TimeData>, R"({"TutorialTurnTimeout":"20"})", "TutorialTurnTimeout"},
        {RoundTrip<MaintenanceData>, R"({"duration":1.5})", "duration"},
        {RoundTrip<MaintenanceData>, R"({"start":"2026-02-30T10:00:00Z"})", "start"},
        {RoundTrip<DailyTaskData>, R"({"items":{}})", "items"},
        {RoundTrip<GameStatusData>, R"({"players_open_universe":-1e12})", "players_open_universe"},
        {RoundTrip<ShopRaritySection>, R"({"items":[{"trophies":[{"rarity":"wood"}]}]})",
         "items[0].trophies[0].rarity"},
        {RoundTrip<ShopRaritySection>, R"({"items":[{"aliens":[{"first_attack_type":"ice"}]}]})",
         "items[0].aliens[0].first_attack_type"},
        {RoundTrip<CoinPackItem>, R"({"price":"4.99"})", "price"},
        {RoundTrip<ShopReward>, R"({"shop_item":{"is_available":1}})", "shop_item.is_available"},
        {RoundTrip<ShopRewards>, R"({"results":[{"acked_at":true}]})", "results[0].acked_at"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // The ": " marks the end of the path, so a longer path that merely begins the same way
        // does not pass. The wording after it is left open.
        EXPECT_THAT(row.roundTrip(row.text), StartsWith("<failed> " + row.path + ": "));
    }
    EXPECT_THAT(RoundTrip<std::vector<BattleArenaData>>(ARENA_TEXT), StartsWith("<failed> expected array"))
        << "the arena fetch's reply is an array";
}

// Pointers to members let a table name flags as data. Their order in the list has no effect on the
// arena built.
BattleArenaData Arena(std::vector<bool BattleArenaData::*> flags) {
    BattleArenaData arena;
    for (auto flag : flags) arena.*flag = true;
    return arena;
}

TEST(GameDataRecords, CurrentConditionsListEveryArenasLabelsInTheirOrder) {
    using A = BattleArenaData;
    struct Row {
        const char* name;
        // Unset means the arenas were never fetched, while an empty vector means there were none.
        // Both give an empty text.
        std::optional<std::vector<BattleArenaData>> arenas;
        std::string text;
    };
    // The every-flag row names its flags in exactly the reverse of the expected output, so the
    // order cannot come from the caller. In the last row FIRE ATTACK precedes EPIC because arenas
    // are handled one after another and labels are ordered only within each. The flagless arena
    // between two rare ones adds neither a label nor a second separator.
    const std::vector<Row> rows = {
        {"before the first fetch", std::nullopt, ""},
        {"no arenas", std::vector<BattleArenaData>{}, ""},
        {"no flags", std::vector{Arena({})}, ""},
        {"uncommon before common", std::vector{Arena({&A::RarityCommon, &A::RarityUncommon})},
         "UNCOMMON + COMMON"},
        {"a label of two arenas twice",
         std::vector{Arena({&A::RarityRare}), Arena({}), Arena({&A::RarityRare})}, "RARE + RARE"},
        {"every flag",
         std::vector{
             Arena({&A::AllowFireAttack, &A::AllowPoisonAttack, &A::AllowElectricAttack,
                    &A::AllowPhysicalAttack, &A::AllowFireResist, &A::AllowPoisonResist,
                    &A::AllowElectricResist, &A::AllowPhysicalResist, &A::RarityMythic, &A::RarityLegendary,
                    &A::RarityEpic, &A::RarityRare, &A::RarityCommon, &A::RarityUncommon})},
         "UNCOMMON + COMMON + RARE + EPIC + LEGENDARY + MYTHIC + PHYSICAL RESIST + ELECTRIC RESIST + "
         "POISON RESIST + FIRE RESIST + PHYSICAL ATTACK + ELECTRIC ATTACK + POISON ATTACK + FIRE ATTACK"},
        {"arena by arena",
         std::vector{Arena({&A::AllowFireAttack}), Arena({&A::RarityEpic, &A::AllowPoisonResist})},
         "FIRE ATTACK + EPIC + POISON RESIST"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BattleArenasData data;
        data.BattleArenas = row.arenas;
        EXPECT_EQ(data.GetCurrentConditions(), row.text);
    }
}

// Health and match status are texts in the record, so values other than "true" and "false" can
// occur. The fixture gives each listing its own health number, which shows later which listing a
// result came from.
OwnedAlien Listed(std::string uid, std::string healthy, std::string inMatch, int health = 100) {
    OwnedAlien alien;
    alien.AlienUID = std::move(uid);
    alien.IsHealthy = std::move(healthy);
    alien.InMatch = std::move(inMatch);
    alien.Health = health;
    return alien;
}

// Flattens an alien to a text such as "a1/10", which keeps several listings of one id
// distinguishable.
std::vector<std::string> UidsOf(const std::vector<OwnedAlien>& aliens) {
    std::vector<std::string> uids;
    for (const OwnedAlien& alien : aliens)
        uids.push_back(alien.AlienUID + "/" + std::to_string(alien.Health));
    return uids;
}

class ArenaAliensTest : public ::testing::Test {
protected:
    ArenaAliensTest() {
        BattleArenaData first;
        // a1 is listed here with health 10 and 11, and in the second arena with 12, so the number
        // returned tells which listing won.
        first.AvailableAliens = {Listed("a1", "true", "false", 10), Listed("a2", "false", "false", 20),
                                 Listed("a3", "true", "", 30), Listed("a1", "true", "false", 11)};
        BattleArenaData second;
        // a4 is healthy but in a match, and a5 says "TRUE" in capitals, so neither may be offered.
        second.AvailableAliens = {Listed("a1", "true", "false", 12), Listed("a4", "true", "true", 40),
                                  Listed("a2", "true", "false", 21), Listed("a5", "TRUE", "false", 50)};
        arenas.BattleArenas = std::vector{first, second};
    }

    BattleArenasData arenas;
};

// The filter applies before repeated ids are dropped. a1 qualifies at its first listing, so 11 and
// 12 are ignored, while the unhealthy a2 with 20 does not block the healthy one with 21.
TEST_F(ArenaAliensTest, AvailableAliensAreHealthyOutOfMatchAndFirstOfTheirId) {
    // a2 is unhealthy where first listed, so its later healthy listing counts; a3's empty
    // InMatch is neither "true" nor "false"; the texts are matched exactly.
    EXPECT_THAT(UidsOf(arenas.GetAvailableAliens()), ElementsAre("a1/10", "a2/21"));
    EXPECT_TRUE(BattleArenasData{}.GetAvailableAliens().empty()) << "before the first fetch";
}

// a4 is found although GetAvailableAliens() leaves it out for being in a match, and a9 is not
// found although it is healthy and free. The aliens passed in carry a different health from the
// listed ones.
TEST_F(ArenaAliensTest, ContainsAlienMatchesTheIdWhateverTheHealth) {
    EXPECT_TRUE(arenas.ContainsAlien(Listed("a2", "false", "false")));
    EXPECT_TRUE(arenas.ContainsAlien(Listed("a4", "", "")));
    EXPECT_FALSE(arenas.ContainsAlien(Listed("a9", "true", "false")));
    EXPECT_FALSE(BattleArenasData{}.ContainsAlien(Listed("a1", "true", "false"))) << "before the first fetch";
}

TEST(GameDataRecords, ArenaRewardEggCountsAddTheirSixRarities) {
    const BattleArenaRewards reward = ReadOrFail<BattleArenaRewards>(ARENA_REWARD_TEXT);
    EXPECT_EQ(reward.RandomEggsCount(), 4);
    EXPECT_EQ(reward.RandomEggsBetterCount(), 1);
    EXPECT_EQ(BattleArenaRewards{}.RandomEggsCount(), 0);
    EXPECT_EQ(BattleArenaRewards{}.RandomEggsBetterCount(), 0);

    // Counts come from the server; a hostile sum saturates instead of overflowing.
    const BattleArenaRewards huge = ReadOrFail<BattleArenaRewards>(
        R"({"eggs_common":2147483647,"eggs_rare":2147483647,"eggs_better_epic":-2147483648,"eggs_better_rare":-1})");
    // 2147483647 + 2147483647 = 4294967294 does not fit an int and is held at 2147483647. On the
    // next line -2147483648 - 1 is held at -2147483648, so negative counts are added as they come.
    EXPECT_EQ(huge.RandomEggsCount(), std::numeric_limits<int>::max());
    EXPECT_EQ(huge.RandomEggsBetterCount(), std::numeric_limits<int>::min());
}

}  // namespace
}  // namespace vxc
