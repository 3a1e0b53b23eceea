#pragma once
// SurrenderPopup: the one result popup of a match (a win, a loss or a surrender), filled from
// the stored match result: the win or loss sound, the heading and explanation of the way the
// match ended (the local player is the "challenger" of the reasons), the points, arena points
// and bet coins in the result colour, the egg found or the alien that now needs healing with
// its picture, and the carousel of the tasks the match advanced.
//
// The opener creates it from TEMPLATE_NAME, wires CloseButton and calls Init. Init runs once:
// whatever opens the popup again, or whichever of the snapshot and the stored result comes
// first, its sounds and tasks are not repeated. When the popup is disabled it drops every
// listener of CloseButton and stores a new empty match result (raising
// OnMatchResultDataChanged), so a screen waiting for a surrender result sees none.
//
// Template "SurrenderPopup": root "SurrenderPopup" (a RectTransform) with "Frame", "Background",
// "HeadingText", "InfoText", "PointsText", "AdditionalInfo" (with "AlienIcon" and
// "HealingTimeText"), "Tasks" (the carousel: "Strip" holding the rows, "NextButton",
// "PreviousButton") and "CloseButton".

#include <optional>
#include <string>

#include "combat/SurrenderPopupTasks.h"
#include "core/common/GlobalConstants.h"
#include "core/records/MatchResultData.h"
#include "core/screens/ExitCombatPopupInfo.h"
#include "core/screens/IMatchResultPopup.h"
#include "core/screens/Popup.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vxc {

class SurrenderPopup : public Popup, public IMatchResultPopup {
public:
    static constexpr char TEMPLATE_NAME[] = "SurrenderPopup";
    static constexpr char TASK_ROW_TEMPLATE_NAME[] = "SurrenderPopupTask";
    static constexpr float FRAME_HEIGHT_SMALL = 225.0f;
    static constexpr float FRAME_HEIGHT_LARGE = 500.0f;
    static constexpr char ALIEN_HEAL_TEXT_ONE[] = " NEEDS ";
    static constexpr char ALIEN_HEAL_TEXT_TWO[] = " TO HEAL";
    static constexpr char EGG_RECIEVED_TEXT_ONE[] = "YOU\u00B4VE FOUND ";
    static constexpr char EGG_RECIEVED_TEXT_TWO[] = " EGG";
    static constexpr char POINTS_TEXT[] = "PTS";
    static constexpr char BA_POINTS_TEXT[] = "BA PTS";
    static constexpr char COINS_TEXT[] = " COINS";
    static constexpr char GRAYSCALE_MATERIAL[] = "Grayscale";
    static constexpr char DEFAULT_MATERIAL[] = "";

    engine::Ref<engine::Button> CloseButton;

    // Designer set-up (the template's).
    struct Widgets {
        engine::Image* background = nullptr;
        SurrenderPopupTasks* popupTasks = nullptr;
        engine::Text* headingTextField = nullptr;
        engine::Text* infoTextField = nullptr;
        engine::RectTransform* rectTransform = nullptr;
        engine::RectTransform* frame = nullptr;
        engine::GameObject* additionalInfoObject = nullptr;
        engine::Image* alienIcon = nullptr;
        engine::Text* healingTimeText = nullptr;
        engine::Text* pointsLostText = nullptr;
    };
    void SetWidgets(const Widgets& widgets);
    void SetColors(engine::Color colorWon, engine::Color colorLost);

    void Init() override;
    void Close() override { Popup::Close(); }
    void SetMainTexts(GlobalConstants::ExitCombatPopupReason exitCombatPopupReason);
    void SetTexts(GlobalConstants::ExitCombatPopupReason exitCombatPopupReason) {
        SetMainTexts(exitCombatPopupReason);
    }
    static bool HasEgg(const MatchResultData& matchResultData);
    static bool HasAlien(const MatchResultData& matchResultData);
    void SetUpSize(bool small);
    void SetColor(const MatchResultData& matchResultData);
    void SetUpImage(const MatchResultData& matchResultData);
    void SetUpTexts(const MatchResultData& matchResultData);
    void SetUpBackground() {}
    const std::string& HexColor() const { return _hexColor; }

    // Registers the popup's template and its task row with the current engine.
    static void RegisterTemplate();

protected:
    void OnDisable() override;

private:
    Widgets _widgets;
    engine::Color _colorLost{1, 0, 0, 1};
    engine::Color _colorWon{1, 0.92156863f, 0.015686275f, 1};
    std::string _hexColor;
    bool _initialized = false;
};

}  // namespace vxc
