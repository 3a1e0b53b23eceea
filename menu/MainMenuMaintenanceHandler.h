#pragma once
// MainMenuMaintenanceHandler: the main menu's maintenance and version handling.
//
// CheckForUpdate and CheckMaintenance (staff skip it) request the maintenance information; each
// completes with false once its request has. A reply (OnGetMaintenanceInfoSuccess) rebuilds the
// maintenance timers from the stored record, then:
// - a start ahead ("MaintenanceStart"): the planned notice, until that timer ends, which destroys
//   it and checks again;
// - a running window ("MaintenanceEnd"): the running-maintenance popup, every button on and the
//   play group off, until that timer ends, which checks again;
// - a window over that the server still announces: the running-maintenance popup and the play
//   group off, checked again every 60 s of real time;
// - nothing announced: a held maintenance popup is destroyed and, when a maintenance kept it
//   off, the play group comes back.
// Then the version gate: an application version below the reply's min_version shows the Update
// popup and turns the play group off. Versions compare as numbers, major, then minor, then patch;
// a version that does not read as one to three whole numbers never blocks.
// Whether play is blocked is kept apart from the popups: a player who closed a popup is still
// blocked until a check finds the maintenance over (or the version current).
// One popup of each kind at a time; running the checks again never adds a second re-check, timer
// handler or popup. Request errors change nothing.

#include <optional>
#include <string>

#include "core/gamedata/MaintenanceData.h"
#include "core/screens/ErrorPopup.h"
#include "core/screens/ScreenManager.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Task.h"
#include "menu/MainMenuButtonHandler.h"
#include "menu/StaffCheck.h"

namespace vxc {

class MainMenuMaintenanceHandler : public engine::Component {
public:
    static constexpr double RECHECK_SECONDS = 60.0;

    void SetButtonHandler(MainMenuButtonHandler* handler) { _buttonHandler = handler; }
    StaffCheck& Staff() { return _staff; }

    engine::Task<bool> CheckForUpdate();
    engine::Task<bool> CheckMaintenance();
    void OnGetMaintenanceInfoSuccess();
    void OnUpdateSuccess();

    // The application's version against the stored min_version (see the top of this file).
    static bool IsReleaseVersionActual();
    static bool IsVersionAtLeast(const std::string& version, const std::string& minimum);

    // The maintenance popup held now (planned or running), or null; the update popup likewise.
    ErrorPopup* HeldPopup() const { return _errorPopupInstantiated.Get(); }
    ErrorPopup* UpdatePopup() const { return _updatePopup.Get(); }
    // A running maintenance or an outdated version keeps the play group off, popup shown or not.
    bool BlocksPlay() const { return _maintenanceBlocksPlay || _versionBlocksPlay; }

protected:
    void OnDisable() override;

private:
    engine::Task<bool> RequestMaintenanceInfo();
    void Hold(ScreenManager::PopupType type);
    void DestroyHeldPopup();
    engine::Routine RecheckMaintenance();

    engine::Ref<MainMenuButtonHandler> _buttonHandler;
    StaffCheck _staff;
    engine::Ref<ErrorPopup> _errorPopupInstantiated;
    ScreenManager::PopupType _heldType = ScreenManager::PopupType::None;
    engine::Ref<ErrorPopup> _updatePopup;
    engine::Subscription _startTimerEnded;
    engine::Subscription _endTimerEnded;
    engine::RoutineHandle _recheck;
    bool _recheckRunning = false;
    bool _maintenanceBlocksPlay = false;
    bool _versionBlocksPlay = false;
};

}  // namespace vxc
