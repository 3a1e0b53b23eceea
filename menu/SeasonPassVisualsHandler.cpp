/*
 * Turns the stored account record into the look of the season-pass button. Each call loads the
 * record again, so a change shows at the next call.
 */
#include "menu/SeasonPassVisualsHandler.h"

#include "core/records/PlayerOnboardData.h"

namespace vxc {

void SeasonPassVisualsHandler::SetColors(engine::Color active, engine::Color activeText,
                                         engine::Color inactive, engine::Color inactiveText) {
    _activeSeasonPassBtnColor = active;
    _activeSeasonPassBtnTextColor = activeText;
    _inactiveSeasonPassBtnColor = inactive;
    _inactiveSeasonPassBtnTextColor = inactiveText;
}

void SeasonPassVisualsHandler::SetSeasonPassBtnVisuals() {
    const PlayerOnboardData stored = PlayerOnboardData::LoadPlayerOnboardData();
    // A field the record lacks counts as false, so an empty record gives the inactive look.
    const bool active = stored.SeasonPassActive().value_or(false);
    const bool ultimate = stored.IsUltimate().value_or(false);
    engine::Image* image = _seasonPassBtnImage.Get();
    engine::Text* text = _seasonPassBtnTextField.Get();
    if (image) image->SetColor(active ? _activeSeasonPassBtnColor : _inactiveSeasonPassBtnColor);
    if (!text) return;
    // Inactive is tested first: a record with ultimate set but active unset still shows the
    // inactive text.
    text->SetText(!active    ? INACTIVE_SEASON_PASS_BUTTON_TEXT
                  : ultimate ? ACTIVE_SEASON_PASS_ULTIMATE_BUTTON_TEXT
                             : ACTIVE_SEASON_PASS_BUTTON_TEXT);
    text->SetColor(active ? _activeSeasonPassBtnTextColor : _inactiveSeasonPassBtnTextColor);
}

}  // namespace vxc
