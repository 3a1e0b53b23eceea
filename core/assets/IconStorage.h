#pragma once
// IconStorage: the manager that finds a sprite by its friendly id across the designer's sprite
// tables, kept across scenes.
//
// Its eleven designer-set tables, in look-up order: alien fight icons (keys get "_fight"
// appended), alien icons, egg icons (keys get "_egg"), shop items, the three arena tables
// (profiles, battle arenas, open universe), trophy rarities, trophies, borders, emotes. A table
// left unset when Init runs is read from the asset named in ASSET_NAMES; one that cannot be read
// is logged as an error and stands empty.
//
// GetIcon(key, size): the first table that contains the key answers with its GetSprite, even
// when that answer is none; no table with the key gives none. Callers form keys as: species
// Name, Name + "_egg", Name + "_fight", a shop item's Title in upper case, a store id in upper
// case, a collectible's Key, a TrophyRarity member name.

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/assets/SpriteStorage.h"
#include "core/flow/SceneSingleton.h"

namespace vxc {

class IconStorage final : public SceneSingleton<IconStorage> {
public:
    // The designer-set tables in declaration order.
    enum class Slot : std::size_t {
        AlienFightIcons,
        AlienIcons,
        EggIcons,
        ShopItemIcons,
        ArenasProfiles,
        ArenasBattleArenas,
        ArenasOpenUniverse,
        TrophiesRarity,
        Trophies,
        Borders,
        Emotes,
    };
    static constexpr std::size_t SLOT_COUNT = 11;
    static constexpr std::array<std::string_view, SLOT_COUNT> ASSET_NAMES = {"AlienFightIconStorage",
                                                                             "AlienIconStorage",
                                                                             "EggIconStorage",
                                                                             "ShopItemIconStorage",
                                                                             "ArenasProfiles",
                                                                             "ArenasBattleArenas",
                                                                             "ArenasOpenUniverse",
                                                                             "TrophiesRarity",
                                                                             "Trophies",
                                                                             "Borders",
                                                                             "Emotes"};

    explicit IconStorage(bool keepAcrossScenes = true) : SceneSingleton(keepAcrossScenes) {}

    // Designer set-up, before Init (a template, or a test on an inactive object).
    void SetStorage(Slot slot, std::shared_ptr<const SpriteStorage> storage);

    std::optional<Sprite> GetIcon(std::string_view friendlyID, SpriteSize spriteSize) const;

protected:
    void Init() override;

private:
    std::shared_ptr<const SpriteStorage>& StorageOf(Slot slot);

    std::shared_ptr<const SpriteStorage> _alienFightIconStorage;
    std::shared_ptr<const SpriteStorage> _alienIconStorage;
    std::shared_ptr<const SpriteStorage> _eggIconStorage;
    std::shared_ptr<const SpriteStorage> _shopItemIconStorage;
    std::shared_ptr<const SpriteStorage> _arenasProfiles;
    std::shared_ptr<const SpriteStorage> _arenasBattleArenas;
    std::shared_ptr<const SpriteStorage> _arenasOpenUniverse;
    std::shared_ptr<const SpriteStorage> _trophiesRarity;
    std::shared_ptr<const SpriteStorage> _trophies;
    std::shared_ptr<const SpriteStorage> _borders;
    std::shared_ptr<const SpriteStorage> _emotes;
    // Filled by Init; the two suffixed copies are owned here.
    std::vector<std::shared_ptr<const SpriteStorage>> _allSpriteStorages;
};

}  // namespace vxc
