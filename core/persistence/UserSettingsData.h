#pragma once
// The player's settings, stored under "UserSettings" as
// {"IsMusicOn": ..., "DiscountPopupNoticeTurnedOff": ...}. A fresh installation has music on and
// the discount notice shown.

#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct UserSettingsData {
    bool IsMusicOn = true;
    bool DiscountPopupNoticeTurnedOff = false;

    // The stored record, or a new one.
    static UserSettingsData LoadUserSettingsData();
    void SaveUserSettingsData() const;
    void DeleteUserSettingsData() const;
    // Sets both fields; stores nothing.
    void SetUserSettingsData(bool isMusicOn, bool discountPopupNoticeTurnedOff);

    static constexpr auto Fields() {
        using platform::json::Field;
        return std::tuple{
            Field("IsMusicOn", &UserSettingsData::IsMusicOn),
            Field("DiscountPopupNoticeTurnedOff", &UserSettingsData::DiscountPopupNoticeTurnedOff)};
    }
};

}  // namespace vxc
