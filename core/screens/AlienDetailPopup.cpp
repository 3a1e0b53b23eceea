/*
 * Builds the popup's object tree as a named template and later fills a copy of it with one alien's
 * details. RegisterTemplate creates the widgets and hands them to SetWidgets, and Init then writes
 * through those references, skipping unset ones. Init reads the skill-point colour once, so
 * SetSkillPointsColor has to come before it.
 */
#include "core/screens/AlienDetailPopup.h"

#include <fmt/format.h>

#include "core/assets/IconStorage.h"
#include "core/common/Helpers.h"
#include "core/screens/ScreenTemplates.h"
#include "engine/Templates.h"

namespace vxc {

void AlienDetailPopup::SetWidgets(engine::Image* picture, engine::Text* nameText,
                                  engine::Text* skillPointsText) {
    _picture = picture;
    _nameText = nameText;
    _skillPointsText = skillPointsText;
}

void AlienDetailPopup::Init(const OwnedAlien& alien) {
    _alien = alien;
    if (_picture) {
        IconStorage* icons = IconStorage::Instance();
        auto sprite = icons ? icons->GetIcon(alien.Name, SpriteSize::Default) : std::nullopt;
        _picture->SetSprite(sprite ? sprite->Name : "");
    }
    if (_nameText) _nameText->SetText(ScreenTemplates::ToUpper(alien.Name));
    if (_skillPointsText) {
        // The colour tag takes RRGGBB, so only the first six characters of the hex text are kept
        // and whatever follows them is dropped.
        _skillPointsText->SetText(fmt::format(
            SKILL_POINTS_FORMAT, Helpers::ToHexString(_skillPointsColor).substr(0, 6), alien.SkillPoints));
    }
}

void AlienDetailPopup::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& popup = root.AddComponent<AlienDetailPopup>();
        auto& picture = ScreenTemplates::AddImage(root, "Picture");
        auto& name = ScreenTemplates::AddText(root, "NameText");
        auto& skillPoints = ScreenTemplates::AddText(root, "SkillPointsText");
        popup.SetWidgets(&picture, &name, &skillPoints);
        // The button holds a reference that can be tested, so a click arriving after the popup is
        // gone does nothing.
        engine::Ref<AlienDetailPopup> target(popup);
        ScreenTemplates::AddButton(root, "CloseButton", "CLOSE", [target] {
            if (target) target->Close();
        });
        return root;
    });
}

}  // namespace vxc
