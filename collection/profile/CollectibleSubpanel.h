#pragma once
// The collectibles' sub-panels. Each builds its grid of tiles from the player's profile record
// when it is enabled (taken when its object is created) and destroys the tiles when disabled;
// the tile holder grows by the rows the tiles need. Trophies show ten tiles per trophy, one per
// tier, and open the trophy detail popup on a tap; the arena backgrounds are three sub-panels by
// category whose heights add up to the arenas panel's.

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "collection/profile/CollectibleItem.h"
#include "core/records/ArenaCollectibleCategory.h"
#include "core/records/PlayerProfileData.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Templates.h"
#include "engine/ui/GridLayoutGroup.h"

namespace vxc {

class CollectibleSubpanelBase : public engine::Component {
public:
    virtual void Initialize() {}
    virtual void Cleanup() {}
    virtual void OnCollectibleClicked() = 0;

protected:
    void OnEnable() override { Initialize(); }
    void OnDisable() override { Cleanup(); }

    // The signed-in player's profile record, or none.
    static const PlayerProfileData* Profile();
};

template <class TTile, class TRecord>
class CollectibleSubpanel : public CollectibleSubpanelBase {
public:
    void SetData(std::vector<TRecord> data) { _data = std::move(data); }

    void Initialize() override {
        // Enabled together with the tile holder: the holder is not yet active while this runs,
        // and tiles made under it now would stay inactive, so they are made a frame later.
        if (_spawnTransform && !_spawnTransform->activeInHierarchy()) {
            StartCoroutine(InitializeNextFrame());
            return;
        }
        // Taken once: a holder designed 0 high must not take its grown height as its own.
        if (!_originalHeight && _spawnTransform && _spawnTransform->rectTransform()) {
            _originalHeight = _spawnTransform->rectTransform()->sizeDelta().y;
        }
        SpawnCollectibles();
        for (std::size_t i = 0; i < _collectiblesList.size(); ++i) {
            if (!_collectiblesList[i]) continue;
            _clicks.push_back(
                _collectiblesList[i]->OnItemClicked.Subscribe([this] { OnCollectibleClicked(); }));
        }
    }

    void Cleanup() override {
        for (std::size_t i = 0; i < _collectiblesList.size(); ++i) {
            if (!_collectiblesList[i]) continue;
            if (i < _clicks.size()) _collectiblesList[i]->OnItemClicked.Unsubscribe(_clicks[i]);
            engine::Object::Destroy(&_collectiblesList[i]->gameObject());
        }
        _clicks.clear();
        _collectiblesList.clear();
    }

    virtual void SpawnCollectibles() {
        for (const TRecord& record : _data) SpawnTile(record);
        AdjustPanelHeight(LiveChildren());
    }

    virtual void AdjustPanelHeight(int count) {
        engine::RectTransform* rect = _spawnTransform ? _spawnTransform->rectTransform() : nullptr;
        if (!_gridLayoutGroup || !rect) return;
        int columns = std::max(1, _gridLayoutGroup->constraintCount());
        int rows = (count + columns - 1) / columns;
        engine::Vector2 cell = _gridLayoutGroup->cellSize();
        engine::Vector2 spacing = _gridLayoutGroup->spacing();
        rect->SetSizeDelta({rect->sizeDelta().x, _originalHeight.value_or(0.0f) +
                                                     static_cast<float>(rows) * (cell.y + spacing.y)});
    }

    // Designer set-up.
    void SetUp(std::string tileTemplate, engine::GameObject* spawnTransform, engine::GridLayoutGroup* grid) {
        _collectibleTemplate = std::move(tileTemplate);
        _spawnTransform = spawnTransform;
        _gridLayoutGroup = grid;
    }
    const std::vector<engine::Ref<TTile>>& Tiles() const { return _collectiblesList; }

protected:
    engine::Routine InitializeNextFrame() {
        co_await engine::NextFrame{};
        Initialize();
    }
    TTile* SpawnTile(const TRecord& record) {
        engine::GameObject* object =
            engine::Templates::Instantiate(_collectibleTemplate, _spawnTransform.Get());
        TTile* tile = object ? object->GetComponent<TTile>() : nullptr;
        if (!tile) return nullptr;
        tile->Init(record, IconOf(record.Key));
        _collectiblesList.emplace_back(tile);
        return tile;
    }
    static std::optional<Sprite> IconOf(const std::string& key);
    int LiveChildren() const {
        if (!_spawnTransform) return 0;
        int count = 0;
        for (int i = 0; i < _spawnTransform->childCount(); ++i)
            count += !_spawnTransform->GetChild(i).IsDestroyRequested();
        return count;
    }

    std::string _collectibleTemplate;
    engine::Ref<engine::GameObject> _spawnTransform;
    engine::Ref<engine::GridLayoutGroup> _gridLayoutGroup;
    std::vector<engine::Ref<TTile>> _collectiblesList;
    std::vector<engine::SubscriptionId> _clicks;
    std::optional<float> _originalHeight;
    std::vector<TRecord> _data;
};

std::optional<Sprite> CollectibleIcon(const std::string& key);

template <class TTile, class TRecord>
std::optional<Sprite> CollectibleSubpanel<TTile, TRecord>::IconOf(const std::string& key) {
    return CollectibleIcon(key);
}

class TrophiesPanel : public CollectibleSubpanel<Trophy, TrophyCollectibleData> {
public:
    static constexpr char TROPHY_DETAIL_POPUP[] = "TrophyDetailPopup";
    void SpawnCollectibles() override;
    void OnCollectibleClicked() override;

protected:
    void Awake() override;
};

class EmotesPanel : public CollectibleSubpanel<Emote, EmoteCollectibleData> {
public:
    void OnCollectibleClicked() override {}

protected:
    void Awake() override;
};

class BordersPanel : public CollectibleSubpanel<Border, BorderCollectibleData> {
public:
    void OnCollectibleClicked() override {}

protected:
    void Awake() override;
};

class ArenasSubpanel : public CollectibleSubpanel<Background, ArenaCollectibleData> {
public:
    engine::Event<> OnHeightAdjusted;
    ArenaCollectibleCategory Category = ArenaCollectibleCategory::None;

    void OnCollectibleClicked() override {}
    void AdjustPanelHeight(int count) override;

protected:
    void Awake() override;
};

class ArenasPanel : public CollectibleSubpanelBase {
public:
    void OnCollectibleClicked() override {}
    void UpdatePanelHeight();

    void SetSubpanels(std::vector<ArenasSubpanel*> subpanels, engine::GameObject* panelTransform);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<engine::Ref<ArenasSubpanel>> _subpanels;
    std::vector<engine::SubscriptionId> _heights;
    engine::Ref<engine::GameObject> _panelTransform;
};

}  // namespace vxc
