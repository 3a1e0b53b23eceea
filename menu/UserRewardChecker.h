#pragma once
// UserRewardChecker: the main menu's reward check. It holds the template of the user reward
// popup, but CheckReward opens nothing: that popup is not opened from the main menu.

#include <string>
#include <utility>

#include "engine/Component.h"

namespace vxc {

class UserRewardChecker : public engine::Component {
public:
    static constexpr char DEFAULT_USER_REWARD_POPUP[] = "UserRewardPopup";

    void SetUserRewardPopupTemplate(std::string name) { _userRewardPopup = std::move(name); }
    const std::string& UserRewardPopupTemplate() const { return _userRewardPopup; }

    void CheckReward() {}

private:
    std::string _userRewardPopup = DEFAULT_USER_REWARD_POPUP;
};

}  // namespace vxc
