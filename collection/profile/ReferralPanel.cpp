/*
 * Hides the referral button once the panel has started, opens the referral popup at the top of the
 * object tree, and registers the trophy popup's template with a close button that checks its
 * target first.
 */
#include "collection/profile/ReferralPanel.h"

#include "core/screens/ScreenTemplates.h"
#include "engine/Templates.h"

namespace vxc {

void ReferralPanel::Start() {
    ProfilePanel::Start();
    if (_referralButton) _referralButton->SetActive(false);
}

void ReferralPanel::OpenPopup() {
    // Climbs the parent links until an object has none, so the popup hangs from the topmost
    // object; a panel without a parent is itself the root.
    engine::GameObject* root = &gameObject();
    while (root->parent()) root = root->parent();
    engine::Templates::Instantiate(_popup, root);
}

void TrophyDetailPopup::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& popup = root.AddComponent<TrophyDetailPopup>();
        ScreenTemplates::AddImage(root, "TrophyImage");
        ScreenTemplates::AddText(root, "NextTierText");
        ScreenTemplates::AddText(root, "ProgressText");
        engine::Ref<TrophyDetailPopup> target(popup);
        ScreenTemplates::AddButton(root, "CloseButton", "CLOSE", [target] {
            if (target) target->Close();
        });
        return root;
    });
}

}  // namespace vxc
