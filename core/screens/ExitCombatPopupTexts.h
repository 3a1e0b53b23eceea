/*
 * Holds a pair of texts that is filled either by the constructor or through the JSON field list,
 * and is read-only to callers afterwards.
 */
#pragma once
// The heading and info text of one exit-combat popup. In designer data:
// {"_headingText": ..., "_infoText": ...}.

#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

class ExitCombatPopupTexts {
public:
    // Gives two empty texts, which ExitCombatPopupInfo returns for an unknown reason.
    ExitCombatPopupTexts() = default;
    ExitCombatPopupTexts(std::string headingText, std::string infoText)
        : _headingText(std::move(headingText)), _infoText(std::move(infoText)) {}

    const std::string& headingText() const { return _headingText; }
    const std::string& infoText() const { return _infoText; }

    // The names must match the keys in the designer data; renaming a member alone does not change
    // them.
    static constexpr auto Fields() {
        using platform::json::Field;
        return std::tuple{Field("_headingText", &ExitCombatPopupTexts::_headingText),
                          Field("_infoText", &ExitCombatPopupTexts::_infoText)};
    }

private:
    std::string _headingText;
    std::string _infoText;
};

}  // namespace vxc
