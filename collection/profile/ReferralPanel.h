#pragma once
// ReferralPanel: the referrals tab: a full-screen panel whose referral button is hidden when it
// starts; OpenPopup creates the referral popup under the root of the panel's hierarchy.

#include <string>

#include "collection/profile/ProfilePanel.h"
#include "core/screens/Popup.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace vxc {

class ReferralPanel : public ProfilePanel {
public:
    static constexpr char REFERRAL_POPUP[] = "ReferralPopup";

    void OpenPopup();
    void SetReferralButton(engine::GameObject* button) { _referralButton = button; }

protected:
    void Start() override;

private:
    std::string _popup = REFERRAL_POPUP;
    engine::Ref<engine::GameObject> _referralButton;
};

// TrophyDetailPopup: a trophy with its next tier and progress, designer content only.
//
// Template "TrophyDetailPopup": root with "TrophyImage", "NextTierText", "ProgressText" and
// "CloseButton".
class TrophyDetailPopup : public Popup {
public:
    static constexpr char TEMPLATE_NAME[] = "TrophyDetailPopup";
    void Init() {}
    void Equip() {}
    static void RegisterTemplate();
};

}  // namespace vxc
