/*
 * Holds the button's widgets, its texts and two colour pairs, which one call combines into the
 * visible state. The widgets and colours have to be set before that call, as setting them repaints
 * nothing.
 */
#pragma once
// SeasonPassVisualsHandler: paints the season-pass button from the account record stored under
// "PlayerOnboardData": active and ultimate, active, or not active (colours designer-set).

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vxc {

class SeasonPassVisualsHandler : public engine::Component {
public:
    static constexpr char ACTIVE_SEASON_PASS_ULTIMATE_BUTTON_TEXT[] = "Season pass<br> active";
    // Shown for a pass that is active but not ultimate, which is why it offers the upgrade instead
    // of reporting a state.
    static constexpr char ACTIVE_SEASON_PASS_BUTTON_TEXT[] = "Upgrade <br> season pass";
    static constexpr char INACTIVE_SEASON_PASS_BUTTON_TEXT[] = "Season pass<br> not active";

    void SetWidgets(engine::Image* image, engine::Text* text) {
        _seasonPassBtnImage = image;
        _seasonPassBtnTextField = text;
    }
    void SetColors(engine::Color active, engine::Color activeText, engine::Color inactive,
                   engine::Color inactiveText);

    // Nothing here listens for changes, so the caller repeats this after the stored record
    // changes.
    void SetSeasonPassBtnVisuals();

private:
    engine::Ref<engine::Image> _seasonPassBtnImage;
    engine::Ref<engine::Text> _seasonPassBtnTextField;
    // Until SetColors runs, both states are white and differ by text alone.
    engine::Color _activeSeasonPassBtnColor = engine::Color::White();
    engine::Color _activeSeasonPassBtnTextColor = engine::Color::White();
    engine::Color _inactiveSeasonPassBtnColor = engine::Color::White();
    engine::Color _inactiveSeasonPassBtnTextColor = engine::Color::White();
};

}  // namespace vxc
