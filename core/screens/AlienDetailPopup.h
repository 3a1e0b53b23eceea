#pragma once
// AlienDetailPopup: the details of one healthy alien: its picture, its name in upper case and
// its skill points in the designer's colour. It stays until the player closes it.
//
// Template "AlienDetailPopup": root "AlienDetailPopup" with "Picture", "NameText",
// "SkillPointsText" and "CloseButton".

#include <string>

#include "core/records/OwnedAlien.h"
#include "core/screens/Popup.h"
#include "engine/Ref.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vxc {

class AlienDetailPopup : public Popup {
public:
    static constexpr char TEMPLATE_NAME[] = "AlienDetailPopup";
    // {0} the skill-point colour as RRGGBB, {1} the skill points.
    static constexpr char SKILL_POINTS_FORMAT[] = "SKILL POINTS: <color=#{0}>{1}</color>";
    static constexpr engine::Color DEFAULT_SKILL_POINTS_COLOR{1.0f, 0.84f, 0.0f, 1.0f};

    // Fills the popup for the alien. Called once on a fresh copy of the template.
    void Init(const OwnedAlien& alien);
    const OwnedAlien& Alien() const { return _alien; }

    // Designer set-up.
    void SetWidgets(engine::Image* picture, engine::Text* nameText, engine::Text* skillPointsText);
    void SetSkillPointsColor(engine::Color color) { _skillPointsColor = color; }

    static void RegisterTemplate();

private:
    OwnedAlien _alien;
    engine::Color _skillPointsColor = DEFAULT_SKILL_POINTS_COLOR;
    engine::Ref<engine::Image> _picture;
    engine::Ref<engine::Text> _nameText;
    engine::Ref<engine::Text> _skillPointsText;
};

}  // namespace vxc
