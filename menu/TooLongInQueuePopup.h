#pragma once
// TooLongInQueuePopup: the matchmaking screen's popup for a player who waited too long in the
// queue. Close (its button) destroys the matchmaking screen, opens the main menu, then closes the
// popup as a Popup. Template "TooLongInQueuePopup": "Text", "CloseButton".

#include "core/screens/Popup.h"
#include "engine/Ref.h"

namespace vxc {

class MatchmakingScreen;

class TooLongInQueuePopup : public Popup {
public:
    static constexpr char TEMPLATE_NAME[] = "TooLongInQueuePopup";
    static constexpr char MESSAGE[] = "You waited too long in the queue. Please try again later.";

    void Init(MatchmakingScreen* screen);
    void Close() override;

    static void RegisterTemplate();

private:
    engine::Ref<MatchmakingScreen> _screen;
};

}  // namespace vxc
