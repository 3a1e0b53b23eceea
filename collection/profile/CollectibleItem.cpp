/*
 * Fills the profile's collectible tiles (trophies, emotes, borders and backgrounds) from their
 * records and registers a template for each kind. The tiles share a picture, a selection frame, a
 * lock and a click handler, built by one function template that adds the extra parts of each kind.
 * Each kind's initialiser sets the shared picture first and then its own marks.
 */
#include "collection/profile/CollectibleItem.h"

#include "collection/common/CollectionUi.h"
#include "core/screens/ScreenTemplates.h"
#include "engine/Templates.h"
#include "engine/ui/Button.h"

namespace vxc {
namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// The tier's name, the key of its picture.
std::string TierName(TrophyRarity tier) {
    // The tier's numeric value is the index, so the order of the names matters: 3 gives "Steel",
    // and values outside 0 to 10 give an empty name.
    static constexpr const char* NAMES[] = {"None", "Iron",     "Copper",  "Steel",     "Bronze",  "Silver",
                                            "Gold", "Platinum", "Diamond", "Legendary", "Mythical"};
    int index = static_cast<int>(tier);
    return index >= 0 && index < 11 ? NAMES[index] : "";
}

}  // namespace

// The base needs just the sprite; the record is accepted so that derived tiles can pass theirs
// through.
void CollectibleItem::Init(const CollectibleDataBase&, const std::optional<Sprite>& sprite) {
    if (_itemImage) _itemImage->SetSprite(sprite ? sprite->Name : "");
}

void Trophy::InitTier(const TrophyCollectibleData& record, const std::optional<Sprite>& sprite,
                      TrophyRarity tier) {
    CollectibleItem::Init(record, sprite);
    if (_rarityImage) _rarityImage->SetSprite(CollectionUi::IconName(TierName(tier)));
    if (record.UserTrophy) {
        // A tier is open once the player's trophy has reached it: with a trophy of value 3, tiers
        // up to 3 are open and 4 is locked.
        IsLocked = static_cast<int>(record.UserTrophy->Rarity) < static_cast<int>(tier);
        Show(_lock, IsLocked);
    } else {
        Show(_lock, true);
    }
}

void Emote::Init(const EmoteCollectibleData& record, const std::optional<Sprite>& sprite) {
    CollectibleItem::Init(record, sprite);
    const EmoteCollectibleData* emote = &record;
    // The order matters: the frame first follows Selected, and an emote without a UserOrder then
    // has it hidden even if Selected is true.
    if (emote->Selected) Show(_frameIndex, *emote->Selected);
    if (emote->UserOrder) {
        // UserOrder counts from zero, so the first emote, 0, is labelled "1".
        if (_index) _index->SetText(std::to_string(*emote->UserOrder + 1));
    } else {
        Show(_frameIndex, false);
    }
    // When the record does not say whether the emote is unlocked, the lock keeps its present
    // state.
    if (emote->Unlocked) Show(_lock, !*emote->Unlocked);
}

void Border::Init(const BorderCollectibleData& record, const std::optional<Sprite>& sprite) {
    CollectibleItem::Init(record, sprite);
    const BorderCollectibleData* border = &record;
    // The flag and the lock picture are set from one value, so they agree after each call.
    IsLocked = !border->Unlocked;
    Show(_lock, IsLocked);
}

void Background::Init(const ArenaCollectibleData& record, const std::optional<Sprite>& sprite) {
    CollectibleItem::Init(record, sprite);
    const ArenaCollectibleData* arena = &record;
    // A record without a Selected value leaves the highlight as it is, which on a new tile is
    // hidden.
    if (arena->Selected) Show(_highlight, *arena->Selected);
    IsLocked = !arena->Unlocked;
    Show(_lock, IsLocked);
}

// Builds the template for one kind of tile. The name is copied into the builder, which outlives
// this call, and the parts special to a kind sit under "if constexpr", because the other tile
// types lack those members and would not compile.
template <class Tile>
void CollectibleItem::RegisterTile(const char* name) {
    std::string templateName = name;
    engine::Templates::Register(
        templateName, [templateName](engine::GameObject& holder) -> engine::GameObject& {
            auto& root = engine::GameObject::Create(templateName, &holder, true);
            auto& button = root.AddComponent<engine::Button>();
            auto& tile = root.AddComponent<Tile>();
            tile._itemImage = &ScreenTemplates::AddImage(root, "ItemImage");
            tile._selectedFrame = &ScreenTemplates::AddImage(root, "SelectedFrame").gameObject();
            // A new tile starts unselected; the initialisers here do not touch this frame.
            tile._selectedFrame->SetActive(false);
            tile._lock = &ScreenTemplates::AddImage(root, "Lock").gameObject();
            if constexpr (std::is_same_v<Tile, Trophy>)
                tile._rarityImage = &ScreenTemplates::AddImage(root, "RarityImage");
            if constexpr (std::is_same_v<Tile, Emote>) {
                tile._index = &ScreenTemplates::AddText(root, "Index");
                tile._frameIndex = &ScreenTemplates::AddImage(root, "FrameIndex").gameObject();
            }
            if constexpr (std::is_same_v<Tile, Background>) {
                tile._highlight = &ScreenTemplates::AddImage(root, "Highlight").gameObject();
                tile._highlight->SetActive(false);
            }
            // The click handler keeps a Ref and tests it, so a click does not reach a tile that no
            // longer exists.
            engine::Ref<Tile> target(tile);
            button.onClick.Subscribe([target] {
                if (target) target->OnItemClickedInvoke();
            });
            return root;
        });
}

// Has to run before a screen spawns any of these four tiles by name.
void CollectibleItem::RegisterTemplates() {
    RegisterTile<Trophy>(Trophy::TEMPLATE_NAME);
    RegisterTile<Emote>(Emote::TEMPLATE_NAME);
    RegisterTile<Border>(Border::TEMPLATE_NAME);
    RegisterTile<Background>(Background::TEMPLATE_NAME);
}

}  // namespace vxc
