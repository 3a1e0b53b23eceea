/*
 * Pins down the numbers and texts by which the game's enumerations are stored and exchanged. One
 * test compares each listed member with its position; others write and read a probe record through
 * the JSON mapper to show how its two enumeration rules differ in strictness. The rest check the
 * lookup of currency box names and the region converter, including what they do with unknown
 * input. A failure here usually means that existing assets or messages would be read differently.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <stdexcept>

#include "core/audio/SoundType.h"
#include "core/common/AttackType.h"
#include "core/common/GlobalConstants.h"
#include "core/common/RegionConverter.h"
#include "core/screens/GameScreenType.h"
#include "core/timers/TimerType.h"
#include "platform/json/Mapper.h"

namespace vxc {
namespace {

using GC = GlobalConstants;
using TransactionType = GC::TransactionType;
using Region = GC::Region;

// Scoped enumerations do not convert to integers implicitly, so comparisons with a position go
// through this cast.
template <class E>
constexpr std::int32_t N(E value) {
    return static_cast<std::int32_t>(value);
}

// Designer assets store members by number; a renumbering would silently swap meanings. Every
// member of every enumeration, in its number's order from 0.
template <class E>
void ExpectNumberedInOrder(std::initializer_list<E> members, const char* type) {
    // The count goes up by one per listed member, so the third must have the number 2. A mismatch
    // does not stop the loop, and one member inserted in the middle reports those after it as
    // well. The list is written by hand: a member appended to an enumeration goes unnoticed until
    // it is added here too.
    std::int32_t expected = 0;
    for (E member : members) EXPECT_EQ(N(member), expected++) << type;
}

// New members belong at the end of their enumeration and of the list here; inserting or sorting
// would shift the numbers that follow.
TEST(GlobalConstantsTest, EnumerationMembersKeepTheirNumbers) {
    ExpectNumberedInOrder(
        {GC::AlienRarity::NONE, GC::AlienRarity::COMMON, GC::AlienRarity::UNCOMMON, GC::AlienRarity::RARE,
         GC::AlienRarity::EPIC, GC::AlienRarity::LEGENDARY, GC::AlienRarity::MYTHIC},
        "GC::AlienRarity");
    // Twenty-two members, from YOMAMMA at 0 to TERRORPHIN at 21.
    ExpectNumberedInOrder(
        {GC::Alien::YOMAMMA, GC::Alien::MARINIAC,  GC::Alien::HYDROPHANT, GC::Alien::GATEAR,
         GC::Alien::HOVEYE,  GC::Alien::CARNALGAE, GC::Alien::VIXENTRIA,  GC::Alien::GOTGAARI,
         GC::Alien::SCRAT,   GC::Alien::ZAPTAIL,   GC::Alien::TICTICK,    GC::Alien::CRICKET,
         GC::Alien::RICINOX, GC::Alien::VOSTMA,    GC::Alien::SHROOM,     GC::Alien::FLASHER,
         GC::Alien::KAPPID,  GC::Alien::CHIRCHIP,  GC::Alien::GRUNT,      GC::Alien::HYDEEK,
         GC::Alien::BLOBBY,  GC::Alien::TERRORPHIN},
        "GC::Alien");
    // DEFENSE is last with 3. The JSON test below relies on this order when it reads the number 1
    // as SECOND.
    ExpectNumberedInOrder({GC::CombatActionType::FIRST, GC::CombatActionType::SECOND,
                           GC::CombatActionType::SPECIAL, GC::CombatActionType::DEFENSE},
                          "GC::CombatActionType");
    // DEFENCE_HEALS has the number 7, the highest, which is why the JSON test below accepts "7"
    // for a boon and refuses 8.
    ExpectNumberedInOrder({GC::BoonType::DAMAGE, GC::BoonType::DOUBLE_ATTACK, GC::BoonType::REDUCE_RESISTANCE,
                           GC::BoonType::RESISTANCE, GC::BoonType::HEAL, GC::BoonType::HEALTH,
                           GC::BoonType::RESET_COOLDOWNS, GC::BoonType::DEFENCE_HEALS},
                          "GC::BoonType");
    // TX_TYPE_COINS_PACK comes out at 11. The exact-text test below uses that number to show that
    // this type is not read by number.
    ExpectNumberedInOrder(
        {TransactionType::TX_TYPE_ALIEN_REVIVE, TransactionType::TX_TYPE_INCUBATOR_SLOT,
         TransactionType::TX_TYPE_EGG_BOOST_TIME, TransactionType::TX_TYPE_EGG_BOOST_CHANCE_COMMON,
         TransactionType::TX_TYPE_EGG_BOOST_CHANCE_UNCOMMON, TransactionType::TX_TYPE_EGG_BOOST_CHANCE_RARE,
         TransactionType::TX_TYPE_EGG_BOOST_CHANCE_EPIC, TransactionType::TX_TYPE_EGG_BOOST_CHANCE_LEGENDARY,
         TransactionType::TX_TYPE_EGG_BOOST_CHANCE_MYTHIC, TransactionType::TX_TYPE_SEASON_PASS,
         TransactionType::TX_TYPE_SHOP_ITEM, TransactionType::TX_TYPE_COINS_PACK},
        "TransactionType");
    ExpectNumberedInOrder({GC::BetStateTypes::Disabled, GC::BetStateTypes::Thinking, GC::BetStateTypes::Agree,
                           GC::BetStateTypes::Disagree},
                          "GC::BetStateTypes");
    // Seven regions, 0 to 6. RegionConverter's table must follow the same order, and 7 is the
    // first number outside it.
    ExpectNumberedInOrder({Region::AFRICA, Region::ANTARCTICA, Region::ASIA, Region::AUSTRALIA,
                           Region::EUROPE, Region::NORTH_AMERICA, Region::SOUTH_AMERICA},
                          "Region");
    ExpectNumberedInOrder({GC::GameMode::BattleArena, GC::GameMode::OpenUniverse}, "GC::GameMode");
    ExpectNumberedInOrder(
        {GC::ExitCombatPopupReason::CHALLENGER_SURRENDERED, GC::ExitCombatPopupReason::OPPONENT_SURRENDERED,
         GC::ExitCombatPopupReason::CHALLENGER_FAILED_ACCEPT,
         GC::ExitCombatPopupReason::OPPONENT_FAILED_ACCEPT, GC::ExitCombatPopupReason::CHALLENGER_WON,
         GC::ExitCombatPopupReason::OPPONENT_WON},
        "GC::ExitCombatPopupReason");
    // A single member still needs its check: it has to stay at 0.
    ExpectNumberedInOrder({GC::UserType::Staff}, "GC::UserType");
    ExpectNumberedInOrder({AttackType::Physical, AttackType::Electric, AttackType::Poison, AttackType::Fire},
                          "AttackType");
    // None holds 0 and AccountLink ends the list at 24. The order is not one of menus or alphabet,
    // so it must not be tidied up.
    ExpectNumberedInOrder({GameScreenType::None,
                           GameScreenType::MainMenu,
                           GameScreenType::Leaderboard,
                           GameScreenType::MyAliens,
                           GameScreenType::Matchmaking,
                           GameScreenType::Incubator,
                           GameScreenType::EquippingOne,
                           GameScreenType::WaitingForOpponent,
                           GameScreenType::EquippingTwo,
                           GameScreenType::Auth,
                           GameScreenType::AcceptGame,
                           GameScreenType::Profile,
                           GameScreenType::SeasonPass,
                           GameScreenType::DailyTasks,
                           GameScreenType::ChooseMode,
                           GameScreenType::AvailableAliens,
                           GameScreenType::BattleArenaLeaderboard,
                           GameScreenType::SettingsScreen,
                           GameScreenType::Shop,
                           GameScreenType::GameRules,
                           GameScreenType::LuckyWheel,
                           GameScreenType::EggInsert,
                           GameScreenType::SkillTree,
                           GameScreenType::Transmute,
                           GameScreenType::AccountLink},
                          "GameScreenType");
    // None is 0 and SFXSlap is 27. The effects are not grouped by theme: SFXDefense, for instance,
    // stands between SFXExplode and SFXPummel.
    ExpectNumberedInOrder({SoundType::None,
                           SoundType::ThemeAlien,
                           SoundType::MusicElevator,
                           SoundType::MusicLobby,
                           SoundType::MusicMatch,
                           SoundType::MusicMenu,
                           SoundType::SFXButtonPress,
                           SoundType::SFXEndWin,
                           SoundType::SFXEndLoss,
                           SoundType::SFXBeamAttack,
                           SoundType::SFXBiteAttack,
                           SoundType::SFXClawAttack,
                           SoundType::SFXCloudAttack,
                           SoundType::SFXPlasmaAttack,
                           SoundType::SFXSlashAttack,
                           SoundType::SFXWaterCannonAttack,
                           SoundType::SFXWhipAttack,
                           SoundType::SFXEggLightning,
                           SoundType::SFXExplode,
                           SoundType::SFXDefense,
                           SoundType::SFXPummel,
                           SoundType::SFXElectroPulse,
                           SoundType::SFXVenom,
                           SoundType::SFXPoisonSting,
                           SoundType::SFXMatchFound,
                           SoundType::SFXMatchFoundCountdown,
                           SoundType::SFXFlamethrower,
                           SoundType::SFXSlap},
                          "SoundType");
    // None is 0 and EmailVerificationCode is 7.
    ExpectNumberedInOrder(
        {TimerType::None, TimerType::EggHatch, TimerType::AlienHeal, TimerType::Maintenance, TimerType::Task,
         TimerType::Combat, TimerType::BattleArena, TimerType::EmailVerificationCode},
        "TimerType");
    // Checked at compile time: these enumerations occupy four bytes, the same width as the
    // std::int32_t that N casts to.
    static_assert(sizeof(SoundType) == 4 && sizeof(GC::Alien) == 4 && sizeof(TimerType) == 4);
}

// The enumerations that travel as text, as a record carries them.
struct WireProbe {
    // The empty braces set each member to number 0, so a fresh probe is a valid record. Keys
    // missing from the JSON are accepted, which lets the tests below supply only the fields they
    // care about.
    TransactionType Payment{};
    GC::CombatActionType Attack{};
    GC::BoonType Boon{};
    AttackType Kind{};
    Region Area{};
    // Ties each JSON key to a member and a rule; the keys need not match the member names, as
    // "region" and Area show. Text demands the exact wire text, whereas Camel takes a name in any
    // letter case, or its number.
    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("payment", &WireProbe::Payment, EnumRule::Text),
                          Field("attack", &WireProbe::Attack, EnumRule::Camel),
                          Field("boon", &WireProbe::Boon, EnumRule::Camel),
                          Field("kind", &WireProbe::Kind, EnumRule::Camel),
                          Field("region", &WireProbe::Area, EnumRule::Text)};
    }
};

// Runs each of the twelve types through Write and back through ReadJson, so the writing and the
// reading side must agree on the same text.
TEST(GlobalConstantsTest, TransactionTypeWireTextsRoundTrip) {
    const std::pair<TransactionType, const char*> cases[] = {
        {TransactionType::TX_TYPE_ALIEN_REVIVE, "alien_revive"},
        {TransactionType::TX_TYPE_INCUBATOR_SLOT, "incubator_slot"},
        {TransactionType::TX_TYPE_EGG_BOOST_TIME, "egg_boost_time"},
        {TransactionType::TX_TYPE_EGG_BOOST_CHANCE_COMMON, "egg_boost_chance_common"},
        {TransactionType::TX_TYPE_EGG_BOOST_CHANCE_UNCOMMON, "egg_boost_chance_uncommon"},
        {TransactionType::TX_TYPE_EGG_BOOST_CHANCE_RARE, "egg_boost_chance_rare"},
        {TransactionType::TX_TYPE_EGG_BOOST_CHANCE_EPIC, "egg_boost_chance_epic"},
        {TransactionType::TX_TYPE_EGG_BOOST_CHANCE_LEGENDARY, "egg_boost_chance_legendary"},
        {TransactionType::TX_TYPE_EGG_BOOST_CHANCE_MYTHIC, "egg_boost_chance_mythic"},
        {TransactionType::TX_TYPE_SEASON_PASS, "season_pass"},
        {TransactionType::TX_TYPE_SHOP_ITEM, "shop_item"},
        {TransactionType::TX_TYPE_COINS_PACK, "coins_pack"},
    };
    for (const auto& [type, text] : cases) {
        // A new probe per case; the other four fields stay at number 0 and have to survive the
        // round trip as well, or the read fails.
        WireProbe probe;
        probe.Payment = type;
        const auto written = platform::json::Write(probe);
        EXPECT_EQ(written["payment"], text);
        const auto read = platform::json::ReadJson<WireProbe>(written);
        // Stops the test at a failed read, since the next line needs a value to look into.
        ASSERT_TRUE(read.HasValue()) << read.Error();
        EXPECT_EQ(read->Payment, type) << text;
    }
}

// The Text rule forgives nothing: other capitals, a space for the underscore, a trailing space,
// the member's own name and the empty text are refused.
TEST(GlobalConstantsTest, TransactionTypeWireTextsReadExactly) {
    for (const char* text :
         {"Coins_Pack", "COINS_PACK", "coins pack", "coins_pack ", "TX_TYPE_COINS_PACK", "11", ""}) {
        const auto read = platform::json::Read<WireProbe>(std::string(R"({"payment":")") + text + R"("})");
        EXPECT_TRUE(read.Failed()) << '"' << text << '"';
    }
    // The bare number is refused like the quoted "11" above, although 11 is the number of
    // TX_TYPE_COINS_PACK.
    EXPECT_TRUE(platform::json::Read<WireProbe>(R"({"payment":11})").Failed());
}

TEST(GlobalConstantsTest, NameEnumerationsWriteLowerCaseAndReadAnyCaseOrNumber) {
    // Attack and Kind are set to members other than number 0, so the written texts cannot come
    // from the defaults.
    WireProbe probe;
    probe.Attack = GC::CombatActionType::DEFENSE;
    probe.Kind = AttackType::Electric;
    const auto written = platform::json::Write(probe);
    EXPECT_EQ(written["attack"], "defense");
    EXPECT_EQ(written["kind"], "electric");

    // Three Camel fields in three styles of capitals, and one Text field. The underscore in
    // "double_attack" stays part of the name; only the case is free. The region has a space
    // because that is its wire text.
    const auto read = platform::json::Read<WireProbe>(
        R"({"attack":"Special","boon":"double_attack","kind":"FIRE","region":"NORTH AMERICA"})");
    ASSERT_TRUE(read.HasValue()) << read.Error();
    EXPECT_EQ(read->Attack, GC::CombatActionType::SPECIAL);
    EXPECT_EQ(read->Boon, GC::BoonType::DOUBLE_ATTACK);
    EXPECT_EQ(read->Kind, AttackType::Fire);
    EXPECT_EQ(read->Area, Region::NORTH_AMERICA);

    // Under the Camel rule a number may come bare or in quotation marks: 1 gives SECOND, "7" gives
    // DEFENCE_HEALS and 2 gives Poison.
    const auto byNumber = platform::json::Read<WireProbe>(R"({"attack":1,"boon":"7","kind":2})");
    ASSERT_TRUE(byNumber.HasValue()) << byNumber.Error();
    EXPECT_EQ(byNumber->Attack, GC::CombatActionType::SECOND);
    EXPECT_EQ(byNumber->Boon, GC::BoonType::DEFENCE_HEALS);
    EXPECT_EQ(byNumber->Kind, AttackType::Poison);

    // Each text breaks one rule: two are names of no member, 8 is one past the last boon, and the
    // two regions differ from "NORTH AMERICA" in case or by the underscore.
    for (const char* text : {R"({"attack":"attack"})", R"({"kind":"Water"})", R"({"boon":8})",
                             R"({"region":"North America"})", R"({"region":"NORTH_AMERICA"})"}) {
        EXPECT_TRUE(platform::json::Read<WireProbe>(text).Failed()) << text;
    }
}

TEST(GlobalConstantsTest, GlimbBoxNameById) {
    // The number in this id is the sum of both parts of the name: 200 + 60 = 260.
    EXPECT_EQ(GC::CurrencyBoxNames::GetGlimbBoxNameById("currency_pack_260"),
              "GLIMB-BoX: 200x GLIMB-X + 60x FREE");
    // The constant holds an id, not a display name, so it can be passed straight to the lookup.
    EXPECT_EQ(GC::CurrencyBoxNames::GetGlimbBoxNameById(GC::CurrencyBoxNames::GLIMB_BOX_5000_X),
              "GLIMB-BoX: 5000x GLIMB-X + 440x FREE");
    // An unknown or empty id gives an empty name and no exception, so the caller has to test for
    // it.
    EXPECT_EQ(GC::CurrencyBoxNames::GetGlimbBoxNameById("currency_pack_999"), "");
    EXPECT_EQ(GC::CurrencyBoxNames::GetGlimbBoxNameById(""), "");
    // Adding or removing a box changes this count and needs an update here.
    EXPECT_EQ(GC::CurrencyBoxNames::GlimbBoxNames().size(), 5u);
}

TEST(RegionConverterTest, TextsRoundTripInEnumerationOrder) {
    // The table is a compile-time constant, so a missing or extra region stops the build at the
    // assertion below.
    constexpr auto regions = RegionConverter::Regions();
    static_assert(regions.size() == 7);
    for (std::size_t i = 0; i < regions.size(); ++i) {
        // Entry i must hold the region numbered i; NORTH AMERICA, for example, sits at index 5.
        EXPECT_EQ(N(regions[i].Value), static_cast<std::int32_t>(i));
        platform::json::Json json;
        RegionConverter::WriteJson(json, regions[i].Value);
        // Written as a plain JSON string, which the next step reads back to the same region.
        EXPECT_EQ(json, std::string(regions[i].Text));
        EXPECT_EQ(RegionConverter::ReadJson(json), regions[i].Value);
    }
    EXPECT_EQ(RegionConverter::FromText("NORTH AMERICA"), Region::NORTH_AMERICA);
    EXPECT_EQ(RegionConverter::ToText(Region::SOUTH_AMERICA), "SOUTH AMERICA");
}

// The match is exact, and the message repeats the refused text unchanged: "EUROPE " keeps its
// trailing space.
TEST(RegionConverterTest, RefusesOtherTextsWithTheirName) {
    for (const char* text : {"North America", "NORTH_AMERICA", "north america", "EUROPE ", ""}) {
        // A try block instead of EXPECT_THROW, because the message is checked too. The ADD_FAILURE
        // line is reached only if FromText returns normally.
        try {
            RegionConverter::FromText(text);
            ADD_FAILURE() << "accepted " << text;
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(std::string(error.what()), std::string("Unknown region: ") + text);
        }
    }
    // JSON that is not a string, here a number and then null, raises the same exception type as an
    // unknown text, so callers need one handler.
    EXPECT_THROW(RegionConverter::ReadJson(platform::json::Json(5)), std::invalid_argument);
    EXPECT_THROW(RegionConverter::ReadJson(platform::json::Json()), std::invalid_argument);
}

// Writing and reading are not symmetrical here: 7 is one past SOUTH_AMERICA and is written as the
// string "7" without an error, but reading that string back throws.
TEST(RegionConverterTest, WritesANumberOutsideTheEnumerationAsItsDigits) {
    platform::json::Json json;
    RegionConverter::WriteJson(json, static_cast<Region>(7));
    EXPECT_EQ(json, "7");
    EXPECT_THROW(RegionConverter::ReadJson(json), std::invalid_argument);
}

}  // namespace
}  // namespace vxc
