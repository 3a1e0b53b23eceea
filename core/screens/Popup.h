#pragma once
// Popup: base of every popup. Designer values are set by the popup's template before the
// popup wakes:
// - destroy on close (default true): Close destroys the popup's object; otherwise Close only
//   deactivates it, and it can be shown again.
// - auto-hide (default off) and its time (default 3 s of game time): when the popup wakes with
//   auto-hide on, it schedules one Close after that time. CancelAutoHide cancels it.
// A popup lives until it is closed or its scene unloads.

#include "engine/Component.h"

namespace vxc {

class Popup : public engine::Component {
public:
    static constexpr float DEFAULT_AUTO_HIDE_TIME = 3.0f;
    // The name under which the automatic close is scheduled.
    static constexpr char CLOSE_INVOCATION[] = "Close";

    Popup();

    // Destroys or hides the popup (see above). Subclasses may add to it.
    virtual void Close();
    // Cancels every pending automatic close of this popup.
    void CancelAutoHide();

    bool DestroyOnClose() const { return _destroyOnClose; }
    void SetDestroyOnClose(bool destroyOnClose) { _destroyOnClose = destroyOnClose; }
    bool AutoHide() const { return _setAutoHide; }
    float AutoHideTime() const { return _autoHideTime; }
    void SetAutoHide(bool autoHide, float autoHideTime = DEFAULT_AUTO_HIDE_TIME) {
        _setAutoHide = autoHide;
        _autoHideTime = autoHideTime;
    }

protected:
    void Awake() override;

private:
    bool _destroyOnClose = true;
    bool _setAutoHide = false;
    float _autoHideTime = DEFAULT_AUTO_HIDE_TIME;
};

}  // namespace vxc
