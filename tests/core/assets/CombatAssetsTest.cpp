// The combat scene's designer data as shipped: every species' attack effects, and the match the
// tutorial starts from.

#include <gtest/gtest.h>

#include <string>

#include "core/assets/AlienAttackAnimations.h"
#include "core/assets/Assets.h"
#include "core/assets/TutorialMatchDataStorage.h"
#include "core/common/GlobalConstants.h"
#include "core/state/LocalDataStorage.h"
#include "tests/core/state/StateFixture.h"

namespace vxc {
namespace {

// Each species is looked up by the four attack constants, so an asset with an attack missing or
// left without steps fails here under the species' name.
TEST(CombatAssetsTest, EverySpeciesHasItsFourAttackEffects) {
    const auto all = AlienAttackAnimations::LoadAll();
    EXPECT_EQ(all.size(), 22u);
    for (const auto& species : all) {
        SCOPED_TRACE(species.AlienName);
        for (const char* attack :
             {AlienAttackAnimations::ATTACK_FIRST, AlienAttackAnimations::ATTACK_SECOND,
              AlienAttackAnimations::ATTACK_SPECIAL, AlienAttackAnimations::ATTACK_DEFENSE}) {
            // Find answers null for an attack the species lacks. The ASSERT leaves the test there,
            // since the next lines dereference the pointer.
            const auto* data = species.Find(attack);
            ASSERT_NE(data, nullptr) << attack;
            EXPECT_FALSE(data->attackData.Steps.empty()) << attack;
            EXPECT_FALSE(data->attackData.AnimationTemplate.empty()) << attack;
        }
        // Dereferenced without a check because the loop above has already proved that the defense
        // entry exists.
        EXPECT_EQ(species.Find(AlienAttackAnimations::ATTACK_DEFENSE)->attackData.AnimationType,
                  AnimationType::Defense);
    }
    const auto* yomamma = AlienAttackAnimations::FindSpecies(all, "yomamma");
    ASSERT_NE(yomamma, nullptr);
    // Index 1 is the second step. With fewer than two steps at() throws and the test fails, where
    // operator[] would read past the end.
    const auto& strike = yomamma->Find("first")->attackData.Steps.at(1);
    EXPECT_EQ(strike.Name, "Strike");
    EXPECT_FLOAT_EQ(strike.Duration, 0.4f);
    EXPECT_EQ(strike.SoundType, SoundType::SFXBiteAttack);
    EXPECT_EQ(strike.AnimationTrigger, "Attack");
    EXPECT_EQ(strike.AttackEndPosition, (engine::Vector3{2, 1, 0}));
    EXPECT_EQ(strike.TakeDamageEndPosition, (engine::Vector3{-2, -1, 0}));
    EXPECT_EQ(strike.AttackScale, engine::Vector3::One());
    EXPECT_EQ(strike.AttackStartRotation, engine::Quaternion::Identity()) << "left out: the identity";
    EXPECT_TRUE(yomamma->Find("special")->HasAltImages());
    EXPECT_FALSE(yomamma->Find("first")->HasAltImages());
    EXPECT_EQ(AlienAttackAnimations::FindSpecies(all, "nobody"), nullptr);
    EXPECT_EQ(yomamma->Find("tail"), nullptr);
}

class TutorialMatchAssetTest : public testing::StateFixture {};

TEST_F(TutorialMatchAssetTest, EachRecordIsANewCopyThatLeavesTheCurrentMatchAlone) {
    // Set before the load, so that a load or a copy that wrote to the current match would show in
    // the last check.
    LocalDataStorage::Instance()->CachedAPIData->MatchUid = "live-match";
    const auto storage = TutorialMatchDataStorage::Load();
    auto first = storage.GetMatchData();
    auto second = storage.GetMatchData();
    ASSERT_NE(first, second);
    EXPECT_EQ(first->NameOpponent, "TRAINER");
    EXPECT_EQ(first->HealthOpponent, 170);
    EXPECT_EQ(first->MaxHealthOpponent, 170);
    ASSERT_TRUE(first->AlienOpponentData);
    EXPECT_EQ(first->AlienOpponentData->DefenseDamageReduction, 50);
    EXPECT_FALSE(first->AlienChallengerData) << "the player's side comes from the player's alien";
    // Writes through the first record, including its nested alien. Were the alien shared between
    // copies, the second record would read 1 here and not 170.
    first->AlienOpponentData->Health = 1;
    first->HealthOpponent = 1;
    EXPECT_EQ(second->AlienOpponentData->Health, 170);
    // A third copy, taken after the writes, shows that the storage's own data was not reached
    // through the first one.
    EXPECT_EQ(storage.GetMatchData()->HealthOpponent, 170);
    // The copy has no uid of its own and has not taken over "live-match".
    EXPECT_TRUE(first->GetUid().empty());
    EXPECT_EQ(LocalDataStorage::Instance()->CachedAPIData->MatchUid, "live-match");
}

}  // namespace
}  // namespace vxc
