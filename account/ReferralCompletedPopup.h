#pragma once
// ReferralCompletedPopup: the referral confirmation, shown as the sign-in screen's panel. Each time
// it shows it names the kept reward egg ("YOU'VE FOUND A <coloured species> EGG!", its picture from
// the egg icons) and refreshes the eggs (an error shows in the Error popup). It hides with its
// panel rather than destroying it.
//
// Widgets under the panel: "EggImage", "EggText", "CloseButton".

#include "core/screens/Popup.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vxc {

class AuthScreen;

class ReferralCompletedPopup : public Popup {
public:
    // A plain apostrophe: the text is ASCII.
    static constexpr char EGG_TEXT_PREFIX[] = "YOU'VE FOUND A ";
    static constexpr char EGG_TEXT_SUFFIX[] = " EGG!";
    // FFEB04.
    static constexpr engine::Color DEFAULT_TEXT_COLOR{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};

    void SetWidgets(engine::Text* eggText, engine::Image* eggImage, engine::Button* closeButton);
    void SetTextColor(engine::Color color) { _textColor = color; }

    static void Build(engine::GameObject& panel, AuthScreen& screen);

protected:
    void OnEnable() override;

private:
    engine::Task<void> Show();

    engine::Ref<engine::Text> _eggText;
    engine::Ref<engine::Image> _eggImage;
    engine::Ref<engine::Button> _closeButton;
    engine::Color _textColor = DEFAULT_TEXT_COLOR;
};

}  // namespace vxc
