/*
 * Checks the shop operations from the request they send to the state they leave behind. Replies
 * are scripted on the fixture's server first, then a service on that server's address runs an
 * operation to its end, and the test compares the sent request, the reported errors, the stored
 * GameData and what the callbacks received. A table covers requests and failures, and the tests
 * after it follow a reply into LocalDataStorage and its events. The popup tests do the same with
 * the menu scene loaded, because granted items also appear there as popups.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/api/APIManager.h"
#include "client/services/ShopService.h"
#include "core/screens/ScreenTemplates.h"
#include "core/state/DataEvents.h"
#include "core/state/LocalDataStorage.h"
#include "core/state/ScreenEvents.h"
#include "engine/Event.h"
#include "engine/SceneManager.h"
#include "engine/Templates.h"
#include "engine/ui/UI.h"
#include "menu/MenuCanvasController.h"
#include "tests/client/services/ServiceFixture.h"

namespace vxc::testing {
namespace {

using engine::LogLevel;
using engine::Task;

class ShopServiceTest : public ServiceFixture {
protected:
    // Built on the fixture's address and transport, so the requests go to the scripted server.
    // Each call makes a new service; a test that keeps it in a local sends several requests
    // through the same one.
    ShopService Shop() const { return ShopService(_server.BaseUrl(), false, _network.Transport()); }
    // Gives a reference, so a test that calls this after an operation reads the current state and
    // not a copy from before.
    GameData& Game() { return *LocalDataStorage::Instance()->GameData; }
};

// One entry of the table. Designated initialisers must follow the order in which the fields are
// declared, so moving a field here can stop the rows from compiling. The defaults let a row state
// just what differs.
struct Row {
    std::string name{};
    std::function<Task<void>(const ShopService&, BaseService::OnError)> run{};
    // An empty list suits GetShop and GetCoinPacks, which read lists. The GetShopUserItems rows
    // replace it, since that operation reads an object.
    ScriptedReply reply = Reply(200, "[]");
    // The request the server must see; no verb: nothing is sent.
    std::string verb{};
    std::string path{};
    std::string body{};
    // What onError receives; empty: no error.
    std::string error{};
};

TEST_F(ShopServiceTest, EachOperationSendsItsRequestAndReportsItsFailures) {
    // The success callback is null because the table looks at requests and errors. The row "shop"
    // expects no error, so it also shows that a missing callback is not a failure.
    const auto getShop = [](auto& s, auto onError) { return s.GetShop(nullptr, onError); };
    const auto getPacks = [](auto& s, auto onError) { return s.GetCoinPacks(nullptr, onError); };
    const auto getItems = [](auto& s, auto onError) { return s.GetShopUserItems(nullptr, onError); };
    // A failing status wins over a readable body: "shop, error status" carries a valid list with
    // status 500 and must still report the status. An empty reply is an error for GetShop but a
    // success for AckUserItems, which has nothing to read from it.
    const std::vector<Row> rows = {
        {.name = "shop", .run = getShop, .verb = "GET", .path = "/shop/"},
        {.name = "shop, empty reply",
         .run = getShop,
         .reply = Reply(200, ""),
         .verb = "GET",
         .path = "/shop/",
         .error = "[ShopService] GetShop: Response is empty"},
        {.name = "shop, null",
         .run = getShop,
         .reply = Reply(200, "null"),
         .verb = "GET",
         .path = "/shop/",
         .error = "[ShopService] GetShop: Deserialized result is null"},
        {.name = "shop, an object where a list belongs",
         .run = getShop,
         .reply = Reply(200, "{}"),
         .verb = "GET",
         .path = "/shop/",
         .error = "[ShopService] GetShop: An unexpected error occurred: {*}"},
        {.name = "shop, error status",
         .run = getShop,
         .reply = Reply(500, "[]"),
         .verb = "GET",
         .path = "/shop/",
         .error = "[ShopService] GetShop: Request failed with HTTP status 500"},
        {.name = "coin packs", .run = getPacks, .verb = "GET", .path = "/shop/coins-packs/"},
        {.name = "coin packs, not JSON",
         .run = getPacks,
         .reply = Reply(200, "<html>"),
         .verb = "GET",
         .path = "/shop/coins-packs/",
         .error = "[ShopService] GetCoinPacks: An unexpected error occurred: {*}"},
        {.name = "user items",
         .run = getItems,
         .reply = Reply(200, "{}"),
         .verb = "GET",
         .path = "/shop/user-items/"},
        {.name = "user items, null",
         .run = getItems,
         .reply = Reply(200, "null"),
         .verb = "GET",
         .path = "/shop/user-items/",
         .error = "[ShopService] GetShopUserItems: Deserialized result is null"},
        {.name = "user items, error status",
         .run = getItems,
         .reply = Reply(403, R"({"results":[]})"),
         .verb = "GET",
         .path = "/shop/user-items/",
         .error = "[ShopService] GetShopUserItems: Request failed with HTTP status 403"},
        {.name = "ack patches with an empty body",
         .run = [](auto& s, auto onError) { return s.AckUserItems("u1", nullptr, onError); },
         .reply = Reply(200, ""),
         .verb = "PATCH",
         .path = "/shop/user-items/u1/ack/"},
        {.name = "ack, error status reaches onError with the core's text",
         .run = [](auto& s, auto onError) { return s.AckUserItems("u1", nullptr, onError); },
         .reply = Reply(404, R"({"detail":"gone"})"),
         .verb = "PATCH",
         .path = "/shop/user-items/u1/ack/",
         .error = R"(API call attempt 1 failed: Error Message: {*} - Response Body: {"detail":"gone"})"},
        {.name = "ack, a uid that would leave its segment stays in it",
         .run = [](auto& s, auto onError) { return s.AckUserItems("u?x=1", nullptr, onError); },
         .reply = Reply(200, ""),
         .verb = "PATCH",
         .path = "/shop/user-items/u?x=1/ack/"},
        {.name = "ack without a uid sends nothing",
         .run = [](auto& s, auto onError) { return s.AckUserItems("", nullptr, onError); },
         .error = "[ShopService] AckUserItems: Uid cannot be null or empty."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The server's count grows from row to row, so the exchange is judged against the count
        // taken before this row.
        const std::size_t sentBefore = _server.RequestCount();
        if (!row.verb.empty()) _server.Script(row.verb, row.path, row.reply);
        // Kept as a list, so a second report would show up beside the first instead of replacing
        // it.
        std::vector<std::string> errors;
        const ShopService service = Shop();
        Await(row.run(service, [&](const std::string& e) { errors.push_back(e); }));
        ExpectExchange(row, sentBefore, errors);
        // A row that sends nothing would find an earlier row's request in back(). The empty query
        // matters for the uid "u?x=1": sent raw, the part from the question mark on would arrive
        // as a query instead of staying in the path.
        if (!row.verb.empty()) {
            EXPECT_TRUE(_server.Requests().back().query.empty());
        }
    }
}

TEST_F(ShopServiceTest, TheShopIsStoredWithItsEventAndKeptOnAFailure) {
    int changes = 0;
    // The callback refers to changes, which is declared first and therefore outlives the
    // subscription.
    engine::Subscription counting(DataEvents::OnShopRaritySectionDataChanged,
                                  [&](const std::vector<ShopRaritySection>&) { ++changes; });
    // The three replies serve the three calls below in order. The 502 carries a valid empty list
    // on purpose: if the status were ignored, the stored size would fall from 2 to 0 and the event
    // would fire again.
    _server.ScriptSequence(
        "GET", "/shop/",
        {Reply(200, R"([{"xp":10,"items":[{"uid":"s1","title":"Border"}]},{"xp":20,"items":[]}])"),
         Reply(502, "[]"), Reply(200, "{}")});
    std::vector<std::size_t> delivered;
    auto onSuccess = [&](const std::shared_ptr<std::vector<ShopRaritySection>>& list) {
        delivered.push_back(list->size());
    };
    const ShopService service = Shop();

    Await(service.GetShop(onSuccess));
    // Fatal, because the next line indexes the first section.
    ASSERT_EQ(Game().GetShopRaritySectionData().size(), 2u);
    EXPECT_EQ(Game().GetShopRaritySectionData()[0].Items.at(0).Uid, "s1");
    Await(service.GetShop(onSuccess));  // error status
    Await(service.GetShop(onSuccess));  // unreadable
    EXPECT_EQ(Game().GetShopRaritySectionData().size(), 2u);
    EXPECT_EQ(changes, 1);
    // One delivery of two sections: neither failed call reached onSuccess.
    EXPECT_EQ(delivered, (std::vector<std::size_t>{2}));
}

TEST_F(ShopServiceTest, CoinPacksAreStoredWithoutAnyDataEvent) {
    int shopChanges = 0;
    // Listens to the event that a successful GetShop raises, to show that storing coin packs does
    // not raise it as well.
    engine::Subscription counting(DataEvents::OnShopRaritySectionDataChanged,
                                  [&](const std::vector<ShopRaritySection>&) { ++shopChanges; });
    _server.Script("GET", "/shop/coins-packs/",
                   Reply(200, R"([{"uid":"c1","price":4.99,"amount":500,"store_id":"coins_500"}])"));
    std::string deliveredStoreId;
    Await(Shop().GetCoinPacks([&](const std::shared_ptr<std::vector<CoinPackItem>>& packs) {
        deliveredStoreId = packs->at(0).StoreId;
    }));
    // Must hold before the lines below reach through the stored value.
    ASSERT_TRUE(Game().GetCoinPackSectionData());
    EXPECT_EQ(Game().GetCoinPackSectionData()->at(0).Amount, 500);
    // 4.99 has no exact binary form, so the comparison allows for rounding.
    EXPECT_FLOAT_EQ(Game().GetCoinPackSectionData()->at(0).Price, 4.99f);
    EXPECT_EQ(deliveredStoreId, "coins_500");
    EXPECT_EQ(shopChanges, 0);
}

// The reply is stored before onSuccess runs, and a throw from the callback does not undo it: the
// error is reported and the one section stays. The section has no "items" key, which is accepted
// too.
TEST_F(ShopServiceTest, AFaultingOnSuccessIsReportedAfterTheStore) {
    _server.Script("GET", "/shop/", Reply(200, R"([{"xp":3}])"));
    std::vector<std::string> errors;
    Await(Shop().GetShop([](const auto&) { throw std::runtime_error("screen gone"); },
                         [&](const std::string& e) { errors.push_back(e); }));
    ExpectTexts({"[ShopService] GetShop: An unexpected error occurred: screen gone"}, errors);
    EXPECT_EQ(Game().GetShopRaritySectionData().size(), 1u);
}

class ShopRewardPopupTest : public ShopServiceTest {
protected:
    // The templates are registered before the scene is loaded, since the scene's builder
    // instantiates the menu by its template name. The main menu is announced as opened once the
    // scene is loaded and a frame has run. A fatal failure here makes GoogleTest skip the test
    // body.
    void SetUp() override {
        ShopServiceTest::SetUp();
        ScreenTemplates::Register();
        MenuCanvasController::RegisterTemplate();
        RegisterClientScenes(
            {{MENU_SCENE, [] { engine::Templates::Instantiate(MenuCanvasController::TEMPLATE_NAME); }}});
        auto load = engine::SceneManager::LoadSceneAsync(MENU_SCENE, engine::LoadSceneMode::Additive);
        ASSERT_TRUE(load);
        // The fixture's engine() and the namespace engine share a name without a clash: before
        // "::" the lookup ignores functions.
        ASSERT_TRUE(engine().RunUntil([&] { return load->isDone(); }));
        engine().RunFrame();
        ScreenEvents::OnGameScreenOpenedInvoke(GameScreenType::MainMenu);
        engine().RunFrame();
    }

    // The popups under the spawn point, in order, by the text they show.
    std::vector<std::string> PopupTitles() {
        std::vector<std::string> titles;
        // The first popup has no index and its namesakes count from [1]. Four places are probed
        // although the tests expect at most three popups, so one popup too many is noticed. A
        // place that is not found is skipped, which makes an empty list mean "no popup".
        for (const std::string path : {"Canvas/Spawn/UserItemRewardPopup/ReceivedText",
                                       "Canvas/Spawn/UserItemRewardPopup[1]/ReceivedText",
                                       "Canvas/Spawn/UserItemRewardPopup[2]/ReceivedText",
                                       "Canvas/Spawn/UserItemRewardPopup[3]/ReceivedText"}) {
            if (engine::UI::TryFindObject(path)) titles.push_back(engine::UI::ReadText(path));
        }
        return titles;
    }
};

TEST_F(ShopRewardPopupTest, EachGrantedItemOpensItsPopupInListOrder) {
    // The reply announces a further page, so a service that followed the link would send a second
    // request and fail the count below.
    _server.Script(
        "GET", "/shop/user-items/",
        Reply(200, R"({"count":3,"next":"http://elsewhere.invalid/shop/user-items/?page=2","results":[
                       {"uid":"g1","shop_item":{"title":"Alpha"}},
                       {"uid":"g2","shop_item":{"title":"Beta"}},
                       {"uid":"g3","shop_item":{"title":"Gamma"}}]})"));
    std::vector<std::string> uids;
    Await(Shop().GetShopUserItems([&](const std::shared_ptr<ShopRewards>& rewards) {
        for (const ShopReward& reward : rewards->Results) uids.push_back(reward.Uid);
    }));
    // The popups are read after one more frame. They show the titles in capitals, so "Alpha" is
    // expected as "ALPHA".
    engine().RunFrame();
    EXPECT_EQ(uids, (std::vector<std::string>{"g1", "g2", "g3"}));
    EXPECT_EQ(PopupTitles(), (std::vector<std::string>{"ALPHA", "BETA", "GAMMA"})) << engine::UI::Dump();
    EXPECT_EQ(_server.RequestCount(), 1u);  // the next page is not fetched
    EXPECT_TRUE(Logged(LogLevel::Error).empty());
}

TEST_F(ShopRewardPopupTest, NoResultsOpenNoPopupAndStillSucceed) {
    // An empty list and a missing "results" key must come out the same, as an empty Results.
    for (const char* body : {R"({"results":[]})", R"({"count":0})"}) {
        SCOPED_TRACE(body);
        _server.Script("GET", "/shop/user-items/", Reply(200, body));
        int successes = 0;
        Await(Shop().GetShopUserItems([&](const std::shared_ptr<ShopRewards>& rewards) {
            EXPECT_TRUE(rewards->Results.empty());
            ++successes;
        }));
        engine().RunFrame();
        // Without this count the check inside the callback would pass unnoticed if the callback
        // did not run at all.
        EXPECT_EQ(successes, 1);
        EXPECT_TRUE(PopupTitles().empty());
    }
}

}  // namespace
}  // namespace vxc::testing
