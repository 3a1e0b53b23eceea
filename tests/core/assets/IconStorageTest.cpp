/*
 * Looks up sprites by key and size, first in a single table and then through the manager that
 * searches several tables. A table picks the first entry of the asked size under an exact key. The
 * manager asks its tables in turn and stops at the first one that holds the key, even if that
 * table has no sprite of the size. Tables must be in place before the manager initialises, since
 * slots left unset are filled from the asset directory. A table that fails to load is logged and
 * leaves the other tables working.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/assets/Assets.h"
#include "core/assets/IconStorage.h"
#include "core/assets/SpriteStorage.h"
#include "core/records/TrophyRarity.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "platform/json/Mapper.h"
#include "tests/core/records/RecordRoundTrip.h"
#include "tests/core/state/StateFixture.h"

namespace vxc {
namespace {

using testing::RoundTrip;

// A text that cannot be read fails the test without ending it, and an empty storage is used in its
// place.
SpriteStorage StorageOf(const std::string& text) {
    auto read = platform::json::Read<SpriteStorage>(text);
    EXPECT_TRUE(read.HasValue()) << read.Error();
    return read.HasValue() ? std::move(read).Value() : SpriteStorage{};
}

// An absent key, an absent size and a null sprite all become nullopt here.
std::optional<std::string> NameOf(const std::optional<Sprite>& sprite) {
    if (!sprite) return std::nullopt;
    return sprite->Name;
}

// Each key covers one case: Gatear has two sprites of size 0 around one of size 1, Hoveye has size
// 1 only, and Scrat has a size 0 entry whose sprite is null.
const std::string SPRITES_TEXT =
    R"({"Sprites":{"Gatear":[{"Size":0,"Sprite":{"Name":"gatear"}},{"Size":1,"Sprite":{"Name":"gatear_big"}},)"
    R"({"Size":0,"Sprite":{"Name":"gatear_second"}}],"Hoveye":[{"Size":1,"Sprite":{"Name":"hoveye_big"}}],)"
    R"("Scrat":[{"Size":0,"Sprite":null}]}})";

TEST(SpriteStorageTest, GetSpriteTakesTheKeysFirstEntryOfTheSize) {
    EXPECT_EQ(RoundTrip<SpriteStorage>(SPRITES_TEXT), SPRITES_TEXT);
    EXPECT_EQ(RoundTrip<SpriteStorage>(R"({"Sprites":{"a":[{"Size":"0"}]}})"),
              "<failed> Sprites.a[0].Size: expected number, got string");
    const auto storage = StorageOf(SPRITES_TEXT);
    struct Row {
        const char* key;
        SpriteSize size;
        std::optional<std::string> expected;
    };
    // Gatear's default is "gatear", not "gatear_second", as the first match wins. Hoveye's default
    // stays empty because one size never stands in for the other, and "gatear" finds nothing
    // because keys are case-sensitive.
    const Row rows[] = {
        {"Gatear", SpriteSize::Default, "gatear"},     {"Gatear", SpriteSize::Unique, "gatear_big"},
        {"Hoveye", SpriteSize::Default, std::nullopt}, {"Scrat", SpriteSize::Default, std::nullopt},
        {"gatear", SpriteSize::Default, std::nullopt}, {"Unknown", SpriteSize::Default, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.key) + (row.size == SpriteSize::Default ? " default" : " unique"));
        EXPECT_EQ(NameOf(storage.GetSprite(row.key, row.size)), row.expected);
    }
    EXPECT_TRUE(storage.Contains("Hoveye"));
    EXPECT_FALSE(storage.Contains("Hoveye_egg"));

    // The suffix goes on every key, while the entries, their order and the null sprite carry over.
    // The result is a separate storage, so the source can still be asked by its plain keys.
    const auto eggs = storage.CreateModifiedStorage("_egg");
    EXPECT_EQ(
        platform::json::WriteText(eggs),
        R"({"Sprites":{"Gatear_egg":[{"Size":0,"Sprite":{"Name":"gatear"}},{"Size":1,"Sprite":{"Name":"gatear_big"}},)"
        R"({"Size":0,"Sprite":{"Name":"gatear_second"}}],"Hoveye_egg":[{"Size":1,"Sprite":{"Name":"hoveye_big"}}],)"
        R"("Scrat_egg":[{"Size":0,"Sprite":null}]}})");
    EXPECT_TRUE(storage.Contains("Gatear")) << "the source keeps its keys";
}

class IconStorageTest : public testing::StateFixture {
protected:
    // A manager set up the way a designer template sets it: tables first, then Init.
    IconStorage& WithTables(const std::vector<std::pair<IconStorage::Slot, std::string>>& tables) {
        auto& holder = engine::GameObject::Create("Icons");
        // The holder is inactive while the component is added, which holds Init back until the
        // tables are set. On an active holder Init would run first and fill the slots from the
        // shipped assets.
        holder.SetActive(false);
        auto& icons = holder.AddComponent<IconStorage>();
        for (const auto& [slot, text] : tables)
            icons.SetStorage(slot, std::make_shared<const SpriteStorage>(StorageOf(text)));
        // Activating the holder lets Init run, now with the given tables in their slots.
        holder.SetActive(true);
        return *IconStorage::Instance();
    }
};

TEST_F(IconStorageTest, TheFirstTableHoldingTheKeyAnswersEvenWithNone) {
    using Slot = IconStorage::Slot;
    // The fight, alien and egg tables all hold a plain "Gatear". The manager answers for the first
    // as "Gatear_fight" and for the last as "Gatear_egg", so the three do not hide one another,
    // and the fight table being listed first here makes no difference.
    auto& icons = WithTables({
        {Slot::AlienFightIcons, R"({"Sprites":{"Gatear":[{"Size":0,"Sprite":{"Name":"gatear_fight"}}]}})"},
        {Slot::AlienIcons, R"({"Sprites":{"Gatear":[{"Size":0,"Sprite":{"Name":"gatear_icon"}}],)"
                           R"("Hoveye":[{"Size":1,"Sprite":{"Name":"hoveye_unique"}}]}})"},
        {Slot::EggIcons, R"({"Sprites":{"Gatear":[{"Size":0,"Sprite":{"Name":"gatear_egg"}}]}})"},
        {Slot::ShopItemIcons, R"({"Sprites":{"Hoveye":[{"Size":0,"Sprite":{"Name":"shop_hoveye"}}]}})"},
        {Slot::Emotes, R"({"Sprites":{"emote_wave":[{"Size":0,"Sprite":{"Name":"wave"}}]}})"},
    });
    struct Row {
        const char* key;
        SpriteSize size;
        std::optional<std::string> expected;
    };
    const Row rows[] = {
        {"Gatear", SpriteSize::Default, "gatear_icon"},
        {"Gatear_fight", SpriteSize::Default, "gatear_fight"},
        {"Gatear_egg", SpriteSize::Default, "gatear_egg"},
        {"Hoveye", SpriteSize::Unique, "hoveye_unique"},
        // The alien table holds the key with a Unique sprite only: the shop's entry is not asked.
        {"Hoveye", SpriteSize::Default, std::nullopt},
        {"emote_wave", SpriteSize::Default, "wave"},
        {"Unknown", SpriteSize::Default, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(NameOf(icons.GetIcon(row.key, row.size)), row.expected);
    }
}

TEST_F(IconStorageTest, UnsetTablesComeFromTheShippedAssets) {
    // Capture starts before the first Instance() call, because that call creates the manager and
    // loads its tables.
    engine::LogCapture log;
    auto& icons = *IconStorage::Instance();
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "[IconStorage]")) << log.Text();
    EXPECT_EQ(NameOf(icons.GetIcon("Gatear", SpriteSize::Default)), "alien_icon_gatear");
    EXPECT_EQ(NameOf(icons.GetIcon("Gatear", SpriteSize::Unique)), "alien_icon_gatear_unique");
    EXPECT_EQ(NameOf(icons.GetIcon("Gatear_fight", SpriteSize::Default)), "alien_fight_gatear");
    EXPECT_EQ(NameOf(icons.GetIcon("Gatear_egg", SpriteSize::Default)), "egg_gatear");
    EXPECT_EQ(NameOf(icons.GetIcon("CURRENCY_PACK_60", SpriteSize::Default)), "shop_currency_pack_60");
    EXPECT_EQ(NameOf(icons.GetIcon("emote_gg", SpriteSize::Default)), "emote_gg");
    // A trophy tile asks by the rarity's member name, Iron to Mythical.
    for (int tier = static_cast<int>(TrophyRarity::Iron); tier <= static_cast<int>(TrophyRarity::Mythical);
         ++tier) {
        // Dereferenced directly, so each tier number from Iron to Mythical needs a member name.
        const std::string name(*platform::json::MemberName(static_cast<TrophyRarity>(tier)));
        std::string lower = name;
        // tolower is undefined for negative values other than EOF, and a plain char may be
        // negative, hence the cast to unsigned char. Iron, for example, gives
        // "trophy_rarity_iron".
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(NameOf(icons.GetIcon(name, SpriteSize::Default)), "trophy_rarity_" + lower) << name;
    }
}

TEST_F(IconStorageTest, ATableThatCannotBeReadIsLoggedAndStandsEmpty) {
    // This folder holds one good table and one whose "Sprites" is an array, not an object. No
    // other table has a file here.
    const auto folder = dataDir() / "assets";
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // manager reads it.
    std::ofstream(folder / "AlienIconStorage.json")
        << R"({"Sprites":{"Gatear":[{"Size":0,"Sprite":{"Name":"g"}}]}})";
    std::ofstream(folder / "Emotes.json") << R"({"Sprites":[]})";
    Assets::SetDirectory(folder);
    engine::LogCapture log;
    auto& icons = *IconStorage::Instance();
    // Restored as soon as the manager has been created: its tables are in memory by then, and
    // later tests need the shipped directory again.
    Assets::SetDirectory({});

    // The readable table answers although other tables failed, so one bad asset does not stop the
    // rest from loading.
    EXPECT_EQ(NameOf(icons.GetIcon("Gatear", SpriteSize::Default)), "g");
    EXPECT_FALSE(icons.GetIcon("emote_gg", SpriteSize::Default).has_value());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "[IconStorage] Init: [Assets] Load: \"Emotes\" Sprites: expected object"))
        << log.Text();
    // A file that does not exist is reported as "not found", apart from the wrong-type error
    // above.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"Borders\" not found"));
}

}  // namespace
}  // namespace vxc
