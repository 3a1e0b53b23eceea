/*
 * Fills the popup for one alien from the match record and keeps its boons current while the popup
 * is enabled. Init picks the side and stores it in _challenger; the change events read that
 * choice, so Init has to run before they can show the right boons. Those events rewrite the boons
 * text but leave stats, portrait and name alone. A missing widget is skipped. RegisterTemplate
 * builds the object tree and hands over the widgets, which must happen before Init has anything to
 * fill.
 */
#include "combat/PlayerDetail.h"

#include <array>
#include <cctype>
#include <exception>
#include <string>

#include "combat/TutorialManager.h"
#include "core/assets/AttackTypeIconStorage.h"
#include "core/assets/IconStorage.h"
#include "core/records/Resistence.h"
#include "core/state/DataEvents.h"
#include "core/state/LocalDataStorage.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "engine/ui/Button.h"

namespace vxc {

void PlayerDetail::SetWidgets(const Widgets& widgets) {
    _alienStats = widgets.alienStats;
    _activeBoons = widgets.activeBoons;
    _alienIcon = widgets.alienIcon;
    _alienName = widgets.alienName;
    _header = widgets.header;
}

// Exist is tested first so that Instance is used only when there is a tutorial manager. The result
// is null when the storage or its FirestoreData is absent, and Init then leaves the popup as it
// was.
std::shared_ptr<MatchData> PlayerDetail::Record() {
    if (TutorialManager::Exist() && TutorialManager::Instance()->IsTutorialEnabled) {
        return TutorialManager::Instance()->TutorialMatchData;
    }
    const LocalDataStorage* storage = LocalDataStorage::Instance();
    return storage && storage->FirestoreData ? storage->FirestoreData->GetMatchData() : nullptr;
}

void PlayerDetail::Init(bool enemy) {
    const auto record = Record();
    if (!record) return;
    // The flags differ exactly when the challenger's side is wanted: for player one, their own
    // alien gives true != false, so challenger, and the enemy's gives true != true, so opponent.
    // For player two the results swap.
    _challenger = record->IsPlayerOne() != enemy;
    if (_header) _header->SetText(enemy ? HEADER_OPPONENT : HEADER_MY_ALIEN);
    SetAlienDetail(_challenger ? record->AlienChallengerData : record->AlienOpponentData);
    SetBoonsText(_challenger ? record->UpgradesChallenger : record->UpgradesOpponent);
}

void PlayerDetail::SetAlienDetail(const std::shared_ptr<OwnedAlien>& alien) {
    if (!alien) return;
    if (_alienStats) _alienStats->Init(alien);
    if (_alienIcon) {
        const auto icon = IconStorage::Instance()->GetIcon(alien->Name, SpriteSize::Default);
        // An icon the storage does not have sets an empty sprite name, so a previous alien's
        // picture does not stay under the new name.
        _alienIcon->SetSprite(icon ? icon->Name : "");
    }
    if (_alienName) {
        std::string name = alien->Name;
        // toupper is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes, hence the cast to unsigned char.
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        _alienName->SetText(name);
    }
}

void PlayerDetail::SetBoonsText(const std::optional<std::vector<std::string>>& upgrades) {
    if (!_activeBoons) return;
    std::string text;
    if (upgrades) {
        // The separator goes in only once text has content, so "A" and "B" give "A, B" and a lone
        // "A" stays "A". Absent or empty upgrades clear the widget.
        for (const auto& name : *upgrades) text += (text.empty() ? "" : BOONS_SEPARATOR) + name;
    }
    _activeBoons->SetText(text);
}

void PlayerDetail::OnMatchDataChanged(const std::shared_ptr<MatchData>& data) {
    // A null record keeps the boons already shown.
    if (data) SetBoonsText(_challenger ? data->UpgradesChallenger : data->UpgradesOpponent);
}

void PlayerDetail::OnEnable() {
    // The callback captures this, so the subscription is kept in a member and OnDisable resets it
    // before the popup can go away.
    _matchDataSubscription =
        engine::Subscription(DataEvents::OnMatchDataChanged,
                             [this](const std::shared_ptr<MatchData>& data) { OnMatchDataChanged(data); });
}

void PlayerDetail::OnDisable() { _matchDataSubscription.Reset(); }

AlienStats& PlayerDetail::BuildStats(engine::GameObject& parent, const std::string& name) {
    auto& object = engine::GameObject::Create(name, &parent, true);
    auto& stats = object.AddComponent<AlienStats>();
    auto text = [&object](const char* child) -> engine::Text* {
        return &engine::GameObject::Create(child, &object, true).AddComponent<engine::Text>();
    };
    auto image = [](engine::GameObject& under, const char* child) -> engine::Image* {
        return &engine::GameObject::Create(child, &under, true).AddComponent<engine::Image>();
    };
    stats.SetTexts(text("SkillLevel"), text("AttackOneDamage"), text("AttackTwoDamage"),
                   text("AttackSpecialDamage"), text("Defense"), text("Health"));
    stats.SetAttackTypeImages(image(object, "AttackOneType"), image(object, "AttackTwoType"),
                              image(object, "AttackSpecialType"));
    std::array<Resistence*, AlienStats::RESISTENCE_ROWS> rows{};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto& row = engine::GameObject::Create("Resistance" + std::to_string(i), &object, true);
        rows[i] = &row.AddComponent<Resistence>();
        rows[i]->SetWidgets(image(row, "Icon"),
                            &engine::GameObject::Create("Amount", &row, true).AddComponent<engine::Text>());
    }
    stats.SetResistences(rows);
    // The icons are optional: if loading throws, the warning is logged and the panel is returned
    // complete except for its icon storage.
    try {
        stats.SetAttackTypeIconStorage(std::make_shared<const AttackTypeIconStorage>(AttackTypeIconStorage::Load()));
    } catch (const std::exception& error) {
        engine::Debug::LogWarning(std::string("[PlayerDetail] attack type icons: ") + error.what());
    }
    return stats;
}

void PlayerDetail::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& popup = root.AddComponent<PlayerDetail>();
        auto text = [&root](const char* name) -> engine::Text& {
            return engine::GameObject::Create(name, &root, true).AddComponent<engine::Text>();
        };
        Widgets widgets;
        widgets.header = &text("Header");
        widgets.alienName = &text("AlienName");
        widgets.activeBoons = &text("ActiveBoons");
        widgets.alienIcon =
            &engine::GameObject::Create("AlienIcon", &root, true).AddComponent<engine::Image>();
        widgets.alienStats = &BuildStats(root, "Stats");
        popup.SetWidgets(widgets);
        auto& close = engine::GameObject::Create("CloseButton", &root, true);
        close.AddComponent<engine::Image>();
        // The click handler holds a Ref and tests it, so a click arriving after the popup is gone
        // does nothing.
        engine::Ref<PlayerDetail> self(&popup);
        close.AddComponent<engine::Button>().onClick.Subscribe([self] {
            if (self) self->Close();
        });
        return root;
    });
}

}  // namespace vxc
