#pragma once
// ConfirmSurrender: the popup that asks before the player gives up the match. Confirming turns
// its three buttons off and sends the surrender for the current match; success closes it (the
// end of the match follows from the match record), a failure turns the buttons on again and
// shows the server's text in the error popup, the popup staying open. With no live match to give
// up (the tutorial's local match, no match id, or an id left from another match than the one
// the live record follows) nothing is sent: the error popup says so and the popup stays open.
//
// Template "ConfirmSurrender": root "ConfirmSurrender" with "ConfirmButton", "CancelButton" and
// "CloseButton" (both close it) and "Text".

#include <string>

#include "core/common/IAPICallback.h"
#include "core/screens/Popup.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/Button.h"

namespace vxc {

class ConfirmSurrender : public Popup, public IAPICallback {
public:
    static constexpr char TEMPLATE_NAME[] = "ConfirmSurrender";
    static constexpr char QUESTION[] = "DO YOU REALLY WANT TO SURRENDER?";
    static constexpr char NO_MATCH[] = "There is no match to surrender.";

    void SetButtons(engine::Button* confirmButton, engine::Button* cancelButton, engine::Button* closeButton);

    engine::Task<void> Surrender();
    void OnSuccess() override;
    void OnError(const std::string& errorMessage) override;

    static void RegisterTemplate();

private:
    // The id of the live match this popup may surrender, or empty when there is none.
    static std::string MatchToSurrender();
    void SetButtonsInteractable(bool interactable);

    engine::Ref<engine::Button> _confirmButton;
    engine::Ref<engine::Button> _cancelButton;
    engine::Ref<engine::Button> _closeButton;
};

}  // namespace vxc
