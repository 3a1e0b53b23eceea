/*
 * Fills the collectibles sub-panels with the player's records and keeps their heights in step with
 * their tiles. Awake takes the records from the stored profile; enabling then spawns the tiles and
 * measures the rows. An arena category also passes its new height up through OnHeightAdjusted to
 * ArenasPanel, which adds the categories together. With no profile at Awake the data stays empty
 * and no tiles are made.
 */
#include "collection/profile/CollectibleSubpanel.h"

#include "core/assets/IconStorage.h"
#include "core/state/LocalDataStorage.h"

namespace vxc {

// The returned pointer does not own the record, so callers take what they need from it at once.
const PlayerProfileData* CollectibleSubpanelBase::Profile() {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    return storage && storage->PlayerData ? storage->PlayerData->GetPlayerProfileData().get() : nullptr;
}

std::optional<Sprite> CollectibleIcon(const std::string& key) {
    IconStorage* icons = IconStorage::Instance();
    return icons ? icons->GetIcon(key, SpriteSize::Default) : std::nullopt;
}

void TrophiesPanel::Awake() {
    if (const PlayerProfileData* profile = Profile()) SetData(profile->Trophies);
}

void TrophiesPanel::SpawnCollectibles() {
    for (const TrophyCollectibleData& record : _data) {
        for (int tier = static_cast<int>(TrophyRarity::Iron);
             tier <= static_cast<int>(TrophyRarity::Mythical); ++tier) {
            engine::GameObject* object =
                engine::Templates::Instantiate(_collectibleTemplate, _spawnTransform.Get());
            Trophy* tile = object ? object->GetComponent<Trophy>() : nullptr;
            if (!tile) continue;
            tile->InitTier(record, IconOf(record.Key), static_cast<TrophyRarity>(tier));
            _collectiblesList.emplace_back(tile);
        }
    }
    // Two trophies of ten tiers make 20 tiles; in 5 columns that is 4 rows, so with cells 100 high
    // and a spacing of 10 the holder grows by 440.
    AdjustPanelHeight(LiveChildren());
}

void TrophiesPanel::OnCollectibleClicked() {
    // The popup goes under the topmost object, so hiding this tab does not hide the popup with it.
    engine::GameObject* root = &gameObject();
    while (root->parent()) root = root->parent();
    engine::Templates::Instantiate(TROPHY_DETAIL_POPUP, root);
}

void EmotesPanel::Awake() {
    if (const PlayerProfileData* profile = Profile()) SetData(profile->Emotes);
}

void BordersPanel::Awake() {
    if (const PlayerProfileData* profile = Profile()) SetData(profile->Borders);
}

void ArenasSubpanel::Awake() {
    if (const PlayerProfileData* profile = Profile()) SetData(profile->Arenas.GetRelevantData(Category));
}

void ArenasSubpanel::AdjustPanelHeight(int count) {
    CollectibleSubpanel::AdjustPanelHeight(count);
    engine::RectTransform* own = gameObject().rectTransform();
    engine::RectTransform* tiles = _spawnTransform ? _spawnTransform->rectTransform() : nullptr;
    // The grid is a separate object, so its height is copied here before the event: the handler in
    // ArenasPanel reads this object's height, not the grid's.
    if (own && tiles) own->SetSizeDelta({own->sizeDelta().x, tiles->sizeDelta().y});
    OnHeightAdjusted.Invoke();
}

void ArenasPanel::SetSubpanels(std::vector<ArenasSubpanel*> subpanels, engine::GameObject* panelTransform) {
    _subpanels.clear();
    for (ArenasSubpanel* subpanel : subpanels) _subpanels.emplace_back(subpanel);
    _panelTransform = panelTransform;
}

void ArenasPanel::OnEnable() {
    for (const auto& subpanel : _subpanels) {
        // The 0 holds the place of a dead entry, keeping _heights index for index with _subpanels
        // as OnDisable needs.
        _heights.push_back(subpanel ? subpanel->OnHeightAdjusted.Subscribe([this] { UpdatePanelHeight(); })
                                    : 0);
    }
    CollectibleSubpanelBase::OnEnable();
}

void ArenasPanel::OnDisable() {
    for (std::size_t i = 0; i < _subpanels.size() && i < _heights.size(); ++i) {
        if (_subpanels[i]) _subpanels[i]->OnHeightAdjusted.Unsubscribe(_heights[i]);
    }
    _heights.clear();
    CollectibleSubpanelBase::OnDisable();
}

void ArenasPanel::UpdatePanelHeight() {
    engine::RectTransform* panel = _panelTransform ? _panelTransform->rectTransform() : nullptr;
    if (!panel) return;
    float height = 0.0f;
    for (const auto& subpanel : _subpanels) {
        if (engine::RectTransform* rect = subpanel ? subpanel->gameObject().rectTransform() : nullptr) {
            height += rect->sizeDelta().y;
        }
    }
    panel->SetSizeDelta({panel->sizeDelta().x, height});
}

}  // namespace vxc
