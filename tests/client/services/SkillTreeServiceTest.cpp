/*
 * Checks how SkillTreeService fetches a tree, buys a boon and transmutes aliens. A table runs the
 * operations against scripted replies and compares the request, the reported error and whether the
 * success callback ran; rows with a missing argument expect that nothing is sent. Two further
 * tests look at GetSkillTree alone: how a reply becomes a SkillTreeResponse, and what is left when
 * the caller's own callback throws.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/services/SkillTreeService.h"
#include "tests/client/services/ServiceFixture.h"

namespace vxc::testing {
namespace {

using engine::DropResult;
using engine::Task;

class SkillTreeServiceTest : public ServiceFixture {
protected:
    // Uses the fixture's address and transport, so that the replies scripted on _server answer
    // this service.
    SkillTreeService Tree() const { return SkillTreeService(_server.BaseUrl(), false, _network.Transport()); }
};

// Differs from a plain request table by the success callback, which BuySkill and TransmuteAlien
// call without a record. Rows name their fields in declaration order, as designated initialisers
// demand, so a new field has to go where the existing rows still compile.
struct Row {
    std::string name{};
    std::function<Task<void>(const SkillTreeService&, BaseService::OnSuccess, BaseService::OnError)> run{};
    // An empty object is enough for the plain tree row to pass without an error, so the fields of
    // a tree may be missing.
    ScriptedReply reply = Reply(200, "{}");
    // No verb: nothing is sent.
    std::string verb{};
    std::string path{};
    std::string body{};
    std::string error{};
    // Whether the callback without a record ran. It stays false in the GetSkillTree rows, even for
    // a good reply, because they pass null instead of that callback.
    bool succeeds = false;
};

TEST_F(SkillTreeServiceTest, EachOperationSendsItsRequestOrRefusesItsArguments) {
    // GetSkillTree returns a record while run wants a Task<void>, hence DropResult. "buy without
    // an alien" leaves out both ids and expects the complaint about the alien, which fixes the
    // order of the two checks. One unknown boon type such as "FLY" fails the whole tree instead of
    // dropping that boon. A refused purchase is reported with the text "API call attempt 1
    // failed", without the service's own prefix that the GetSkillTree failures carry.
    const std::vector<Row> rows = {
        {.name = "tree, no slash at the end",
         .run = [](auto& s, auto,
                   auto onError) { return DropResult(s.GetSkillTree("abc", nullptr, onError)); },
         .verb = "GET",
         .path = "/matches/enhance-boon-trees/owned_alien/abc"},
        {.name = "tree without an alien",
         .run = [](auto& s, auto, auto onError) { return DropResult(s.GetSkillTree("", nullptr, onError)); },
         .error = "[SkillTreeService] GetSkillTree: ownedAlienId is empty"},
        {.name = "tree, empty reply",
         .run = [](auto& s, auto,
                   auto onError) { return DropResult(s.GetSkillTree("abc", nullptr, onError)); },
         .reply = Reply(200, ""),
         .verb = "GET",
         .path = "/matches/enhance-boon-trees/owned_alien/abc",
         .error = "[SkillTreeService] GetSkillTree: Response is empty"},
        {.name = "tree, null reply",
         .run = [](auto& s, auto,
                   auto onError) { return DropResult(s.GetSkillTree("abc", nullptr, onError)); },
         .reply = Reply(200, "null"),
         .verb = "GET",
         .path = "/matches/enhance-boon-trees/owned_alien/abc",
         .error = "[SkillTreeService] GetSkillTree: Deserialized object is null"},
        {.name = "tree, error status",
         .run = [](auto& s, auto,
                   auto onError) { return DropResult(s.GetSkillTree("abc", nullptr, onError)); },
         .reply = Reply(404, R"({"skill_points":0})"),
         .verb = "GET",
         .path = "/matches/enhance-boon-trees/owned_alien/abc",
         .error = "[SkillTreeService] GetSkillTree: Request failed with HTTP status 404"},
        {.name = "tree, unknown boon type",
         .run = [](auto& s, auto,
                   auto onError) { return DropResult(s.GetSkillTree("abc", nullptr, onError)); },
         .reply = Reply(200, R"({"enhance_boon_trees":[{"enhance_boons":[{"type":"FLY"}]}]})"),
         .verb = "GET",
         .path = "/matches/enhance-boon-trees/owned_alien/abc",
         .error = "[SkillTreeService] GetSkillTree: An unexpected error occurred: {*}"},
        {.name = "buy",
         .run = [](auto& s, auto onSuccess,
                   auto onError) { return s.BuySkill("abc", "b1", onSuccess, onError); },
         .verb = "POST",
         .path = "/matches/buy-enhance-boon/owned_alien/abc",
         .body = R"({"enhance_boon_uid":"b1"})",
         .succeeds = true},
        {.name = "buy, refused",
         .run = [](auto& s, auto onSuccess,
                   auto onError) { return s.BuySkill("abc", "b1", onSuccess, onError); },
         .reply = Reply(400, R"({"detail":"not enough skill points"})"),
         .verb = "POST",
         .path = "/matches/buy-enhance-boon/owned_alien/abc",
         .body = R"({"enhance_boon_uid":"b1"})",
         .error = "API call attempt 1 failed: {*}"},
        {.name = "buy without an alien",
         .run = [](auto& s, auto onSuccess, auto onError) { return s.BuySkill("", "", onSuccess, onError); },
         .error = "[SkillTreeService] BuySkill: ownedAlienId is empty"},
        {.name = "buy without a boon",
         .run = [](auto& s, auto onSuccess,
                   auto onError) { return s.BuySkill("abc", "", onSuccess, onError); },
         .error = "[SkillTreeService] BuySkill: boonId is empty"},
        {.name = "transmute keeps the order",
         .run =
             [](auto& s, auto onSuccess, auto onError) {
                 // Two different ids, so that a reversed list would not match the body. The key in
                 // that body is compared as it is spelt in the row.
                 return s.TransmuteAlien("abc", {"x", "y"}, onSuccess, onError);
             },
         .verb = "POST",
         .path = "/matches/transmute_for/owned_alien/abc",
         .body = R"({"transmute_alians_uids":["x","y"]})",
         .succeeds = true},
        {.name = "transmute nothing",
         .run = [](auto& s, auto onSuccess,
                   auto onError) { return s.TransmuteAlien("abc", {}, onSuccess, onError); },
         .error = "[SkillTreeService] TransmuteAlien: transmutedAlienIds is empty"},
        {.name = "transmute without an alien",
         .run = [](auto& s, auto onSuccess,
                   auto onError) { return s.TransmuteAlien("", {"x"}, onSuccess, onError); },
         .error = "[SkillTreeService] TransmuteAlien: ownedAlienId is empty"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Taken before the call, so that a refused argument can be told from a request: the count
        // must not move for a row without a verb.
        const std::size_t sentBefore = _server.RequestCount();
        if (!row.verb.empty()) _server.Script(row.verb, row.path, row.reply);
        std::vector<std::string> errors;
        bool succeeded = false;
        const SkillTreeService service = Tree();
        Await(row.run(
            service, [&] { succeeded = true; }, [&](const std::string& e) { errors.push_back(e); }));
        ExpectExchange(row, sentBefore, errors);
        // Guards both directions: the refused purchase with status 400 must not look like a
        // success, and the accepted one must not pass in silence.
        EXPECT_EQ(succeeded, row.succeeds);
    }
}

TEST_F(SkillTreeServiceTest, TreeLinksChildrenToParentsAndReadsBoonTypesInAnyCase) {
    // Adjacent literals join into one JSON text. The second boon leaves out "is_applied" and other
    // keys, the second branch has no boons, and "extra" is a key that must not disturb the
    // reading.
    _server.Script("GET", "/matches/enhance-boon-trees/owned_alien/abc",
                   Reply(200, R"({"skill_points":4,"enhance_boon_trees":[)"
                              R"({"id":1,"name":"Left","enhance_boons":[)"
                              R"({"uid":"r","id":7,"price":2,"config_title":"+5 damage","type":"damage",)"
                              R"("parent_id":null,"diff_priority":30,"is_applied":true},)"
                              R"({"uid":"c","id":8,"type":"Double_Attack","parent_id":7}]},)"
                              R"({"id":2,"name":"Right","enhance_boons":[]}],"extra":1})"));
    std::shared_ptr<SkillTreeResponse> seen;
    const auto tree = Await(Tree().GetSkillTree("abc", [&](const auto& record) { seen = record; }));
    ASSERT_NE(tree, nullptr);
    // Compares pointers: the callback and the caller get the same object, so a change made through
    // one is seen through the other.
    EXPECT_EQ(seen, tree);
    EXPECT_EQ(tree->SkillPoints, 4);
    // The branch without boons counts as well. Fatal, like the size check below, because elements
    // are indexed next.
    ASSERT_EQ(tree->SkillTreeBranches.size(), 2u);
    const auto& boons = tree->SkillTreeBranches[0].EnhanceBoons;
    ASSERT_EQ(boons.size(), 2u);
    EXPECT_EQ(boons[0].Type, GlobalConstants::BoonType::DAMAGE);
    // A null parent marks the boon as having none, which is kept apart from a parent with some id.
    EXPECT_FALSE(boons[0].ParentId.has_value());
    // The description comes from the key "config_title".
    EXPECT_EQ(boons[0].Description, "+5 damage");
    EXPECT_EQ(boons[0].DiffPriority, 30);
    EXPECT_TRUE(boons[0].IsApplied);
    // "Double_Attack" and the lower-case "damage" above both find their constant, so letter case
    // does not matter.
    EXPECT_EQ(boons[1].Type, GlobalConstants::BoonType::DOUBLE_ATTACK);
    // The link is an id, not a pointer: "parent_id" 7 equals the id 7 of the first boon. An absent
    // parent would compare unequal, so this also proves that it was read.
    EXPECT_EQ(boons[1].ParentId, boons[0].Id);
    EXPECT_FALSE(boons[1].IsApplied);
}

// The reply itself is readable. The throw alone turns the result into null, so a caller must not
// take null for a failed request.
TEST_F(SkillTreeServiceTest, AFaultOfTheCallerIsReportedAsUnexpectedAndGivesNoTree) {
    _server.Script("GET", "/matches/enhance-boon-trees/owned_alien/abc", Reply(200, R"({"skill_points":1})"));
    std::vector<std::string> errors;
    const auto tree = Await(Tree().GetSkillTree(
        "abc", [](const auto&) { throw std::runtime_error("screen gone"); },
        [&](const std::string& e) { errors.push_back(e); }));
    EXPECT_EQ(tree, nullptr);
    // The text of the exception follows the fixed wording, in the place where the table above
    // writes {*}.
    ExpectTexts({"[SkillTreeService] GetSkillTree: An unexpected error occurred: screen gone"}, errors);
}

}  // namespace
}  // namespace vxc::testing
