#pragma once
// AlienStats: the stats panel of an alien (a species record or an owned alien): active skills,
// the three attacks' damage with their type icons, defence as "{0}%", health, and up to four
// resistance rows. Only resistances above 0 get a row, packed from the top in the order
// Physical, Electric, Fire, Poison; the other rows are hidden. Widgets left unset are skipped.
#include <array>
#include <memory>

#include "core/assets/AttackTypeIconStorage.h"
#include "core/records/IAlienStats.h"
#include "core/records/Resistence.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vxc {

class AlienStats : public engine::Component {
public:
    static constexpr std::size_t RESISTENCE_ROWS = 4;
    static constexpr char DEFENSE_FORMAT[] = "{0}%";

    // Keeps the source and shows it; a null source changes nothing.
    void Init(std::shared_ptr<const IAlienStats> alien);
    void SetUpStats();
    const IAlienStats* Source() const { return _alien.get(); }

    // Designer set-up.
    void SetTexts(engine::Text* skillLevel, engine::Text* attackOneDamage, engine::Text* attackTwoDamage,
                  engine::Text* attackSpecialDamage, engine::Text* defense, engine::Text* health);
    void SetAttackTypeImages(engine::Image* attackOneType, engine::Image* attackTwoType,
                             engine::Image* attackSpecialType);
    void SetResistences(std::array<Resistence*, RESISTENCE_ROWS> rows);
    void SetAttackTypeIconStorage(std::shared_ptr<const AttackTypeIconStorage> storage) {
        _attackTypeIconStorage = std::move(storage);
    }

private:
    void ShowAttack(engine::Text* damageText, engine::Image* typeImage, int damage, AttackType type) const;
    std::optional<Sprite> IconOf(AttackType type) const;

    engine::Ref<engine::Text> _skillLevel;
    engine::Ref<engine::Text> _attackOneDamage;
    engine::Ref<engine::Text> _attackTwoDamage;
    engine::Ref<engine::Text> _attackSpecialDamage;
    engine::Ref<engine::Text> _defense;
    engine::Ref<engine::Text> _health;
    engine::Ref<engine::Image> _attackOneType;
    engine::Ref<engine::Image> _attackTwoType;
    engine::Ref<engine::Image> _attackSpecialType;
    std::array<engine::Ref<Resistence>, RESISTENCE_ROWS> _resistences;
    std::shared_ptr<const AttackTypeIconStorage> _attackTypeIconStorage;
    std::shared_ptr<const IAlienStats> _alien;
};

}  // namespace vxc
