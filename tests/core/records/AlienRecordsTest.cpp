/*
 * Pins the JSON form of the alien, egg and match result records against sample server texts. Most
 * cases push a text through a read and a write and compare the outcome as a string, so key names,
 * key order, nulls and defaults are all part of the contract. Failures come back as text too,
 * starting with "<failed>" and, for a wrong type, the path to the value. The remaining cases cover
 * behaviour beyond the mapping: copying an alien's stats, reading both alien kinds through one
 * interface, and replacing the egg data held by PlayerData.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/Alien.h"
#include "core/records/AlienData.h"
#include "core/records/Egg.h"
#include "core/records/EggData.h"
#include "core/records/EggWrapper.h"
#include "core/records/IAlienStats.h"
#include "core/records/MatchResultData.h"
#include "core/records/OwnedAlien.h"
#include "core/state/PlayerData.h"
#include "platform/json/Mapper.h"
#include "tests/core/records/RecordRoundTrip.h"
#include "tests/core/records/RecordSamples.h"

namespace vxc {
namespace {

using testing::ALIEN_TEXT;
using testing::Fresh;
using testing::OWNED_ALIEN_TEXT;
using testing::RoundTrip;
using ::testing::StartsWith;
using testing::TASK_TEXT;

namespace json = platform::json;

using TextFunction = std::function<std::string(std::string_view)>;

// Wraps the shared alien sample in an egg, so an edit to ALIEN_TEXT changes this text and each
// sample built from it. The hatching time is a JSON string, not a number, and "success" is an
// explicit null that must survive a round trip.
const std::string EGG_TEXT =
    R"({"uid":"e-1","alien":)" + ALIEN_TEXT +
    R"(,"success":null,"hatched_at_seconds":"3600","hatching_chance":55,"is_claimable":false})";

// Reads a record for tests that need the object itself. A failed read is reported through EXPECT
// and yields a default T, because the ASSERT macros need a function returning void. The calling
// test therefore carries on, and its later checks may fail as a consequence of the first.
template <class T>
T ReadOrFail(std::string_view text) {
    auto read = json::Read<T>(text);
    EXPECT_TRUE(read.HasValue()) << read.Error();
    return read.HasValue() ? std::move(read).Value() : T{};
}

// Input and output are compared as whole strings, so a renamed, reordered or dropped member shows
// up even when its value is right. The samples must therefore list their keys in the order the
// record writes them, without extra whitespace.
TEST(AlienRecords, RoundTripTheServersTextsKeyForKeyWithNullsAndOrderKept) {
    struct Row {
        const char* record;
        TextFunction roundTrip;
        std::string text;
    };
    const std::vector<Row> rows = {
        {"Alien", RoundTrip<Alien>, ALIEN_TEXT},
        {"OwnedAlien", RoundTrip<OwnedAlien>, OWNED_ALIEN_TEXT},
        {"AlienData", RoundTrip<AlienData>,
         R"({"owned_aliens":[)" + OWNED_ALIEN_TEXT + R"(],"aliens_slots":12})"},
        {"Egg", RoundTrip<Egg>, EGG_TEXT},
        {"EggData", RoundTrip<EggData>,
         R"({"eggs_available":[)" + EGG_TEXT +
             R"(],"eggs_progress":null,"total_incubator_slots":2,"total_extra_incubator_slots":1,)"
             R"("EggWrapper":{"egg":)" +
             EGG_TEXT + "}}"},
        {"EggWrapper without an egg", RoundTrip<EggWrapper>, R"({"egg":null})"},
        {"MatchResultData", RoundTrip<MatchResultData>,
         R"({"won":true,"bet_won":false,"bet_won_amount":50,"surrender":false,"not_accepted":false,"egg":)" +
             EGG_TEXT +
             R"(,"alien":null,"points":"25","ba_points":"0","revive":"05:00","accepted":true,)"
             R"("match_related_tasks":[)" +
             TASK_TEXT + R"(],"match_unrelated_tasks":[],"final_task":null})"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.record);
        EXPECT_EQ(row.roundTrip(row.text), row.text);
    }
}

TEST(AlienRecords, MissingKeysKeepTheConstructedValuesAndUnknownKeysAreIgnored) {
    struct Row {
        const char* record;
        TextFunction roundTrip;
        std::string fresh;
    };
    // The expected text is taken from a newly constructed record instead of being spelt out, so
    // these rows hold whatever the defaults are; the literal checks further down fix the defaults
    // themselves.
    const std::vector<Row> rows = {
        {"Alien", RoundTrip<Alien>, Fresh<Alien>()},
        {"OwnedAlien", RoundTrip<OwnedAlien>, Fresh<OwnedAlien>()},
        {"AlienData", RoundTrip<AlienData>, Fresh<AlienData>()},
        {"Egg", RoundTrip<Egg>, Fresh<Egg>()},
        {"EggData", RoundTrip<EggData>, Fresh<EggData>()},
        {"EggWrapper", RoundTrip<EggWrapper>, Fresh<EggWrapper>()},
        {"MatchResultData", RoundTrip<MatchResultData>, Fresh<MatchResultData>()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.record);
        // The unknown key holds a nested list and object, so the reader has to skip a whole
        // structure and not just a single value.
        EXPECT_EQ(row.roundTrip(R"({"unknown":[1,{"x":null}]})"), row.fresh);
        // JSON null and blank text count as no record at all, which is a different outcome from an
        // object without known keys.
        EXPECT_EQ(row.roundTrip("null"), "<none>");
        EXPECT_EQ(row.roundTrip(" "), "<none>");
    }
    // What the constructions leave: empty texts, 0, Physical, lists none only where the records say so.
    EXPECT_EQ(Fresh<AlienData>(), R"({"owned_aliens":[],"aliens_slots":0})");
    // The egg lists start as null, whereas the owned aliens above start as an empty list. Both
    // forms are visible in the written text, so swapping one for the other changes the output.
    EXPECT_EQ(Fresh<EggData>(), R"({"eggs_available":null,"eggs_progress":null,"total_incubator_slots":0,)"
                                R"("total_extra_incubator_slots":0,"EggWrapper":null})");
    EXPECT_EQ(Fresh<MatchResultData>(),
              R"({"won":false,"bet_won":false,"bet_won_amount":0,"surrender":false,"not_accepted":false,)"
              R"("egg":null,"alien":null,"points":"","ba_points":"","revive":"","accepted":false,)"
              R"("match_related_tasks":null,"match_unrelated_tasks":null,"final_task":null})");
    // Only the opening members are compared here; the rest of the alien's defaults are not spelt
    // out.
    EXPECT_THAT(Fresh<Alien>(), StartsWith(R"({"key":"","rarity":"","name":"","description":"",)"
                                           R"("first_attack_name":"","first_attack_type":"physical",)"
                                           R"("first_attack_damage":0,)"));

    // A partial reply in its own order: what it names is read, the rest keeps the construction,
    // and the record writes in its declaration order. A null text member reads as empty.
    const OwnedAlien partial = ReadOrFail<OwnedAlien>(
        R"({"health":80,"alien_uid":"a-7","extra":true,"is_healthy":"true","unhealthy_until":null})");
    EXPECT_EQ(partial.Health, 80);
    EXPECT_EQ(partial.AlienUID, "a-7");
    EXPECT_EQ(partial.IsHealthy, "true");
    EXPECT_EQ(partial.UnhealthyUntil, "");
    EXPECT_EQ(partial.InMatch, "");
    // The reply named "health" first and "alien_uid" second, yet the uid is written well before
    // the health, and the unknown "extra" does not come back.
    EXPECT_THAT(json::WriteText(partial),
                StartsWith(R"({"name":"","is_healthy":"true","healty_timeout":0,"unhealthy_duration":0,)"
                           R"("alien_uid":"a-7","key":"","unhealthy_until":"","health":80,"in_match":"",)"));
}

// A single bad value rejects the record as a whole, even when other members were readable: in the
// first row the valid name does not rescue the alien from its text-valued health.
TEST(AlienRecords, AWrongTypedValueFailsTheWholeRecordNamingItsPath) {
    struct Row {
        TextFunction roundTrip;
        std::string text;
        std::string path;
    };
    // List positions in a path count from zero. In the "owned_aliens" row with two entries, the
    // first, {}, is fine and the second has a boolean "in_match", giving
    // "owned_aliens[1].in_match". The "eggs_progress" row shows the path growing through a list
    // and then a nested object.
    const std::vector<Row> rows = {
        {RoundTrip<Alien>, R"({"name":"Gatear","health":"120"})", "health"},
        {RoundTrip<Alien>, R"({"first_attack_type":"laser"})", "first_attack_type"},
        {RoundTrip<Alien>, R"({"second_attack_type":9})", "second_attack_type"},
        {RoundTrip<OwnedAlien>, R"({"is_healthy":true})", "is_healthy"},
        {RoundTrip<OwnedAlien>, R"({"healty_timeout":1.5})", "healty_timeout"},
        {RoundTrip<AlienData>, R"({"owned_aliens":[{},{"in_match":false}]})", "owned_aliens[1].in_match"},
        {RoundTrip<AlienData>, R"({"owned_aliens":{}})", "owned_aliens"},
        {RoundTrip<Egg>, R"({"success":"yes"})", "success"},
        {RoundTrip<Egg>, R"({"alien":[]})", "alien"},
        {RoundTrip<Egg>, R"({"hatched_at_seconds":3600})", "hatched_at_seconds"},
        {RoundTrip<EggData>, R"({"eggs_progress":[{"alien":{"special_attack_damage":"x"}}]})",
         "eggs_progress[0].alien.special_attack_damage"},
        {RoundTrip<EggWrapper>, R"({"egg":"e-1"})", "egg"},
        {RoundTrip<MatchResultData>, R"({"final_task":[{"completed":1}]})", "final_task[0].completed"},
        {RoundTrip<MatchResultData>, R"({"points":25})", "points"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // The check stops after the path and its colon, so the wording of the reason can change
        // without touching these rows.
        EXPECT_THAT(row.roundTrip(row.text), StartsWith("<failed> " + row.path + ": "));
    }
    // No member is to blame when the text is malformed or its top level is not an object, so just
    // the failure marker is expected.
    EXPECT_THAT(RoundTrip<Alien>(R"({"name":)"), StartsWith("<failed> ")) << "malformed text";
    EXPECT_THAT(RoundTrip<Alien>("[]"), StartsWith("<failed> ")) << "not an object";
}

TEST(AlienRecords, ServerSpellingsAreTheOnlyKeysRead) {
    // "defense_" with s, "healthy_timeout" with the h, and each record's other active-skills key.
    const Alien alien = ReadOrFail<Alien>(
        R"({"defense_attack_name":"Shell","defense_damage_reduction":40,"defense_cooldown":2,"active_skills":3})");
    // Each value in the text differs from the default, so an empty text or 0 proves that the key
    // was ignored and not merely read as the same value.
    EXPECT_EQ(alien.DefenseAttackName, "");
    EXPECT_EQ(alien.DefenseDamageReduction, 0);
    EXPECT_EQ(alien.DefenseCooldown, 0);
    EXPECT_EQ(alien.ActiveSkills, 0);

    const OwnedAlien owned = ReadOrFail<OwnedAlien>(
        R"({"healthy_timeout":300,"spent_skill_points":2,"defense_damage_reduction":40})");
    // The two alien records do not share all their keys: "active_skills" is ignored by Alien but
    // read by OwnedAlien, which in turn ignores "spent_skill_points". Unifying the spellings would
    // silently lose values.
    EXPECT_EQ(owned.HealthyTimeout, 0);
    EXPECT_EQ(owned.ActiveSkills, 0);
    EXPECT_EQ(owned.DefenseDamageReduction, 0);

    // The counterpart to the checks above: the same members do fill when the expected keys are
    // used, so the zeros were not caused by members that are never read.
    const OwnedAlien spelt = ReadOrFail<OwnedAlien>(R"({"healty_timeout":300,"active_skills":2})");
    EXPECT_EQ(spelt.HealthyTimeout, 300);
    EXPECT_EQ(spelt.ActiveSkills, 2);
}

TEST(AlienRecords, AttackTypesAreWrittenLowerFirstAndReadByNameInAnyCaseOrNumber) {
    // Three input forms at once: upper case, capitalised, and the number 2, which reads as Poison.
    // Names and numbers outside the enum are rejected, as "laser" and 9 show in the wrong-type
    // test.
    const Alien alien = ReadOrFail<Alien>(
        R"({"first_attack_type":"PHYSICAL","second_attack_type":"Fire","special_attack_type":2})");
    EXPECT_EQ(alien.FirstAttackType, AttackType::Physical);
    EXPECT_EQ(alien.SecondAttackType, AttackType::Fire);
    EXPECT_EQ(alien.SpecialAttackType, AttackType::Poison);
    // The input form is not remembered. The number 2 goes out as "poison", so such a text does not
    // round-trip to itself.
    const std::string written = json::WriteText(alien);
    EXPECT_THAT(written, ::testing::HasSubstr(R"("first_attack_type":"physical")"));
    EXPECT_THAT(written, ::testing::HasSubstr(R"("second_attack_type":"fire")"));
    EXPECT_THAT(written, ::testing::HasSubstr(R"("special_attack_type":"poison")"));
}

TEST(AlienRecords, CopyStatsOfTakesTheStatsButNotTheHealthState) {
    const OwnedAlien source = ReadOrFail<OwnedAlien>(OWNED_ALIEN_TEXT);
    const OwnedAlien copy = OwnedAlien::CopyStatsOf(&source);
    // Name, key, health, attacks, defence, resistances and both skill counts are carried over. The
    // uid, "is_healthy", the two timeout values, "unhealthy_until" and "in_match" return to their
    // defaults, so the copy cannot be matched to the owned alien by uid. Note that "health" counts
    // as a stat here: its 80 is kept.
    EXPECT_EQ(
        json::WriteText(copy),
        R"({"name":"Hoveye","is_healthy":"","healty_timeout":0,"unhealthy_duration":0,)"
        R"("alien_uid":"","key":"hoveye-2","unhealthy_until":"","health":80,)"
        R"("in_match":"","first_attack_name":"Gaze","first_attack_type":"fire","first_attack_damage":11,)"
        R"("second_attack_name":"Blink","second_attack_type":"physical","second_attack_damage":6,)"
        R"("special_attack_name":"Beam","special_attack_type":"electric","special_attack_damage":25,)"
        R"("special_attack_cooldown":4,"defence_attack_name":"Lid","defence_damage_reduction":30,)"
        R"("defence_cooldown":3,"resistance_physical":5,"resistance_electric":15,"resistance_poison":0,)"
        R"("resistance_fire":20,"skill_points":3,"active_skills":1})");
    // A null source is allowed and gives a default record, so callers need not test the pointer
    // first.
    EXPECT_EQ(json::WriteText(OwnedAlien::CopyStatsOf(nullptr)), Fresh<OwnedAlien>());

    // A plain copy (a list of aliens copied, say) keeps everything.
    const OwnedAlien whole = source;
    EXPECT_EQ(json::WriteText(whole), OWNED_ALIEN_TEXT);
}

TEST(AlienRecords, BothAlienKindsOfferTheirStatsThroughIAlienStats) {
    // Takes the interface by reference, so the same list of getters runs on both records. The
    // position in the vector is the sole link between a getter and its expected number; adding a
    // getter in the middle shifts both lists below.
    const auto stats = [](const IAlienStats& alien) {
        return std::vector<int>{alien.GetActiveSkills(),
                                static_cast<int>(alien.GetFirstAttackType()),
                                alien.GetFirstAttackDamage(),
                                static_cast<int>(alien.GetSecondAttackType()),
                                alien.GetSecondAttackDamage(),
                                static_cast<int>(alien.GetSpecialAttackType()),
                                alien.GetSpecialAttackDamage(),
                                alien.GetDefenseDamageReduction(),
                                alien.GetHealth(),
                                alien.GetResistancePhysical(),
                                alien.GetResistanceElectric(),
                                alien.GetResistancePoison(),
                                alien.GetResistanceFire()};
    };
    // Attack types appear as their enum numbers: 0 physical, 1 electric, 2 poison, 3 fire. This
    // alien thus has physical damage 12, electric 9 and poison 30. The parentheses around the
    // expected vector keep the macro from splitting it at its commas.
    EXPECT_EQ(stats(ReadOrFail<Alien>(ALIEN_TEXT)),
              (std::vector<int>{2, 0, 12, 1, 9, 2, 30, 40, 120, 10, 0, 25, 5}));
    // Here the first attack is fire (3) with damage 11, the second physical (0) with 6 and the
    // special electric (1) with 25.
    EXPECT_EQ(stats(ReadOrFail<OwnedAlien>(OWNED_ALIEN_TEXT)),
              (std::vector<int>{1, 3, 11, 0, 6, 1, 25, 30, 80, 5, 15, 0, 20}));
}

TEST(AlienRecords, AnEggsFetchDropsTheStoredReferralEgg) {
    PlayerData player;
    auto withReward = std::make_shared<EggData>();
    withReward->EggWrapper = ReadOrFail<EggWrapper>(R"({"egg":)" + EGG_TEXT + "}");
    // ASSERT ends the test here, because the next line dereferences both optionals and must not
    // run when either is empty.
    ASSERT_TRUE(withReward->EggWrapper->Egg.has_value());
    EXPECT_EQ(withReward->EggWrapper->Egg->Alien.Name, "Gatear");
    player.SetEggData(withReward);

    // The eggs reply replaces the whole record, and never carries "EggWrapper".
    player.SetEggData(std::make_shared<EggData>(
        ReadOrFail<EggData>(R"({"eggs_available":[],"eggs_progress":[)" + EGG_TEXT +
                            R"(],"total_incubator_slots":2,"total_extra_incubator_slots":0})")));
    // The wrapper is gone because SetEggData swaps in the new record without merging anything from
    // the old one. Code that needs the referral egg has to take it before the next eggs reply is
    // set.
    EXPECT_FALSE(player.GetEggData()->EggWrapper.has_value());
    ASSERT_TRUE(player.GetEggData()->EggsProgress.has_value());
    // The size is asserted before front() is used, since front() on an empty vector is undefined.
    ASSERT_EQ(player.GetEggData()->EggsProgress->size(), 1u);
    EXPECT_EQ(player.GetEggData()->EggsProgress->front().HatchedAtSeconds, "3600");
    // The explicit null in the egg sample arrives as an empty optional, not as false, so "not
    // decided" and "failed" remain distinguishable.
    EXPECT_FALSE(player.GetEggData()->EggsProgress->front().Success.has_value());
}

}  // namespace
}  // namespace vxc
