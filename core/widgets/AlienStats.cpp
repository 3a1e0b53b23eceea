/*
 * Init keeps shared ownership of the stats source and SetUpStats copies its current values into
 * the widgets. Nothing here listens for changes, so a changed source shows only after another Init
 * or SetUpStats. Attacks and resistances both get their type icons through IconOf.
 */
#include "core/widgets/AlienStats.h"

#include <fmt/format.h>

#include <string>
#include <utility>

namespace vxc {

void AlienStats::SetTexts(engine::Text* skillLevel, engine::Text* attackOneDamage,
                          engine::Text* attackTwoDamage, engine::Text* attackSpecialDamage,
                          engine::Text* defense, engine::Text* health) {
    _skillLevel = skillLevel;
    _attackOneDamage = attackOneDamage;
    _attackTwoDamage = attackTwoDamage;
    _attackSpecialDamage = attackSpecialDamage;
    _defense = defense;
    _health = health;
}

void AlienStats::SetAttackTypeImages(engine::Image* attackOneType, engine::Image* attackTwoType,
                                     engine::Image* attackSpecialType) {
    _attackOneType = attackOneType;
    _attackTwoType = attackTwoType;
    _attackSpecialType = attackSpecialType;
}

// Array position is display position: SetUpStats fills these rows from index 0 upwards.
void AlienStats::SetResistences(std::array<Resistence*, RESISTENCE_ROWS> rows) {
    for (std::size_t i = 0; i < RESISTENCE_ROWS; ++i) _resistences[i] = rows[i];
}

// Returning before the assignment keeps the earlier source, so the panel goes on showing the
// previous alien.
void AlienStats::Init(std::shared_ptr<const IAlienStats> alien) {
    if (!alien) return;
    _alien = std::move(alien);
    SetUpStats();
}

// Without a storage every type simply has no icon; damage numbers and resistance amounts are still
// shown.
std::optional<Sprite> AlienStats::IconOf(AttackType type) const {
    return _attackTypeIconStorage ? _attackTypeIconStorage->GetIcon(type) : std::nullopt;
}

// The text and the image are handled independently, so an attack can show its damage without a
// type image, or the reverse.
void AlienStats::ShowAttack(engine::Text* damageText, engine::Image* typeImage, int damage,
                            AttackType type) const {
    if (damageText) damageText->SetText(std::to_string(damage));
    if (typeImage) {
        std::optional<Sprite> icon = IconOf(type);
        typeImage->SetSprite(icon ? icon->Name : "");
    }
}

void AlienStats::SetUpStats() {
    // This method is public and can be called before any Init has supplied a source.
    if (!_alien) return;
    const IAlienStats& alien = *_alien;
    if (_skillLevel) _skillLevel->SetText(std::to_string(alien.GetActiveSkills()));
    ShowAttack(_attackOneDamage.Get(), _attackOneType.Get(), alien.GetFirstAttackDamage(),
               alien.GetFirstAttackType());
    ShowAttack(_attackTwoDamage.Get(), _attackTwoType.Get(), alien.GetSecondAttackDamage(),
               alien.GetSecondAttackType());
    ShowAttack(_attackSpecialDamage.Get(), _attackSpecialType.Get(), alien.GetSpecialAttackDamage(),
               alien.GetSpecialAttackType());
    if (_defense) _defense->SetText(fmt::format(DEFENSE_FORMAT, alien.GetDefenseDamageReduction()));
    if (_health) _health->SetText(std::to_string(alien.GetHealth()));

    // All rows are hidden first, because the new alien may have fewer resistances than the last
    // one and its unused rows would otherwise keep old values.
    for (const auto& row : _resistences) {
        if (row) row->gameObject().SetActive(false);
    }
    // The order of this list decides the order of the visible rows.
    const std::pair<AttackType, int> resistances[] = {
        {AttackType::Physical, alien.GetResistancePhysical()},
        {AttackType::Electric, alien.GetResistanceElectric()},
        {AttackType::Fire, alien.GetResistanceFire()},
        {AttackType::Poison, alien.GetResistancePoison()},
    };
    // Counts the rows used, not the types visited. With Physical 0, Electric 15, Fire 0 and Poison
    // 5, row 0 shows Electric 15 and row 1 shows Poison 5.
    std::size_t next = 0;
    for (const auto& [type, amount] : resistances) {
        if (amount <= 0) continue;
        // Four types cannot overrun four rows; this protects the array index if the list grows or
        // RESISTENCE_ROWS shrinks.
        if (next >= RESISTENCE_ROWS) break;
        // The index advances even when the row is unset, so that resistance is left out rather
        // than moved to the next row.
        Resistence* row = _resistences[next++].Get();
        if (!row) continue;
        row->gameObject().SetActive(true);
        row->Init(IconOf(type), static_cast<float>(amount));
    }
}

}  // namespace vxc
