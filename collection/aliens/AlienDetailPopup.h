#pragma once
// AlienDetailPopup: a healthy alien: portrait, name, skill points, stats, the way to its skill
// tree and the delete confirmation. When the skill tree it opened closes, the popup shows the
// alien's refreshed record, or closes when the alien is no longer the player's. A deletion
// closes it.
//
// The popup keeps its own copy of the alien record: the stored list is replaced whole by every
// refetch.
//
// Template "AlienDetailPopup": root "AlienDetailPopup" with "AlienIcon", "AlienName",
// "SkillPoints", "AlienStats" (texts "SkillLevel", "AttackOneDamage", "AttackTwoDamage",
// "AttackSpecialDamage", "Defense", "Health"), "SkillTreeButton", "CloseButton", "DeleteButton"
// and the delete confirmation (ConfirmAlienDelete).

#include <optional>

#include "collection/aliens/ConfirmAlienDelete.h"
#include "core/records/OwnedAlien.h"
#include "core/screens/IAlienPopup.h"
#include "core/screens/Popup.h"
#include "core/widgets/AlienStats.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vxc {

class SkillTreeScreen;

class AlienDetailPopup : public Popup, public IAlienPopup {
public:
    static constexpr char TEMPLATE_NAME[] = "AlienDetailPopup";
    static constexpr char SKILL_POINTS_PREFIX[] = "SKILL POINTS: ";
    static constexpr engine::Color DEFAULT_SP_COLOR{1.0f, 0.84f, 0.0f, 1.0f};

    void Init(const OwnedAlien& alien) override;
    void SkillTree();
    void OnSkillTreeClosed();

    const OwnedAlien& Alien() const { return _alien; }

    static void RegisterTemplate();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void UnlinkSkillTree();

    engine::Ref<AlienStats> _alienStats;
    engine::Ref<engine::Image> _alienIcon;
    engine::Ref<engine::Text> _alienName;
    engine::Ref<engine::Text> _skillPoints;
    engine::Color _spColor = DEFAULT_SP_COLOR;
    engine::Ref<ConfirmAlienDelete> _alienDelete;
    engine::Ref<SkillTreeScreen> _skillTreeScreen;
    std::optional<engine::SubscriptionId> _skillTreeClosed;
    std::optional<engine::SubscriptionId> _deleted;
    OwnedAlien _alien;
};

}  // namespace vxc
