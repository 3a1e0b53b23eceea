/*
 * Checks the two roles of ListComparer, hashing a list and comparing two lists, first by direct
 * calls and then through an unordered_map that uses the same type for both. Both operations take a
 * list or a pointer, so a null list has a defined answer too.
 */
#include <gtest/gtest.h>

#include <optional>
#include <unordered_map>
#include <vector>

#include "core/common/GlobalConstants.h"
#include "core/common/ListComparer.h"

namespace vxc {
namespace {

using Rarity = GlobalConstants::AlienRarity;
using Comparer = ListComparer<Rarity>;
using List = std::vector<Rarity>;

TEST(ListComparerTest, HashesStartAt17AndFoldEachElementBy31) {
    const List commonUncommon{Rarity::COMMON, Rarity::UNCOMMON};
    // COMMON counts 1 and UNCOMMON 2: (17 * 31 + 1) * 31 + 2 = 528 * 31 + 2 = 16370.
    EXPECT_EQ(Comparer::GetHashCode(commonUncommon), 16370);
    EXPECT_EQ(Comparer::GetHashCode(List{}), 17);
    EXPECT_EQ(Comparer::GetHashCode(nullptr), 0);
    // 32-bit wrap-around: 17 * 31^7 + ... overflows and must match the wrapped value.
    const List many(8, Rarity::MYTHIC);
    // Unsigned arithmetic wraps by definition, while signed overflow is undefined in C++, so the
    // sum is folded unsigned and cast at the end.
    std::uint32_t expected = 17;
    for (int i = 0; i < 8; ++i) expected = expected * 31u + 6u;
    EXPECT_EQ(Comparer::GetHashCode(many), static_cast<std::int32_t>(expected));
    EXPECT_LT(Comparer::GetHashCode(many), 0) << "the sum wrapped past the int range";
    // A null element counts 0.
    EXPECT_EQ(ListComparer<std::optional<int>>::GetHashCode(std::vector<std::optional<int>>{std::nullopt, 2}),
              17 * 31 * 31 + 2);
}

TEST(ListComparerTest, EqualListsHaveTheSameValuesInTheSameOrder) {
    const List a{Rarity::COMMON, Rarity::RARE};
    const List sameAsA{Rarity::COMMON, Rarity::RARE};
    const List reversed{Rarity::RARE, Rarity::COMMON};
    const List longer{Rarity::COMMON, Rarity::RARE, Rarity::RARE};
    EXPECT_TRUE(Comparer::Equals(a, sameAsA));
    EXPECT_FALSE(Comparer::Equals(a, reversed));
    EXPECT_FALSE(Comparer::Equals(a, longer));
    EXPECT_TRUE(Comparer::Equals(List{}, List{}));
    EXPECT_TRUE(Comparer::Equals(nullptr, nullptr));
    EXPECT_FALSE(Comparer::Equals(&a, nullptr));
    EXPECT_FALSE(Comparer::Equals(nullptr, &a));

    // As the hasher and key equality of a dictionary.
    std::unordered_map<List, int, Comparer, Comparer> byList;
    byList[a] = 1;
    // The reversed list is a key of its own, while a separate list with equal content finds the
    // entry of a.
    byList[reversed] = 2;
    EXPECT_EQ(byList.at(sameAsA), 1);
    EXPECT_EQ(byList.size(), 2u);
}

}  // namespace
}  // namespace vxc
