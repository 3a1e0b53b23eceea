/*
 * Reads the designers' key and value tables from JSON text and from the shipped assets, and checks
 * what each look-up answers for keys inside and outside its table. Small texts built in the tests
 * fix the rules on order, repeated keys, null values and wrong types, while the shipped assets are
 * checked for coverage and for sample entries. What a miss gives depends on the table: an empty
 * optional, a NONE rarity, empty texts, an empty list or a negative number. Code that calls a
 * table has to test for that table's own answer.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/assets/AlienRarityStorage.h"
#include "core/assets/AttackTypeIconStorage.h"
#include "core/assets/BoonTypeIconStorage.h"
#include "core/assets/DesignerTable.h"
#include "core/assets/EggRaritySpriteStorage.h"
#include "core/assets/StaffDataStorage.h"
#include "core/assets/StringStorage.h"
#include "core/persistence/EmailVerCodeCooldownStorage.h"
#include "core/records/BaseTransactionPrice.h"
#include "core/screens/ExitCombatPopupInfo.h"
#include "engine/Log.h"
#include "platform/json/Mapper.h"
#include "tests/core/records/RecordRoundTrip.h"

namespace vxc {
namespace {

namespace json = platform::json;
using GC = GlobalConstants;
using Rarity = GC::AlienRarity;
using testing::RoundTrip;

// A text that cannot be read marks the test as failed but does not stop it: the caller goes on
// with a default T, so its later checks may fail as well. The error text is only asked for when
// the read has failed.
template <class T>
T FromText(const std::string& text) {
    auto read = json::Read<T>(text);
    EXPECT_TRUE(read.HasValue()) << read.Error();
    return read.HasValue() ? std::move(read).Value() : T{};
}

// Keeps "no sprite" apart from a sprite with an empty name, and lets a test compare the result
// directly with a plain string.
std::optional<std::string> NameOf(const std::optional<Sprite>& sprite) {
    if (!sprite) return std::nullopt;
    return sprite->Name;
}

TEST(DesignerTableTest, TablesKeepTheirEntriesInStoredOrderAndRefuseWrongTypes) {
    // "zed" stands before "amy" on purpose: a table that sorted its keys would write a different
    // text and fail the comparison.
    const std::string staff = R"({"StaffMemberPrivilege":[{"Key":"zed","Value":0},{"Key":"amy","Value":0}]})";
    EXPECT_EQ(RoundTrip<StaffDataStorage>(staff), staff);
    // The key is itself a list, and a null sprite has to be written back as null, not dropped.
    const std::string eggs =
        R"({"EggRarityIcons":[{"Key":[1,2],"Value":{"Name":"egg_1_2"}},{"Key":[3],"Value":null}]})";
    EXPECT_EQ(RoundTrip<EggRaritySpriteStorage>(eggs), eggs);
    // Key 11 comes before 9 for the same reason, and 10.0 must keep its fraction when it is
    // written.
    const std::string prices = R"({"TransactionTypePrice":[{"Key":11,"Value":0.99},{"Key":9,"Value":10.0}]})";
    EXPECT_EQ(RoundTrip<BaseTransactionPrice>(prices), prices);
    // The error carries the full path with the entry's index, so a designer can find the bad row
    // in a long table.
    EXPECT_EQ(RoundTrip<AlienRarityStorage>(R"({"Rarities":[{"Key":"GATEAR","Value":3}]})"),
              "<failed> Rarities[0].Key: expected number, got string");
    EXPECT_EQ(
        RoundTrip<ExitCombatPopupInfo>(R"({"ExitCombatPopupDetails":[{"Key":0,"Value":{"_infoText":5}}]})"),
        "<failed> ExitCombatPopupDetails[0].Value._infoText: expected string, got number");
    // A repeated key: the first entry answers.
    const auto repeated =
        FromText<AlienRarityStorage>(R"({"Rarities":[{"Key":3,"Value":3},{"Key":3,"Value":6}]})");
    // Key 3 is listed with 3 and then with 6. RARE is the first value, so a later duplicate does
    // not override an earlier entry.
    EXPECT_EQ(repeated.GetRarity(GC::Alien::GATEAR), Rarity::RARE);
}

TEST(DesignerTableTest, EveryShippedStorageAnswersItsKeysAndFallsBackOutsideThem) {
    const auto rarities = AlienRarityStorage::Load();
    EXPECT_EQ(rarities.GetRarity(GC::Alien::TERRORPHIN), Rarity::MYTHIC);
    EXPECT_EQ(rarities.Rarities.size(), 22u) << "every species";
    // A default-built table has no entries, so even a real species gets NONE.
    EXPECT_EQ(AlienRarityStorage{}.GetRarity(GC::Alien::TERRORPHIN), Rarity::NONE);

    const auto attackIcons = AttackTypeIconStorage::Load();
    EXPECT_EQ(NameOf(attackIcons.GetIcon(AttackType::Fire)), "attack_type_fire");
    // No entry has the number 9: the look-up gives an empty optional, and Contains agrees with it.
    EXPECT_FALSE(attackIcons.GetIcon(static_cast<AttackType>(9)).has_value());
    EXPECT_FALSE(attackIcons.Contains(static_cast<AttackType>(9)));

    const auto boonIcons = BoonTypeIconStorage::Load();
    EXPECT_TRUE(boonIcons.Contains(GC::BoonType::DEFENCE_HEALS));
    EXPECT_EQ(NameOf(boonIcons.GetIcon(GC::BoonType::DOUBLE_ATTACK)), "boon_double_attack");

    const auto eggIcons = EggRaritySpriteStorage::Load();
    // The key is the whole list of rarities in order, so the same two rarities swapped are a
    // different key, and an empty list matches nothing.
    EXPECT_EQ(NameOf(eggIcons.GetIcon({Rarity::COMMON, Rarity::UNCOMMON})), "egg_reward_1_2");
    EXPECT_FALSE(eggIcons.GetIcon({Rarity::UNCOMMON, Rarity::COMMON}).has_value()) << "order counts";
    EXPECT_FALSE(eggIcons.Contains({}));

    const auto cooldowns = EmailVerCodeCooldownStorage::Load();
    // A missing attempt answers -99, so asking for more than zero proves both that the entry
    // exists and that it is usable.
    for (int attempt = 1; attempt <= 8; ++attempt) EXPECT_GT(cooldowns.GetPenalty(attempt), 0) << attempt;

    const auto exitTexts = ExitCombatPopupInfo::Load();
    EXPECT_EQ(exitTexts.ExitCombatPopupDetails.size(), 6u) << "all six reasons";
    EXPECT_EQ(exitTexts.GetDescription(GC::ExitCombatPopupReason::CHALLENGER_WON).headingText(), "VICTORY");
    // The six entries do not cover number 6. The look-up still returns a description, one with
    // empty texts, so a caller can show it without a check.
    const auto none = exitTexts.GetDescription(static_cast<GC::ExitCombatPopupReason>(6));
    EXPECT_EQ(none.headingText(), "");
    EXPECT_EQ(none.infoText(), "");

    const auto staff = StaffDataStorage::Load();
    // Comparing vectors checks the order too: the names come out as the asset lists them.
    EXPECT_EQ(staff.GetAllMemberWithPrivilege(GC::UserType::Staff),
              (std::vector<std::string>{"staff_tester", "staff_designer", "staff_support"}));
    EXPECT_TRUE(StaffDataStorage{}.GetAllMemberWithPrivilege(GC::UserType::Staff).empty());

    const auto prices = BaseTransactionPrice::Load();
    EXPECT_FLOAT_EQ(prices.GetPrice(GC::TransactionType::TX_TYPE_COINS_PACK), 0.99f);
    // A missing price is -1, not 0, so it cannot pass for a free item. It compares exactly, while
    // 0.99 needs the float comparison.
    EXPECT_EQ(BaseTransactionPrice{}.GetPrice(GC::TransactionType::TX_TYPE_COINS_PACK), -1.0f);

    const auto lines = StringStorage::Load("TutorialMainTexts");
    const int count = static_cast<int>(lines.Strings().size());
    // Must stop the test when the list is empty, because taking [0] or back() of an empty vector
    // is undefined.
    ASSERT_GT(count, 0);
    EXPECT_EQ(lines.GetString(0), lines.Strings()[0]);
    // Valid indices run from 0 to count - 1. One step outside at either end gives an empty
    // optional and does not throw.
    EXPECT_FALSE(lines.GetString(-1).has_value());
    EXPECT_FALSE(lines.GetString(count).has_value());
    EXPECT_EQ(lines.GetString(count - 1), lines.Strings().back());
}

TEST(DesignerTableTest, StaffAndIconsFilterByValue) {
    // "guest" has another privilege and sits between the two matches, so the filter has to skip it
    // and keep the order of the rest.
    const auto staff = FromText<StaffDataStorage>(
        R"({"StaffMemberPrivilege":[{"Key":"zed","Value":0},{"Key":"guest","Value":1},{"Key":"amy","Value":0}]})");
    EXPECT_EQ(staff.GetAllMemberWithPrivilege(GC::UserType::Staff), (std::vector<std::string>{"zed", "amy"}));

    // Contains asks about the key alone. An entry with a null sprite is therefore present, yet
    // GetIcon has nothing to give.
    const auto icons = FromText<AttackTypeIconStorage>(R"({"AttackTypeIcons":[{"Key":0,"Value":null}]})");
    EXPECT_TRUE(icons.Contains(AttackType::Physical));
    EXPECT_FALSE(icons.GetIcon(AttackType::Physical).has_value()) << "an unset sprite";
}

TEST(DesignerTableTest, APenaltyOfMinus99CountsAsMissing) {
    // Attempt 2 is stored as -99 and attempt 3 is not stored at all. GetPenalty treats both as
    // missing, with the same answer and the same error.
    auto cooldowns = FromText<EmailVerCodeCooldownStorage>(
        R"({"EmailCodeCooldownStorage":[{"Key":1,"Value":30},{"Key":2,"Value":-99}]})");
    // The name becomes part of the error prefix that is compared below.
    cooldowns.SetAssetName("Table");
    engine::LogCapture log;
    EXPECT_EQ(cooldowns.GetPenalty(1), 30);
    EXPECT_TRUE(log.Entries().empty());
    for (int attempt : {2, 3}) {
        SCOPED_TRACE(attempt);
        log.Clear();
        EXPECT_EQ(cooldowns.GetPenalty(attempt), -99);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                                 "[EmailVerCodeCooldownStorage Table] Trying to get time penalty "
                                 "with attempt " +
                                     std::to_string(attempt) + ", but it does not exist!"));
    }
    // Contains still tells the two cases apart, so it cannot be used to predict whether GetPenalty
    // finds a usable value.
    EXPECT_TRUE(cooldowns.Contains(2));
    EXPECT_FALSE(cooldowns.Contains(3));
}

}  // namespace
}  // namespace vxc
