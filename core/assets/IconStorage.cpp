/*
 * Joins eleven sprite tables into one ordered search list and answers icon look-ups from it. Init
 * fills the slots that SetStorage left unset, then builds the list from them. GetIcon reads only
 * that list, so it gives none before Init has run, and a table set afterwards is not seen.
 */
#include "core/assets/IconStorage.h"

#include <exception>
#include <string>

#include "core/assets/Assets.h"
#include "core/common/GlobalConstants.h"
#include "engine/Log.h"

namespace vxc {

// Gives a reference to the member itself, so SetStorage and Init can replace the table through it.
std::shared_ptr<const SpriteStorage>& IconStorage::StorageOf(Slot slot) {
    switch (slot) {
        case Slot::AlienFightIcons:
            return _alienFightIconStorage;
        case Slot::AlienIcons:
            return _alienIconStorage;
        case Slot::EggIcons:
            return _eggIconStorage;
        case Slot::ShopItemIcons:
            return _shopItemIconStorage;
        case Slot::ArenasProfiles:
            return _arenasProfiles;
        case Slot::ArenasBattleArenas:
            return _arenasBattleArenas;
        case Slot::ArenasOpenUniverse:
            return _arenasOpenUniverse;
        case Slot::TrophiesRarity:
            return _trophiesRarity;
        case Slot::Trophies:
            return _trophies;
        case Slot::Borders:
            return _borders;
        // Emotes shares the final return, so a value outside the enumeration would also land on
        // _emotes.
        case Slot::Emotes:
            break;
    }
    return _emotes;
}

void IconStorage::SetStorage(Slot slot, std::shared_ptr<const SpriteStorage> storage) {
    StorageOf(slot) = std::move(storage);
}

void IconStorage::Init() {
    for (std::size_t i = 0; i < SLOT_COUNT; ++i) {
        auto& storage = StorageOf(static_cast<Slot>(i));
        if (storage) continue;
        try {
            // Slot i is read from ASSET_NAMES[i], so both must keep the same order: slot 2 is
            // EggIcons and reads "EggIconStorage".
            storage = std::make_shared<const SpriteStorage>(SpriteStorage::Load(ASSET_NAMES[i]));
        } catch (const std::exception& error) {
            engine::Debug::LogError(std::string("[IconStorage] Init: ") + error.what());
            // The empty table keeps the slot non-null, which the dereferences below and in GetIcon
            // rely on.
            storage = std::make_shared<const SpriteStorage>();
        }
    }
    using Suffixes = GlobalConstants::IconStorage;
    // The order here decides which table wins a shared key. Only the copies carry suffixed keys;
    // the slots keep the plain ones.
    _allSpriteStorages = {std::make_shared<const SpriteStorage>(_alienFightIconStorage->CreateModifiedStorage(
                              Suffixes::ALIEN_FIGHT_STORAGE_SUFFIX)),
                          _alienIconStorage,
                          std::make_shared<const SpriteStorage>(
                              _eggIconStorage->CreateModifiedStorage(Suffixes::EGG_STORAGE_SUFFIX)),
                          _shopItemIconStorage,
                          _arenasProfiles,
                          _arenasBattleArenas,
                          _arenasOpenUniverse,
                          _trophiesRarity,
                          _trophies,
                          _borders,
                          _emotes};
}

std::optional<Sprite> IconStorage::GetIcon(std::string_view friendlyID, SpriteSize spriteSize) const {
    for (const auto& storage : _allSpriteStorages) {
        if (storage->Contains(friendlyID)) return storage->GetSprite(friendlyID, spriteSize);
    }
    return std::nullopt;
}

}  // namespace vxc
