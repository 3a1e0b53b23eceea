#pragma once
// CollectibleItem: a tile of a collectibles grid: the collectible's picture, a selection frame
// and a tap that raises OnItemClicked. The tiles of the four kinds add their locks:
// - Trophy: one tile per tier; locked unless the player's trophy reached that tier.
// - Emote: the frame while selected, the player's order number, the lock while not unlocked.
// - Border and Background: the lock while not unlocked (a background also its highlight while
//   selected).
//
// Templates "TrophyTile", "EmoteTile", "BorderTile" and "BackgroundTile": a Button root with
// "ItemImage", "SelectedFrame", "Lock" and, by kind, "RarityImage", "Index", "FrameIndex" or
// "Highlight".

#include <optional>
#include <string>

#include "core/assets/Sprite.h"
#include "core/records/ArenaCollectibleData.h"
#include "core/records/BorderCollectibleData.h"
#include "core/records/CollectibleDataBase.h"
#include "core/records/EmoteCollectibleData.h"
#include "core/records/TrophyCollectibleData.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vxc {

class CollectibleItem : public engine::Component {
public:
    engine::Event<> OnItemClicked;

    void OnItemClickedInvoke() { OnItemClicked.Invoke(); }
    void Init(const CollectibleDataBase& record, const std::optional<Sprite>& sprite);

    static void RegisterTemplates();

protected:
    engine::Ref<engine::Image> _itemImage;
    engine::Ref<engine::GameObject> _selectedFrame;
    engine::Ref<engine::GameObject> _lock;

private:
    template <class Tile>
    static void RegisterTile(const char* name);
};

class Trophy : public CollectibleItem {
public:
    static constexpr char TEMPLATE_NAME[] = "TrophyTile";
    bool IsLocked = false;
    void InitTier(const TrophyCollectibleData& record, const std::optional<Sprite>& sprite,
                  TrophyRarity tier);

private:
    friend class CollectibleItem;
    engine::Ref<engine::Image> _rarityImage;
};

class Emote : public CollectibleItem {
public:
    static constexpr char TEMPLATE_NAME[] = "EmoteTile";
    void Init(const EmoteCollectibleData& record, const std::optional<Sprite>& sprite);

private:
    friend class CollectibleItem;
    engine::Ref<engine::Text> _index;
    engine::Ref<engine::GameObject> _frameIndex;
};

class Border : public CollectibleItem {
public:
    static constexpr char TEMPLATE_NAME[] = "BorderTile";
    bool IsLocked = false;
    void Init(const BorderCollectibleData& record, const std::optional<Sprite>& sprite);
};

class Background : public CollectibleItem {
public:
    static constexpr char TEMPLATE_NAME[] = "BackgroundTile";
    bool IsLocked = false;
    void Init(const ArenaCollectibleData& record, const std::optional<Sprite>& sprite);

private:
    friend class CollectibleItem;
    engine::Ref<engine::GameObject> _highlight;
};

}  // namespace vxc
