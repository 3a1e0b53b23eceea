#pragma once
// PlayerAlienInfoPanel: one alien's information panel in the combat scene (a record its owner
// embeds: the visuals controller's and the boons panel's _myInfoPanel and _enemyInfoPanel): the
// player's and the alien's names, health as numbers and as a bar, icons of the attack types the
// alien resists and the damage numbers that rise above it. The health bar is an image whose
// fill amount is the share of health left (0 when the maximum is not above 0).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combat/PlayerInfo.h"
#include "core/assets/AttackTypeIconStorage.h"
#include "core/assets/Sprite.h"
#include "core/match/MatchData.h"
#include "core/records/OwnedAlien.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vxc {

class PlayerAlienInfoPanel {
public:
    static constexpr float HEALTH_UPDATE_TIME = 0.5f;
    static constexpr char MAX_HEALTH_SUFFIX[] = "/";

    // Designer set-up.
    engine::Ref<engine::Text> _playerNameField;
    engine::Ref<engine::Text> _alienNameField;
    engine::Ref<engine::Text> _currentAlienHealthField;
    engine::Ref<engine::Text> _maxAlienHealthField;
    std::vector<engine::Ref<engine::Image>> _alienTypeIcons;
    engine::Ref<engine::Image> _hpBar;
    engine::Ref<engine::Image> _turnArrowIcon;
    std::string _floatingTextTemplate;
    engine::Ref<engine::GameObject> _floatingTextSpawnPosition;
    float _healthUpdateTime = HEALTH_UPDATE_TIME;

    engine::Image* TurnArrowIcon() const { return _turnArrowIcon.Get(); }
    float CurrentHealth() const { return _currentHealth; }
    void SetCurrentHealth(float value);
    float MaxHealth() const { return _maxHealth; }
    void SetMaxHealth(float value);

    // Both panels from the record: the local side's on `myInfoPanel`. Without an icon storage
    // the type icons stay as they are.
    static void SetAllInfoPanels(PlayerAlienInfoPanel& myInfoPanel, PlayerAlienInfoPanel& enemyInfoPanel,
                                 const MatchData& matchData,
                                 const AttackTypeIconStorage* attackTypeIconStorage);
    void SetPanelInfo(const std::string& playerName, const std::string& alienName, float currentHealth,
                      float maxHealth, const std::optional<std::vector<std::optional<Sprite>>>& typeIcons);
    void UpdateHealthDisplay();
    void SetHealthBar();
    // Waits a frame (the caller sets the new health), shows the change as a rising number, then
    // glides the bar from the old share to the new one over _healthUpdateTime.
    engine::Routine UpdateHealthBarRoutine(float previousHealth);
    void ShowDamageAmount(float amount, bool heal);
    static std::vector<AttackType> GetAttackTypesFromResistances(const OwnedAlien* alien);

private:
    float Share(float health) const { return _maxHealth > 0 ? health / _maxHealth : 0.0f; }

    float _currentHealth = 0;
    float _maxHealth = 0;
};

}  // namespace vxc
