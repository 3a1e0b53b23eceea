/*
 * Shows both aliens of a match and animates their health changes. SetAllInfoPanels works out which
 * side is local and gives each panel its values through SetPanelInfo. Numbers and bar are updated
 * apart: the setters and SetPanelInfo rewrite only the text, while the bar moves through
 * SetHealthBar or UpdateHealthBarRoutine. A caller that changes health must therefore also run one
 * of those two.
 */
#include "combat/PlayerAlienInfoPanel.h"

#include <algorithm>
#include <cctype>

#include "combat/FloatingComponent.h"
#include "engine/Templates.h"
#include "engine/Time.h"

namespace vxc {
namespace {

std::string Upper(std::string text) {
    // The cast matters for non-ASCII bytes: std::toupper is undefined for the negative values a
    // plain char may hold.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The shortest form of a number: whole values carry no decimals.
std::string Shortest(float value) {
    if (value == static_cast<float>(static_cast<long long>(value)))
        return std::to_string(static_cast<long long>(value));
    // std::to_string writes six decimals, so 12.5 becomes "12.500000" and is trimmed to "12.5".
    std::string text = std::to_string(value);
    while (!text.empty() && text.back() == '0') text.pop_back();
    // A tiny fraction can trim down to a bare point: 0.0000001 prints as "0.000000", shrinks to
    // "0." and ends as "0".
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

void PlayerAlienInfoPanel::SetCurrentHealth(float value) {
    _currentHealth = value;
    UpdateHealthDisplay();
}

void PlayerAlienInfoPanel::SetMaxHealth(float value) {
    _maxHealth = value;
    UpdateHealthDisplay();
}

void PlayerAlienInfoPanel::SetAllInfoPanels(PlayerAlienInfoPanel& myInfoPanel,
                                            PlayerAlienInfoPanel& enemyInfoPanel, const MatchData& matchData,
                                            const AttackTypeIconStorage* attackTypeIconStorage) {
    const PlayerInfo challenger(matchData.NameChallenger.value_or(""), Upper(matchData.AlienChallenger),
                                matchData.HealthChallenger, matchData.MaxHealthChallenger,
                                GetAttackTypesFromResistances(matchData.AlienChallengerData.get()));
    const PlayerInfo opponent(matchData.NameOpponent.value_or(""), Upper(matchData.AlienOpponent),
                              matchData.HealthOpponent, matchData.MaxHealthOpponent,
                              GetAttackTypesFromResistances(matchData.AlienOpponentData.get()));
    // The record is ordered by challenger and opponent, not by local and remote; player one is the
    // challenger, so the two are swapped for the other player.
    const bool playerOne = matchData.IsPlayerOne();
    const PlayerInfo& mine = playerOne ? challenger : opponent;
    const PlayerInfo& theirs = playerOne ? opponent : challenger;
    auto icons = [&](const PlayerInfo& info) -> std::optional<std::vector<std::optional<Sprite>>> {
        // No value differs from an empty list: the first leaves the icon slots untouched, the
        // second hides them all.
        if (!attackTypeIconStorage) return std::nullopt;
        std::vector<std::optional<Sprite>> sprites;
        for (AttackType type : info.AttackTypes()) sprites.push_back(attackTypeIconStorage->GetIcon(type));
        return sprites;
    };
    myInfoPanel.SetPanelInfo(mine.Name(), mine.AlienName(), static_cast<float>(mine.Health()),
                             static_cast<float>(mine.MaxHealth()), icons(mine));
    enemyInfoPanel.SetPanelInfo(theirs.Name(), theirs.AlienName(), static_cast<float>(theirs.Health()),
                                static_cast<float>(theirs.MaxHealth()), icons(theirs));
}

void PlayerAlienInfoPanel::SetPanelInfo(const std::string& playerName, const std::string& alienName,
                                        float currentHealth, float maxHealth,
                                        const std::optional<std::vector<std::optional<Sprite>>>& typeIcons) {
    if (_playerNameField) {
        _playerNameField->SetRichText(false);  // a name from the server shows as typed
        _playerNameField->SetText(playerName);
    }
    if (_alienNameField) _alienNameField->SetText(alienName);
    _currentHealth = currentHealth;
    _maxHealth = maxHealth;
    UpdateHealthDisplay();
    if (!typeIcons) return;
    std::size_t i = 0;
    // Stops at the shorter list. Three slots and two icons fill slots 0 and 1 and leave slot 2 to
    // be hidden below; icons beyond the last slot are dropped.
    for (; i < _alienTypeIcons.size() && i < typeIcons->size(); ++i) {
        if (auto* slot = _alienTypeIcons[i].Get())
            slot->SetSprite((*typeIcons)[i] ? (*typeIcons)[i]->Name : "");
    }
    // Slots beyond the icons are hidden; nothing shows them again.
    for (; i < _alienTypeIcons.size(); ++i) {
        if (auto* slot = _alienTypeIcons[i].Get()) slot->gameObject().SetActive(false);
    }
}

void PlayerAlienInfoPanel::UpdateHealthDisplay() {
    if (_currentAlienHealthField) _currentAlienHealthField->SetText(Shortest(_currentHealth));
    if (_maxAlienHealthField) _maxAlienHealthField->SetText(Shortest(_maxHealth) + MAX_HEALTH_SUFFIX);
}

void PlayerAlienInfoPanel::SetHealthBar() {
    if (_hpBar) _hpBar->SetFillAmount(Share(_currentHealth));
}

engine::Routine PlayerAlienInfoPanel::UpdateHealthBarRoutine(float previousHealth) {
    co_await engine::NextFrame{};
    // The amount is signed: 100 to 60 shows "-40", while 60 to 100 shows "40" without a plus sign.
    if (_currentHealth != previousHealth)
        ShowDamageAmount(_currentHealth - previousHealth, _currentHealth > previousHealth);
    float elapsed = 0;
    while (elapsed < _healthUpdateTime) {
        elapsed += engine::Time::deltaTime();
        const float t = std::clamp(elapsed / _healthUpdateTime, 0.0f, 1.0f);
        // The target is read anew each frame, so health changed during the glide bends it towards
        // the new value. From 100 to 60 with a maximum of 200, t = 0.5 gives 80 and a fill of 0.4.
        if (_hpBar) _hpBar->SetFillAmount(Share(previousHealth + t * (_currentHealth - previousHealth)));
        co_await engine::NextFrame{};
    }
    // Sets the exact final share, also when the update time is 0 and the loop is skipped.
    SetHealthBar();
}

void PlayerAlienInfoPanel::ShowDamageAmount(float amount, bool heal) {
    // Floating numbers are optional: without a template name or a spawn object the change shows
    // only in the text and the bar.
    if (_floatingTextTemplate.empty() || !_floatingTextSpawnPosition) return;
    engine::GameObject* label =
        engine::Templates::Instantiate(_floatingTextTemplate, _floatingTextSpawnPosition.Get());
    if (auto* text = label ? label->GetComponent<FloatingText>() : nullptr)
        text->Init(Shortest(amount), heal);
}

// The fixed order of the checks decides the icon order, whatever the sizes of the resistances:
// fire 10 and physical 5 still give Physical first. A null alien gives an empty list.
std::vector<AttackType> PlayerAlienInfoPanel::GetAttackTypesFromResistances(const OwnedAlien* alien) {
    std::vector<AttackType> types;
    if (!alien) return types;
    if (alien->ResistancePhysical > 0) types.push_back(AttackType::Physical);
    if (alien->ResistanceElectric > 0) types.push_back(AttackType::Electric);
    if (alien->ResistanceFire > 0) types.push_back(AttackType::Fire);
    if (alien->ResistancePoison > 0) types.push_back(AttackType::Poison);
    return types;
}

}  // namespace vxc
