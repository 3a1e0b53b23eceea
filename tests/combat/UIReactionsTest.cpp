// In-match reactions through the match's reaction documents on the in-memory database: the
// reaction button adds a document, the snapshot brings it back over the sender's side, only the
// first new reaction of a snapshot shows, and what is not a reaction of this match shows
// nothing; the tutorial shows at once and sends nothing.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "combat/TutorialManager.h"
#include "engine/Log.h"
#include "tests/combat/CombatSceneFixture.h"

namespace vxc::testing {
namespace {

using engine::UI;

const std::string REACTIONS = "Canvas/CombatScreen/Reactions/";
const std::string ITEMS = "reactions/m1/items";

class UIReactionsTest : public CombatSceneFixture {
protected:
    void EnterFollowingReactions(const std::string& player) {
        Follow(player);
        FirestoreManager::Instance()->SubscribeToReactions(MATCH_ID);
        Flush();
        Enter();
    }
    void Flush() {
        auto flush = _db->Flush();
        ASSERT_TRUE(engine().RunUntil([&] { return flush.IsDone(); }));
        engine().RunFrame();
    }
    // The floating pictures over one side, by sprite.
    static std::vector<std::string> Shown(const std::string& anchor) {
        std::vector<std::string> sprites;
        auto& root = UI::FindObject(REACTIONS + anchor);
        for (int i = 0; i < root.childCount(); ++i) {
            if (auto* image = root.GetChild(i).GetComponent<engine::Image>())
                sprites.push_back(image->sprite());
        }
        return sprites;
    }
    static float ScaleOver(const std::string& anchor) {
        return UI::FindObject(REACTIONS + anchor + "/FloatingImage").transform().localScale().x;
    }
    void ServerAdds(const std::string& id, Json fields) {
        (void)_db->ServerSetDocument(ITEMS + "/" + id, std::move(fields));
        Flush();
    }
};

TEST_F(UIReactionsTest, PlayerTwosReactionIsAddedAndShownOverItsOwnSideWhenItComesBack) {
    EnterFollowingReactions(OPPONENT);
    ASSERT_TRUE(UI::Click(REACTIONS + "Devil"));
    EXPECT_TRUE(Shown("YourAnchor").empty()) << "nothing before the snapshot brings it back";
    Flush();

    // One document with the type's camel-case name and the sender's id.
    const auto& reactions = Storage().FirestoreData->GetReactionData();
    ASSERT_TRUE(reactions && reactions->size() == 1u);
    auto read = _db->GetDocument(ITEMS + "/" + reactions->front().Id);
    ASSERT_TRUE(engine().RunUntil([&] { return read.IsDone(); }));
    EXPECT_EQ(read.Result().data, (Json{{"type", "devil"}, {"user", "p2"}}));

    EXPECT_EQ(Shown("YourAnchor"), std::vector<std::string>{"reaction_devil"});
    EXPECT_TRUE(Shown("EnemyAnchor").empty());
    EXPECT_FLOAT_EQ(ScaleOver("YourAnchor"), CombatScenes::YOUR_REACTION_SCALE);
    // It rises, fades and goes.
    engine().RunFor(2.5);
    EXPECT_TRUE(Shown("YourAnchor").empty());
}

TEST_F(UIReactionsTest, OnlyTheFirstNewReactionOfThisMatchShows) {
    engine::LogCapture log;
    EnterFollowingReactions(CHALLENGER);

    // Player two's devil over the other side, at the other side's scale.
    ServerAdds("r1", {{"type", "devil"}, {"user", "p2"}});
    EXPECT_EQ(Shown("EnemyAnchor"), std::vector<std::string>{"reaction_devil"});
    EXPECT_FLOAT_EQ(ScaleOver("EnemyAnchor"), CombatScenes::ENEMY_REACTION_SCALE);
    engine().RunFor(2.5);

    struct Row {
        const char* name;
        std::vector<std::pair<std::string, Json>> documents;  // arriving in one snapshot
        std::vector<std::string> mine, theirs;
    };
    const std::vector<Row> rows = {
        {"two new: the first only",
         {{"r2", {{"type", "ha"}, {"user", "p1"}}}, {"r3", {{"type", "cry"}, {"user", "p2"}}}},
         {"reaction_ha"},
         {}},
        {"None never shows", {{"r4", {{"type", "none"}, {"user", "p2"}}}}, {}, {}},
        {"another match's sender", {{"r5", {{"type", "swear"}, {"user", "p9"}}}}, {}, {}},
        {"an unreadable document is dropped, the next still counts",
         {{"r6", {{"type", {{"not", "a type"}}}, {"user", "p2"}}}, {"r7", {{"type", "lfg"}, {"user", "p2"}}}},
         {},
         {"reaction_lfg"}},
    };
    for (const Row& row : rows) {
        // Written while nobody listens, so the next snapshot brings them together.
        FirestoreManager::Instance()->UnsubscribeReactions();
        for (const auto& [id, fields] : row.documents) (void)_db->ServerSetDocument(ITEMS + "/" + id, fields);
        FirestoreManager::Instance()->SubscribeToReactions(MATCH_ID);
        Flush();
        EXPECT_EQ(Shown("YourAnchor"), row.mine) << row.name;
        EXPECT_EQ(Shown("EnemyAnchor"), row.theirs) << row.name;
        engine().RunFor(2.5);
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "[FirebaseSolution] OnReactionsUpdated: a reaction cannot be read"))
        << log.Text();
    EXPECT_EQ(Storage().FirestoreData->GetReactionData()->size(), 6u) << "r1 to r7 without r6";
}

TEST_F(UIReactionsTest, TheTutorialShowsAtOnceAndSendsNothing) {
    SignInAs(CHALLENGER, "p1");
    GiveFirstAlien();
    FirestoreManager::Instance()->SubscribeToReactions(MATCH_ID);
    Enter(true);
    Flush();
    ASSERT_TRUE(UI::Click(REACTIONS + "Ha"));
    EXPECT_EQ(Shown("YourAnchor"), std::vector<std::string>{"reaction_ha"});
    Flush();
    const auto& reactions = Storage().FirestoreData->GetReactionData();
    EXPECT_TRUE(!reactions || reactions->empty()) << "no document added";
    // A reaction of another match arriving in the tutorial shows nothing.
    ServerAdds("r1", {{"type", "devil"}, {"user", "p2"}});
    EXPECT_TRUE(Shown("EnemyAnchor").empty());
}

}  // namespace
}  // namespace vxc::testing
