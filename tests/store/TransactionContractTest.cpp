// The parts of the payment contract that need no server: wire texts of the payment types, store
// keys, the egg-chance types, handler bindings and the manager that picks the platform.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/state/TransactionEvents.h"
#include "store/AndroidTransactionPlatform.h"
#include "store/DeviceStoreSetUp.h"
#include "store/TransactionHandlerHelper.h"
#include "store/TransactionTypeConverter.h"
#include "tests/store/StoreFixture.h"

namespace vxc::testing {
namespace {

using Type = GlobalConstants::TransactionType;
using platform::json::Json;

// Each pair is checked three ways: Write gives the text as a JSON string, WireText gives it bare,
// and Read turns the JSON string back into the type. A text changed on one side only therefore
// fails here.
TEST(TransactionTypeConverterTest, WritesAndReadsTheWireTextsExactly) {
    const std::vector<std::pair<Type, std::string>> texts = {
        {Type::TX_TYPE_ALIEN_REVIVE, "alien_revive"},
        {Type::TX_TYPE_INCUBATOR_SLOT, "incubator_slot"},
        {Type::TX_TYPE_EGG_BOOST_TIME, "egg_boost_time"},
        {Type::TX_TYPE_EGG_BOOST_CHANCE_COMMON, "egg_boost_chance_common"},
        {Type::TX_TYPE_EGG_BOOST_CHANCE_UNCOMMON, "egg_boost_chance_uncommon"},
        {Type::TX_TYPE_EGG_BOOST_CHANCE_RARE, "egg_boost_chance_rare"},
        {Type::TX_TYPE_EGG_BOOST_CHANCE_EPIC, "egg_boost_chance_epic"},
        {Type::TX_TYPE_EGG_BOOST_CHANCE_LEGENDARY, "egg_boost_chance_legendary"},
        {Type::TX_TYPE_EGG_BOOST_CHANCE_MYTHIC, "egg_boost_chance_mythic"},
        {Type::TX_TYPE_SEASON_PASS, "season_pass"},
        {Type::TX_TYPE_SHOP_ITEM, "shop_item"},
        {Type::TX_TYPE_COINS_PACK, "coins_pack"},
    };
    for (const auto& [type, text] : texts) {
        EXPECT_EQ(TransactionTypeConverter::Write(type), Json(text));
        EXPECT_EQ(TransactionTypeConverter::WireText(type), text);
        EXPECT_EQ(TransactionTypeConverter::Read(Json(text)), type);
    }
    // A value that has no wire text comes out as its decimal number, so 12 gives "12". The
    // overload for strings passes its argument through, even a text that is not in the table.
    EXPECT_EQ(TransactionTypeConverter::WireText(static_cast<Type>(12)), "12");
    EXPECT_EQ(TransactionTypeConverter::WireText(std::string("lucky_wheel_spin")), "lucky_wheel_spin");

    // Read is strict: other capitals, a blank in place of the underscore, a number and null all
    // throw. The number 10 is not taken as the position of a type.
    for (const Json& token : {Json("Shop_Item"), Json("shop item"), Json(""), Json(10), Json(nullptr)}) {
        try {
            TransactionTypeConverter::Read(token);
            ADD_FAILURE() << "read " << token.dump();
        } catch (const std::invalid_argument& error) {
            // The message ends in the bare string for a string token and in the JSON dump for
            // other tokens, so 10 ends in "10" and null in "null". Dumping a string as well would
            // add quotes to the expected text.
            const std::string text = token.is_string() ? token.get<std::string>() : token.dump();
            EXPECT_EQ(std::string(error.what()), TransactionTypeConverter::ERROR_UNKNOWN_TYPE + text);
        }
    }
    static_assert(TransactionTypeConverter::CanConvert<Type>());
    static_assert(!TransactionTypeConverter::CanConvert<GlobalConstants::AlienRarity>());
}

// The numbers and names are built into the keys: 30 becomes "30m", the chance multiplier 2 shows
// as "20" before the rarity, and the species keeps its capital letter. A different spelling would
// name a different store product.
TEST(TransactionPlatformKeysTest, StoreKeysAndEggChanceTypes) {
    EXPECT_EQ(TransactionPlatform::GetAlienReviveTransactionKey(30), "revive_30m");
    EXPECT_EQ(TransactionPlatform::GetEggTimeTransactionKey(15), "time_boost_15m");
    EXPECT_EQ(TransactionPlatform::GetEggChanceTransactionKey("rare", 2), "boost_hatch_chance20_rare");
    EXPECT_EQ(TransactionPlatform::GetEggShopItemTransactionKey("Zaptail"), "lootbox_egg_Zaptail");
    EXPECT_EQ(TransactionPlatform::GetEmoteShopItemTransactionKey("Zaptail"), "lootbox_emote_Zaptail");
}

class TransactionManagerTest : public StoreFixture {};

TEST_F(TransactionManagerTest, EachStartBuildsANewAndroidPlatform) {
    EXPECT_EQ(TransactionManager::Instance(), nullptr);
    auto& object = engine::GameObject::Create("TransactionManager");
    object.AddComponent<TransactionManager>();
    EXPECT_EQ(TransactionManager::Instance(), nullptr) << "none until the manager has started";
    // The platform is built when the manager starts, which takes a frame; adding the component
    // alone leaves Instance null.
    engine().RunFrame();
    auto first = TransactionManager::Instance();
    ASSERT_NE(std::dynamic_pointer_cast<AndroidTransactionPlatform>(first), nullptr);
    EXPECT_EQ(first->EGG_BOOST_CHANCE_MAP.size(), 6u);
    EXPECT_EQ(first->EGG_BOOST_CHANCE_MAP.at(GlobalConstants::AlienRarity::LEGENDARY),
              Type::TX_TYPE_EGG_BOOST_CHANCE_LEGENDARY);
    EXPECT_FALSE(first->EGG_BOOST_CHANCE_MAP.contains(GlobalConstants::AlienRarity::NONE));
    // Coin packs are on sale only some time after the start, so the check runs the engine for a
    // limited while instead of asking once.
    ASSERT_TRUE(engine().RunUntil([&] { return first->SellsCoinPacks(); }, 10));

    engine::GameObject::Create("TransactionManager").AddComponent<TransactionManager>();
    engine().RunFrame();
    // The variable first still holds the old platform, so the new one cannot reuse its address and
    // the comparison really proves a new object.
    EXPECT_NE(TransactionManager::Instance(), first);
    engine::Object::Destroy(object);
    engine().RunFrames(3);
    EXPECT_NE(TransactionManager::Instance(), nullptr) << "the platform outlives the component";
    // Two managers have started, and each start initialized the store once.
    EXPECT_EQ(store().InitializeCount(), 2);
}

TEST_F(TransactionManagerTest, TheDevelopmentStoreSignsWithTheKeyOfTheSettings) {
    // Begins with no device store, so the null found after Install shows that nothing was
    // installed and not that an older store was removed.
    platform::purchasing::Purchasing::SetDeviceStore(nullptr);
    {
        engine::LogCapture log;
        EXPECT_EQ(DeviceStoreSetUp::Install(), nullptr) << "the fixture's settings have no key";
        EXPECT_TRUE(log.Contains("StoreReceiptSigningKey is not set"));
        EXPECT_EQ(platform::purchasing::Purchasing::GetDeviceStore(), nullptr);
    }
    // The shipped settings carry the development key; the ledger goes to the data directory.
    Assets::SetDirectory({});
    // Must follow the change of directory, because Install takes the signing key from the settings
    // found there.
    auto installed = DeviceStoreSetUp::Install();
    ASSERT_NE(installed, nullptr);
    EXPECT_EQ(platform::purchasing::Purchasing::GetDeviceStore(), installed);
    auto platform = AndroidTransactionPlatform::Create(AlienRarityStorage());
    engine().RunFrames(2);
    platform->PurchaseCurrencyItem("currency_pack_60", 1, 0);
    // The popup is the sign that the purchase went through the store and was then turned down by
    // the server. The ledger file is looked for only after that.
    ASSERT_TRUE(engine().RunUntil([&] { return !PopupTexts().empty(); }, 2000))
        << "the server has no such route";
    EXPECT_TRUE(std::filesystem::exists(dataDir() / DeviceStoreSetUp::LEDGER_FILE_NAME));
}

// Keeps the types in the order they arrive, with one list for each outcome, so a test can check
// both how often and with what type it was called.
class Counter : public ITransactionHandler {
public:
    void OnTransactionSucceeded(Type type) override { succeeded.push_back(type); }
    void OnTransactionFailed(Type type) override { failed.push_back(type); }
    std::vector<Type> succeeded, failed;
};

// Bindings are counted, not merged: a handler bound twice is called twice for one outcome, and one
// removal takes away one binding.
TEST(TransactionHandlerHelperTest, EveryBindingHearsEveryOutcomeUntilItIsRemoved) {
    Counter twice, once, never;
    TransactionHandlerHelper::BindTransactionEvents(&twice);
    TransactionHandlerHelper::BindTransactionEvents(&twice);
    TransactionHandlerHelper::BindTransactionEvents(&once);
    TransactionEvents::OnTransactionSucceededInvoke(Type::TX_TYPE_SEASON_PASS);
    EXPECT_EQ(twice.succeeded.size(), 2u);
    EXPECT_EQ(once.succeeded, (std::vector<Type>{Type::TX_TYPE_SEASON_PASS}));
    EXPECT_TRUE(never.succeeded.empty());

    // Of the two bindings of this handler one is left, so the failure below reaches it once, while
    // the handler bound once hears nothing.
    TransactionHandlerHelper::UnbindTransactionEvents(&twice);
    TransactionHandlerHelper::UnbindTransactionEvents(&once);
    TransactionHandlerHelper::UnbindTransactionEvents(&never);  // not bound: nothing happens
    TransactionEvents::OnTransactionFailedInvoke(Type::TX_TYPE_SHOP_ITEM);
    EXPECT_EQ(twice.failed, (std::vector<Type>{Type::TX_TYPE_SHOP_ITEM}));
    EXPECT_TRUE(once.failed.empty());
    EXPECT_EQ(TransactionHandlerHelper::BindingCount(&twice), 1);
    TransactionHandlerHelper::UnbindTransactionEvents(&twice);
    EXPECT_EQ(TransactionHandlerHelper::BindingCount(&twice), 0);
    // With the last binding gone the helper must have left the event too; a subscription that
    // stayed would keep pointing at handlers that die with this test.
    EXPECT_FALSE(TransactionEvents::OnTransactionSucceeded.HasSubscribers());
}

}  // namespace
}  // namespace vxc::testing
