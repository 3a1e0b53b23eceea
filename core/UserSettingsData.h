#pragma once
// The player's settings, stored under "UserSettings". A fresh installation has music on and the
// discount notice shown.

#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct UserSettingsData {
    bool IsMusicOn = true;
    bool DiscountPopupNoticeTurnedOff = false;

    // The stored record, or a new one.
    static UserSettingsData LoadUserSettingsData();

    static constexpr auto Fields() {
        using platform::json::Field;
        return std::tuple{
            Field("IsMusicOn", &UserSettingsData::IsMusicOn),
            Field("DiscountPopupNoticeTurnedOff", &UserSettingsData::DiscountPopupNoticeTurnedOff)};
    }
};

}  // namespace vxc
