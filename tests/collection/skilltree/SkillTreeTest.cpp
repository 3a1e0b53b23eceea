// The skill tree and the transmute screen, opened through the menu canvas, driven through their
// name paths against the loopback server.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collection/skilltree/SkillTreeScreen.h"
#include "collection/skilltree/TransmuteScreen.h"
#include "engine/RectTransform.h"
#include "engine/ui/Image.h"
#include "tests/collection/CollectionFixture.h"

namespace vxc::testing {
namespace {

using engine::UI;
using T = GameScreenType;

const std::string TREE = "Canvas/Spawn/SkillTreeScreen";
const std::string TRANSMUTE = "Canvas/Spawn/TransmuteScreen";
// The route holds the alien's uid, so a tree opened for another alien than a-1 would not match the
// scripted replies.
const std::string TREE_PATH = "/matches/enhance-boon-trees/owned_alien/a-1";

// Builds one node of a branch. A negative parent becomes null, which makes the node a root. The id
// also yields the uid and the title: id 2 gives "boon-2" and "Node 2". The chance is sent as
// diff_priority and comes back on screen as the drop chance.
std::string Node(int id, int parent, bool applied, int price, int chance,
                 const std::string& type = "DAMAGE") {
    return R"({"uid":"boon-)" + std::to_string(id) + R"(","id":)" + std::to_string(id) + R"(,"price":)" +
           std::to_string(price) + R"(,"config_title":"Node )" + std::to_string(id) + R"(","type":")" + type +
           R"(","parent_id":)" + (parent < 0 ? std::string("null") : std::to_string(parent)) +
           R"(,"diff_priority":)" + std::to_string(chance) + R"(,"is_applied":)" +
           (applied ? "true" : "false") + "}";
}

// Wraps branches of Node() strings into the tree reply. Branch ids count from 1; the first branch
// is drawn in LeftBranch and the second in RightBranch. No branches give an empty
// enhance_boon_trees array.
std::string Tree(int skillPoints, const std::vector<std::vector<std::string>>& branches) {
    std::string json = R"({"skill_points":)" + std::to_string(skillPoints) + R"(,"enhance_boon_trees":[)";
    for (std::size_t b = 0; b < branches.size(); ++b) {
        // The comma goes before each element except the first, so neither an empty list nor a
        // single element leaves a stray one. The nodes below are joined the same way.
        json += (b ? "," : "") + std::string(R"({"id":)") + std::to_string(b + 1) +
                R"(,"name":"B","enhance_boons":[)";
        for (std::size_t n = 0; n < branches[b].size(); ++n) json += (n ? "," : "") + branches[b][n];
        json += "]}";
    }
    return json + "]}";
}

// The default name matters for the transmute tests: aliens sharing a name are offered as
// companions. IsHealthy is text here, not a bool.
OwnedAlien Owned(const std::string& uid, const std::string& name = "Yomamma", int skillPoints = 3) {
    OwnedAlien alien;
    alien.AlienUID = uid;
    alien.Name = name;
    alien.IsHealthy = "true";
    alien.SkillPoints = skillPoints;
    return alien;
}

class SkillTreeTest : public CollectionFixture {
protected:
    // Replaces the player's alien list directly, without a request to the server.
    void SetAliens(const std::vector<OwnedAlien>& aliens) {
        auto data = std::make_shared<AlienData>();
        data->Aliens = aliens;
        data->MaxAliens = 10;
        Player().SetAlienData(data);
    }
    // Opening the screen is not enough: Init names the alien whose tree is fetched. The reply is
    // still on its way when this returns, so callers wait with Drawn() before they look at nodes.
    SkillTreeScreen& OpenTree(const OwnedAlien& alien) {
        auto* tree = OpenScreen<SkillTreeScreen>(T::SkillTree);
        EXPECT_NE(tree, nullptr) << UI::Dump();
        tree->Init(alien);
        return *tree;
    }
    // The tree is drawn: the overlay is gone.
    bool Drawn() {
        return Until([] { return !Shown(TREE + "/BlackScreen"); });
    }
    // NodePath("LeftBranch", 2) ends in /Content/LeftBranch/Boon_2. The id is the node's own, not
    // its position in the column.
    static std::string NodePath(const std::string& column, int id) {
        return TREE + "/Content/" + column + "/Boon_" + std::to_string(id);
    }
};

TEST_F(SkillTreeTest, NodesShowWhatCanBeBoughtAndOwnedPipesFill) {
    // Left root owned; its child 2 affordable, its child 3 too dear; the right root is out of reach.
    server.Script(
        "GET", TREE_PATH,
        Reply(200,
              Tree(5, {{Node(1, -1, true, 1, 10), Node(2, 1, false, 5, 20, "HEAL"), Node(3, 1, false, 9, 30)},
                       {Node(4, -1, false, 1, 40), Node(5, 4, false, 1, 50)}})));
    OpenTree(Owned("a-1"));
    EXPECT_TRUE(Shown(TREE + "/BlackScreen")) << "the overlay covers the tree while it loads";
    ASSERT_TRUE(Drawn()) << UI::Dump();

    EXPECT_EQ(Raw(TREE + "/SkillPointsText"), "AVAILABLE SP: <color=#FFD600>5</color>");
    EXPECT_EQ(UI::ReadText(TREE + "/AlienName"), "YOMAMMA");
    // The sprite name is built from the alien's name in lower case; the boon icon below follows
    // its type in the same way, HEAL giving boon_heal.
    EXPECT_EQ(UI::Find<engine::Image>(TREE + "/AlienIcon").sprite(), "alien_icon_yomamma");

    // The owned root: "OWNED", no buy, its pipe filling.
    EXPECT_EQ(UI::ReadText(NodePath("LeftBranch", 1) + "/OwnedText"), "OWNED");
    EXPECT_TRUE(Shown(NodePath("LeftBranch", 1) + "/OwnedImage"));
    EXPECT_FALSE(Interactable(NodePath("LeftBranch", 1) + "/BuyButton"));
    // Its children are in reach: drop chance, price; only the affordable one can be bought.
    EXPECT_EQ(UI::ReadText(NodePath("LeftBranch", 2) + "/BoonTitle"), "DROP CHANCE 20%");
    EXPECT_EQ(Raw(NodePath("LeftBranch", 2) + "/OwnedText"), "SKILL POINTS: <color=#FFD600>5</color>");
    EXPECT_EQ(UI::Find<engine::Image>(NodePath("LeftBranch", 2) + "/BoonIcon").sprite(), "boon_heal");
    EXPECT_FALSE(Shown(NodePath("LeftBranch", 2) + "/LockedBlock"));
    // The price of 5 equals the 5 points, so having exactly enough is sufficient.
    EXPECT_TRUE(Interactable(NodePath("LeftBranch", 2) + "/BuyButton"));
    EXPECT_EQ(UI::ReadText(NodePath("LeftBranch", 3) + "/OwnedText"), "SKILL POINTS: 9");
    EXPECT_FALSE(Interactable(NodePath("LeftBranch", 3) + "/BuyButton")) << "costs more than the points";
    // The other root is locked once one root is owned, and its child with it.
    for (int id : {4, 5}) {
        // Both nodes cost 1 and there are 5 points, so it is the lock and not the price that keeps
        // them from being bought.
        EXPECT_TRUE(Shown(NodePath("RightBranch", id) + "/LockedBlock")) << id;
        EXPECT_FALSE(Interactable(NodePath("RightBranch", id) + "/BuyButton")) << id;
        EXPECT_FALSE(Shown(NodePath("RightBranch", id) + "/OwnedText")) << id;
    }
    EXPECT_EQ(UI::ReadText(NodePath("RightBranch", 4) + "/BoonDescription"), "Node 4");

    // Columns: 3 nodes + 2 pipes on the left (3 x 120 + 2 x 40), 2 + 1 on the right.
    EXPECT_FLOAT_EQ(UI::FindObject(TREE + "/Content").rectTransform()->sizeDelta().y, 300.0f + 440.0f);

    // The owned root's pipe fills to 1 over its duration, easing out.
    auto& fill = UI::Find<engine::Image>(TREE + "/Content/TopLeftPipe/Fill");
    EXPECT_LT(fill.fillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(UI::Find<engine::Image>(TREE + "/Content/TopRightPipe/Fill").fillAmount(), 0.0f);
    // The extra tenth of a second carries the animation past its end, so the final value is
    // exactly 1.
    engine().RunFor(TreePipe::DEFAULT_FILL_DURATION + 0.1);
    EXPECT_FLOAT_EQ(fill.fillAmount(), 1.0f);
}

TEST_F(SkillTreeTest, ABuyPostsOnceRefetchesTheAliensAndReloadsTheTree) {
    // The first load gets the first reply and the reload gets the second. Node 1 costs 2, so the
    // points go from 5 to 3 and the node comes back as applied.
    server.ScriptSequence("GET", TREE_PATH,
                          {Reply(200, Tree(5, {{Node(1, -1, false, 2, 10), Node(2, 1, false, 1, 20)},
                                               {Node(4, -1, false, 1, 40)}})),
                           Reply(200, Tree(3, {{Node(1, -1, true, 2, 10), Node(2, 1, false, 1, 20)},
                                               {Node(4, -1, false, 1, 40)}}))});
    server.Script("POST", "/matches/buy-enhance-boon/owned_alien/a-1", Reply(200, "{}"));
    // This test does not call SetAliens, so the alien list checked at the end rests on this reply.
    server.Script(
        "GET", "/matches/aliens/",
        Reply(
            200,
            R"({"owned_aliens":[{"alien_uid":"a-1","name":"Yomamma","skill_points":3}],"aliens_slots":10})"));
    OpenTree(Owned("a-1"));
    ASSERT_TRUE(Drawn());
    // The left column is taller: two nodes and one pipe make 2 x 120 + 40 = 280, against 120 for
    // the single node on the right.
    EXPECT_FLOAT_EQ(UI::FindObject(TREE + "/Content").rectTransform()->sizeDelta().y, 300.0f + 280.0f);
    EXPECT_FALSE(Interactable(NodePath("LeftBranch", 2) + "/BuyButton")) << "its parent is not owned";

    // Node 1 is a root and costs 2 of the 5 points, so it can be bought at once.
    ASSERT_TRUE(UI::Click(NodePath("LeftBranch", 1) + "/BuyButton"));
    // A second tap while the purchase runs sends nothing.
    UI::Click(NodePath("RightBranch", 4) + "/BuyButton");
    // The second request has to be seen before waiting for the drawing, because the tree from the
    // first load could satisfy Drawn() on its own.
    ASSERT_TRUE(Until([&] { return RequestsTo("GET", TREE_PATH).size() == 2; }));
    ASSERT_TRUE(Drawn());
    // A few more frames give a stray second purchase the chance to show up before the requests are
    // counted.
    engine().RunFrames(5);

    auto buys = RequestsTo("POST", "/matches/buy-enhance-boon/owned_alien/a-1");
    ASSERT_EQ(buys.size(), 1u);
    // The purchase names the node by its uid, not by its numeric id.
    EXPECT_EQ(buys[0].body, R"({"enhance_boon_uid":"boon-1"})");
    EXPECT_EQ(RequestsTo("GET", "/matches/aliens/").size(), 1u);
    EXPECT_EQ(Player().GetAlienData()->Aliens.at(0).SkillPoints, 3);
    // The reloaded tree: the bought node owned, its child in reach, the other root locked.
    EXPECT_EQ(Raw(TREE + "/SkillPointsText"), "AVAILABLE SP: <color=#FFD600>3</color>");
    EXPECT_EQ(UI::ReadText(NodePath("LeftBranch", 1) + "/OwnedText"), "OWNED");
    EXPECT_TRUE(Interactable(NodePath("LeftBranch", 2) + "/BuyButton"));
    EXPECT_TRUE(Shown(NodePath("RightBranch", 4) + "/LockedBlock"));
    // Two nodes and one pipe. If the reload left the old objects in place, the count would be 6.
    EXPECT_EQ(UI::FindObject(TREE + "/Content/LeftBranch").childCount(), 3) << UI::Dump();
    // The content height is template plus the taller column, as after the first load.
    EXPECT_FLOAT_EQ(UI::FindObject(TREE + "/Content").rectTransform()->sizeDelta().y, 300.0f + 280.0f);
    EXPECT_TRUE(ErrorTexts().empty());
}

TEST_F(SkillTreeTest, AFailedBuyShowsTheErrorAndGivesTheButtonsBack) {
    // Both roots are free and cost no more than the 5 points, so both buttons are on before the
    // first tap.
    server.Script("GET", TREE_PATH,
                  Reply(200, Tree(5, {{Node(1, -1, false, 2, 10)}, {Node(4, -1, false, 1, 40)}})));
    server.Script("POST", "/matches/buy-enhance-boon/owned_alien/a-1",
                  Reply(400, R"({"detail":"no points"})"));
    OpenTree(Owned("a-1"));
    ASSERT_TRUE(Drawn());
    ASSERT_TRUE(UI::Click(NodePath("LeftBranch", 1) + "/BuyButton"));
    ASSERT_TRUE(Until([] { return HasError("no points"); })) << ::testing::PrintToString(ErrorTexts());
    engine().RunFrames(5);

    // Both nodes can be bought again, and a tap sends its purchase.
    EXPECT_TRUE(Interactable(NodePath("LeftBranch", 1) + "/BuyButton"));
    EXPECT_TRUE(Interactable(NodePath("RightBranch", 4) + "/BuyButton"));
    // Tapping the other node shows that the block on purchases was lifted as well, not just the
    // look of the buttons.
    ASSERT_TRUE(UI::Click(NodePath("RightBranch", 4) + "/BuyButton"));
    ASSERT_TRUE(
        Until([&] { return RequestsTo("POST", "/matches/buy-enhance-boon/owned_alien/a-1").size() == 2; }));
    EXPECT_EQ(RequestsTo("POST", "/matches/buy-enhance-boon/owned_alien/a-1")[1].body,
              R"({"enhance_boon_uid":"boon-4"})");
    // A refused purchase must not refetch the aliens.
    EXPECT_TRUE(RequestsTo("GET", "/matches/aliens/").empty());
}

TEST_F(SkillTreeTest, OddTreesAreShownWithoutFault) {
    struct Case {
        std::string name;
        std::string tree;
        std::vector<std::pair<int, bool>> leftAvailable;  // node id, in reach
        int rightNodes;
    };
    // With 9 points each price is covered, so locks depend on the tree's shape alone. In the last
    // case node 2 names parent 77, which does not exist, and node 3 is another root beside the
    // owned one; both are expected to be locked. A lone node has no pipe, hence the count of 1 on
    // the right.
    const std::vector<Case> cases = {
        {"one branch: its root is in reach",
         Tree(9, {{Node(1, -1, false, 1, 1), Node(2, 1, false, 1, 1)}}),
         {{1, true}, {2, false}},
         0},
        {"no branch at all", Tree(9, {}), {}, 0},
        {"a parent missing from the branch",
         Tree(9, {{Node(1, -1, true, 1, 1), Node(2, 77, false, 1, 1), Node(3, -1, false, 1, 1)},
                  {Node(4, -1, false, 1, 1)}}),
         {{1, false}, {2, false}, {3, false}},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Scripting the same route again replaces the previous case's reply, and the screen opened
        // next loads this one.
        server.Script("GET", TREE_PATH, Reply(200, c.tree));
        SkillTreeScreen& tree = OpenTree(Owned("a-1"));
        ASSERT_TRUE(Drawn()) << UI::Dump();
        for (auto [id, available] : c.leftAvailable) {
            // The owned root (case 3) reads "OWNED"; the rest follow their reach.
            if (id == 1 && c.name.starts_with("a parent")) continue;
            EXPECT_EQ(Shown(NodePath("LeftBranch", id) + "/LockedBlock"), !available) << id;
        }
        EXPECT_EQ(UI::FindObject(TREE + "/Content/RightBranch").childCount(), c.rightNodes);
        // Closed so that the next case opens a new screen; the reference must not be used after
        // this.
        tree.CloseScreen();
        engine().RunFrames(2);
    }
}

// Builds on the skill tree fixture because the transmute screen is reached from the tree and leads
// back to it, so its tests need the alien and tree helpers as well.
class TransmuteTest : public SkillTreeTest {
protected:
    // Gives the tree a plain reply for the tests that pass through it or end there.
    TransmuteTest() {
        server.Script("GET", TREE_PATH,
                      Reply(200, Tree(1, {{Node(1, -1, false, 1, 1)}, {Node(4, -1, false, 1, 1)}})));
    }
    // The first tile has no index in its path, so SlotPath(0) ends in TransmuteSlot and
    // SlotPath(2) in TransmuteSlot[2].
    static std::string SlotPath(int index) {
        return TRANSMUTE + "/Scroll/Content/TransmuteSlot" + (index ? "[" + std::to_string(index) + "]" : "");
    }
};

TEST_F(TransmuteTest, SelectionCountsTogglesAndSelectsAll) {
    // Of the five aliens a-1 is the one being improved and b-1 has another name, which leaves a-2,
    // a-3 and a-4 as tiles: "0/3".
    SetAliens({Owned("a-1"), Owned("a-2"), Owned("b-1", "Mariniac"), Owned("a-3"), Owned("a-4")});
    OpenTree(Owned("a-1"));
    ASSERT_TRUE(Drawn());
    ASSERT_TRUE(UI::Click(TREE + "/TransmuteButton"));
    engine().RunFrame();
    ASSERT_TRUE(Shown(TRANSMUTE)) << UI::Dump();
    EXPECT_FALSE(UI::TryFindObject(TREE));

    EXPECT_EQ(UI::ReadText(TRANSMUTE + "/AmountText"), "0/3");
    EXPECT_EQ(UI::ReadText(SlotPath(0) + "/AlienName"), "YOMAMMA");
    EXPECT_EQ(UI::Find<engine::Image>(SlotPath(0) + "/Picture").sprite(), "alien_icon_yomamma");
    EXPECT_FALSE(Interactable(TRANSMUTE + "/ContinueButton"));
    // Three tiles in a 440 wide grid of 110: one row, 130 + 100.
    EXPECT_FLOAT_EQ(UI::FindObject(TRANSMUTE + "/Scroll/Content").rectTransform()->sizeDelta().y, 230.0f);

    ASSERT_TRUE(UI::Click(TRANSMUTE + "/SelectAllButton"));
    EXPECT_EQ(UI::ReadText(TRANSMUTE + "/AmountText"), "3/3");
    EXPECT_TRUE(Shown(TRANSMUTE + "/SelectAllButton/Checkmark"));
    EXPECT_TRUE(Interactable(TRANSMUTE + "/ContinueButton"));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Shown(SlotPath(i) + "/Checkmark")) << i;

    // With everything selected, the same button clears the selection, and Continue goes off again
    // with the last pick.
    ASSERT_TRUE(UI::Click(TRANSMUTE + "/SelectAllButton"));
    EXPECT_EQ(UI::ReadText(TRANSMUTE + "/AmountText"), "0/3");
    EXPECT_FALSE(Shown(TRANSMUTE + "/SelectAllButton/Checkmark"));
    EXPECT_FALSE(Interactable(TRANSMUTE + "/ContinueButton"));

    ASSERT_TRUE(UI::Click(SlotPath(1)));
    EXPECT_EQ(UI::ReadText(TRANSMUTE + "/AmountText"), "1/3");
    EXPECT_TRUE(Shown(SlotPath(1) + "/Checkmark"));
    // Selecting the other two by hand checks select-all; a tap on a selected tile unselects it.
    UI::Click(SlotPath(2));
    UI::Click(SlotPath(0));
    EXPECT_TRUE(Shown(TRANSMUTE + "/SelectAllButton/Checkmark"));
    // Dropping one of three picks leaves 2/3, and the select-all mark has to go as soon as the
    // selection is no longer complete.
    UI::Click(SlotPath(2));
    EXPECT_EQ(UI::ReadText(TRANSMUTE + "/AmountText"), "2/3");
    EXPECT_FALSE(Shown(TRANSMUTE + "/SelectAllButton/Checkmark"));
}

TEST_F(TransmuteTest, ATransmutationSendsThePicksInOrderThenReopensTheTree) {
    SetAliens({Owned("a-1"), Owned("a-2"), Owned("a-3"), Owned("a-4")});
    ScriptedReply slow = Reply(200, "{}");
    // The delay keeps the request running long enough to check that Continue is off and a second
    // tap is refused.
    slow.delay = std::chrono::milliseconds(200);
    server.Script("POST", "/matches/transmute_for/owned_alien/a-1", slow);
    server.Script(
        "GET", "/matches/aliens/",
        Reply(
            200,
            R"({"owned_aliens":[{"alien_uid":"a-1","name":"Yomamma","skill_points":9}],"aliens_slots":10})"));
    // The screen is opened directly, without the tree before it, so any tree request counted later
    // comes from the return. Init has to follow, as it tells the screen which alien is being
    // improved.
    auto* screen = OpenScreen<TransmuteScreen>(T::Transmute);
    ASSERT_NE(screen, nullptr);
    screen->Init(Owned("a-1"));
    // The tiles are a-2, a-3 and a-4. Tapping the third and then the first must send a-4 before
    // a-2, the order of the taps and not of the grid.
    UI::Click(SlotPath(2));
    UI::Click(SlotPath(0));
    ASSERT_TRUE(UI::Click(TRANSMUTE + "/ContinueButton"));
    EXPECT_FALSE(Interactable(TRANSMUTE + "/ContinueButton")) << "off while the request runs";
    EXPECT_FALSE(UI::Click(TRANSMUTE + "/ContinueButton"));

    ASSERT_TRUE(Until([] { return Shown(TREE); })) << UI::Dump();
    auto sent = RequestsTo("POST", "/matches/transmute_for/owned_alien/a-1");
    ASSERT_EQ(sent.size(), 1u);
    // The body is compared as exact text, so the spelling of the key is part of what the server is
    // sent.
    EXPECT_EQ(sent[0].body, R"({"transmute_alians_uids":["a-4","a-2"]})");
    EXPECT_EQ(RequestsTo("GET", "/matches/aliens/").size(), 1u);
    ASSERT_TRUE(Drawn());
    EXPECT_FALSE(UI::TryFindObject(TRANSMUTE));
    EXPECT_EQ(RequestsTo("GET", TREE_PATH).size(), 1u) << "the reopened tree loads the same alien";
}

TEST_F(TransmuteTest, ARefusedTransmutationKeepsTheScreenAndItsButton) {
    SetAliens({Owned("a-1"), Owned("a-2")});
    server.Script("POST", "/matches/transmute_for/owned_alien/a-1", Reply(400, R"({"detail":"refused"})"));
    auto* screen = OpenScreen<TransmuteScreen>(T::Transmute);
    screen->Init(Owned("a-1"));
    // One pick is enough to turn Continue on.
    UI::Click(SlotPath(0));
    ASSERT_TRUE(UI::Click(TRANSMUTE + "/ContinueButton"));
    ASSERT_TRUE(Until([] { return HasError("refused"); })) << ::testing::PrintToString(ErrorTexts());

    EXPECT_TRUE(Shown(TRANSMUTE));
    EXPECT_TRUE(Interactable(TRANSMUTE + "/ContinueButton"));
    // A refusal changes nothing on the server, so neither a refetch nor a return to the tree may
    // follow.
    EXPECT_TRUE(RequestsTo("GET", "/matches/aliens/").empty());
}

TEST_F(TransmuteTest, WithoutCompanionsTheGridIsEmptyAndContinueNeverWorks) {
    // The other alien has a different name, so a-1 has no companion and the list is empty.
    SetAliens({Owned("a-1"), Owned("b-1", "Mariniac")});
    auto* screen = OpenScreen<TransmuteScreen>(T::Transmute);
    screen->Init(Owned("a-1"));
    EXPECT_EQ(UI::ReadText(TRANSMUTE + "/AmountText"), "0/0");
    // On an empty list, select-all has nothing to pick. Zero of zero must not pass for a complete
    // selection that turns Continue on.
    UI::Click(TRANSMUTE + "/SelectAllButton");
    EXPECT_EQ(UI::ReadText(TRANSMUTE + "/AmountText"), "0/0");
    EXPECT_FALSE(Interactable(TRANSMUTE + "/ContinueButton"));
    EXPECT_FALSE(Shown(SlotPath(0)));
}

}  // namespace
}  // namespace vxc::testing
