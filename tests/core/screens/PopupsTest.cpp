// The popups made from their templates and read as the player reads them: the reward popups'
// content and the message popup.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/screens/ErrorPopup.h"
#include "core/screens/PlainCanvasController.h"
#include "core/screens/ScreenTemplates.h"
#include "core/screens/UserItemRewardPopup.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/ui/UI.h"
#include "tests/core/state/StateFixture.h"

namespace vxc {
namespace {

using engine::UI;

class PopupsTest : public testing::StateFixture {
protected:
    // Registration has to come first, since Instantiate looks templates up by name. The canvas
    // made here holds the Canvas/Spawn object that Make uses as parent.
    PopupsTest() {
        ScreenTemplates::Register();
        engine::Templates::Instantiate(PlainCanvasController::TEMPLATE_NAME);
    }

    // Throws when no popup results, because an ASSERT cannot be used in a function that returns a
    // value; the exception fails the test. The popup belongs to its game object, so the reference
    // must not be used once the popup has been closed and destroyed.
    template <class P>
    P& Make(const char* templateName) {
        engine::GameObject* object =
            engine::Templates::Instantiate(templateName, &UI::FindObject("Canvas/Spawn"));
        if (!object || !object->GetComponent<P>()) throw std::runtime_error("no popup made");
        return *object->GetComponent<P>();
    }
    // Relies on an instantiated object bearing the name of its template.
    static std::string Path(const char* templateName, const std::string& child) {
        return std::string("Canvas/Spawn/") + templateName + "/" + child;
    }
    static bool Visible(const std::string& path) { return UI::FindObject(path).activeInHierarchy(); }
};

TEST_F(PopupsTest, AShopRewardShowsItsItemUntilAcknowledged) {
    auto& popup = Make<UserItemRewardPopup>(UserItemRewardPopup::TEMPLATE_NAME);
    ShopReward reward;
    reward.Uid = "reward-1";
    reward.ShopItem.Title = "Rare Lootbox";
    popup.Init(reward);
    // Ten seconds pass untouched, which shows that this popup waits for the button and does not
    // leave by itself.
    engine().RunFor(10.0);

    const char* name = UserItemRewardPopup::TEMPLATE_NAME;
    // One title yields two forms: upper case for the text, and lower case behind "shop_" for the
    // sprite name.
    EXPECT_EQ(UI::ReadText(Path(name, "ReceivedText")), "RARE LOOTBOX") << UI::Dump();
    EXPECT_EQ(UI::ReadText(Path(name, "CountText")), "1");
    EXPECT_EQ(UI::Find<engine::Image>(Path(name, "Icon")).sprite(), "shop_rare lootbox");
    EXPECT_EQ(popup.Reward().Uid, "reward-1");

    ASSERT_TRUE(UI::Click(Path(name, "AcknowledgeButton")));
    engine().RunFrame();
    EXPECT_FALSE(UI::TryFindObject(std::string("Canvas/Spawn/") + name)) << UI::Dump();
}

TEST_F(PopupsTest, TheMessagePopupClosesThroughItsCloseButton) {
    auto& popup = Make<ErrorPopup>(ErrorPopup::TEMPLATE_NAME);
    // Without this the popup's timer could close it during the ten seconds below, and its
    // disappearance would not prove that the button works.
    popup.CancelAutoHide();
    popup.Init("Something went wrong");
    engine().RunFor(10.0);
    EXPECT_EQ(UI::ReadText("Canvas/Spawn/ErrorPopup/Text"), "Something went wrong");
    ASSERT_TRUE(UI::Click("Canvas/Spawn/ErrorPopup/CloseButton"));
    engine().RunFrame();
    EXPECT_FALSE(UI::TryFindObject("Canvas/Spawn/ErrorPopup"));
}

}  // namespace
}  // namespace vxc
