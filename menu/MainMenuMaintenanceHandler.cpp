/*
 * Turns the stored maintenance record and the application version into popups and a blocked play
 * group. Both checks send the same request; its success callback reads the record back from
 * LocalDataStorage, picks a state by which timer exists, and then runs the version gate. An ended
 * timer or a finished re-check wait calls CheckMaintenance again, so the state follows fresh
 * replies.
 */
#include "menu/MainMenuMaintenanceHandler.h"

#include <array>
#include <charconv>

#include "client/api/APIManager.h"
#include "core/common/GlobalConstants.h"
#include "core/state/LocalDataStorage.h"
#include "core/state/TimerEvents.h"
#include "core/timers/TimerManager.h"
#include "engine/Application.h"
#include "engine/GameObject.h"

namespace vxc {
namespace {

using Ids = GlobalConstants::TimerIDs;
using PopupType = ScreenManager::PopupType;

// One to three whole numbers joined by "."; the missing ones count 0.
std::optional<std::array<long, 3>> ParseVersion(const std::string& text) {
    std::array<long, 3> parts{0, 0, 0};
    std::size_t start = 0;
    for (int index = 0;; ++index) {
        if (index == 3) return std::nullopt;
        const std::size_t dot = text.find('.', start);
        const std::string_view piece =
            std::string_view(text).substr(start, dot == std::string::npos ? dot : dot - start);
        auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), parts[index]);
        // The whole piece must be a number: "1.2b" stops at the b, "1." leaves an empty last
        // piece, and "-1" reads but is negative. All three give no version.
        if (piece.empty() || error != std::errc() || end != piece.data() + piece.size() || parts[index] < 0)
            return std::nullopt;
        if (dot == std::string::npos) return parts;
        start = dot + 1;
    }
}

std::shared_ptr<MaintenanceData> StoredMaintenance() {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    if (storage == nullptr || !storage->GameData) return nullptr;
    return storage->GameData->GetMaintenanceData();
}

}  // namespace

bool MainMenuMaintenanceHandler::IsVersionAtLeast(const std::string& version, const std::string& minimum) {
    const auto have = ParseVersion(version);
    const auto need = ParseVersion(minimum);
    if (!have || !need) return true;
    // Arrays compare element by element: "1.10" against "1.9.5" is {1,10,0} against {1,9,5}, and
    // 10 beats 9, so the answer is true. Comparing the texts would say the opposite.
    return *have >= *need;
}

bool MainMenuMaintenanceHandler::IsReleaseVersionActual() {
    const std::shared_ptr<MaintenanceData> maintenance = StoredMaintenance();
    // Without a stored record there is no minimum to miss, so the version counts as current.
    if (!maintenance) return true;
    return IsVersionAtLeast(engine::Application::Version(), maintenance->MinVersion);
}

engine::Task<bool> MainMenuMaintenanceHandler::RequestMaintenanceInfo() {
    engine::Ref<MainMenuMaintenanceHandler> self(*this);
    APIManager::OnResult<MaintenanceData> onSuccess = [self](const std::shared_ptr<MaintenanceData>&) {
        if (MainMenuMaintenanceHandler* handler = self.Get()) handler->OnGetMaintenanceInfoSuccess();
    };
    APIManager::OnError onError = [](const std::string&) {};
    engine::Task<std::shared_ptr<MaintenanceData>> request =
        APIManager::GetMaintenanceInfo(std::move(onSuccess), std::move(onError));
    // The result is false whatever the reply says; callers await it for the order of steps, and
    // the real outcome is in the flags and popups.
    co_await request;
    co_return false;
}

engine::Task<bool> MainMenuMaintenanceHandler::CheckForUpdate() { return RequestMaintenanceInfo(); }

engine::Task<bool> MainMenuMaintenanceHandler::CheckMaintenance() {
    // Staff get a finished task and no request, so this path does not reach the version gate
    // either. CheckForUpdate has no such skip.
    if (_staff.IsStaffAccount()) return engine::Task<bool>::FromResult(false);
    return RequestMaintenanceInfo();
}

void MainMenuMaintenanceHandler::Hold(PopupType type) {
    // A popup of the same type that is still there is kept. An empty Ref or another type leads to
    // a new popup, after the old one is destroyed.
    if (_errorPopupInstantiated && _heldType == type) return;
    DestroyHeldPopup();
    if (ScreenManager* screens = ScreenManager::Instance())
        _errorPopupInstantiated = screens->ShowPopup(type);
    _heldType = type;
}

void MainMenuMaintenanceHandler::DestroyHeldPopup() {
    if (ErrorPopup* popup = _errorPopupInstantiated.Get()) engine::Object::Destroy(&popup->gameObject());
    _errorPopupInstantiated = nullptr;
}

void MainMenuMaintenanceHandler::OnGetMaintenanceInfoSuccess() {
    const std::shared_ptr<MaintenanceData> maintenance = StoredMaintenance();
    TimerManager* timers = TimerManager::Instance();
    if (!maintenance || timers == nullptr) return;
    // The timers must be rebuilt before the lookups below, which read the state from the timers
    // that exist. A start timer is looked for first and wins over an end timer.
    timers->CreateMaintenanceTimers(*maintenance);
    MainMenuButtonHandler* buttons = _buttonHandler.Get();
    engine::Ref<MainMenuMaintenanceHandler> self(*this);

    if (timers->GetTimerById(TimerType::Maintenance, Ids::TIMER_ID_MAINTENANCE_START)) {
        Hold(PopupType::None);
        _startTimerEnded =
            engine::Subscription(TimerEvents::OnMaintenanceStartTimerEnded, [self](const std::string&) {
                MainMenuMaintenanceHandler* handler = self.Get();
                if (!handler) return;
                // Dropping the subscription first makes this run once per timer. The captured self
                // may go with it, so only the local pointer is used from here on.
                handler->_startTimerEnded.Reset();
                handler->DestroyHeldPopup();
                engine::DropResult(handler->CheckMaintenance());
            });
    } else if (timers->GetTimerById(TimerType::Maintenance, Ids::TIMER_ID_MAINTENANCE_END)) {
        Hold(PopupType::Maintenance);
        _endTimerEnded =
            engine::Subscription(TimerEvents::OnMaintenanceEndTimerEnded, [self](const std::string&) {
                MainMenuMaintenanceHandler* handler = self.Get();
                if (!handler) return;
                handler->_endTimerEnded.Reset();
                engine::DropResult(handler->CheckMaintenance());
            });
        // Remembered so that the last branch gives play back only after a maintenance took it.
        // Without the flag, an ordinary reply during the screen's set-up would turn play on too
        // early.
        _maintenanceBlocksPlay = true;
        if (buttons) {
            buttons->SetAllButtonsInteractable(true);
            buttons->SetButtonsInteractable(false);
        }
    } else if (maintenance->Start) {
        _maintenanceBlocksPlay = true;
        if (!_recheckRunning) _recheck = StartCoroutine(RecheckMaintenance());
    } else {
        DestroyHeldPopup();
        // The maintenance is over: the player may play again, whether or not its popup was
        // still showing.
        if (_maintenanceBlocksPlay) {
            _maintenanceBlocksPlay = false;
            // _versionBlocksPlay still holds the previous reply's answer here; OnUpdateSuccess
            // below applies the new minimum and can turn play off again.
            if (buttons && !_versionBlocksPlay) buttons->SetButtonsInteractable(true);
        }
    }
    OnUpdateSuccess();
}

engine::Routine MainMenuMaintenanceHandler::RecheckMaintenance() {
    _recheckRunning = true;
    if (!_errorPopupInstantiated) Hold(PopupType::Maintenance);
    if (MainMenuButtonHandler* buttons = _buttonHandler.Get()) buttons->SetButtonsInteractable(false);
    co_await engine::WaitForSecondsRealtime(RECHECK_SECONDS);
    // Cleared before the check, so that a reply which still announces the window can start the
    // next wait. Left set, the loop would end after one round.
    _recheckRunning = false;
    engine::DropResult(CheckMaintenance());
}

void MainMenuMaintenanceHandler::OnUpdateSuccess() {
    // The flag follows each reply, but this method only turns play off: a version that is current
    // again clears the flag and leaves the buttons as they are.
    _versionBlocksPlay = !IsReleaseVersionActual();
    if (!_versionBlocksPlay) return;
    if (!_updatePopup) {
        if (ScreenManager* screens = ScreenManager::Instance())
            _updatePopup = screens->ShowPopup(PopupType::Update);
    }
    if (MainMenuButtonHandler* buttons = _buttonHandler.Get()) buttons->SetButtonsInteractable(false);
}

void MainMenuMaintenanceHandler::OnDisable() {
    _startTimerEnded.Reset();
    _endTimerEnded.Reset();
    // A wait that is cut short does not reach its own reset, and a flag left true would keep out
    // later re-checks.
    _recheckRunning = false;  // the routines stop with the component
}

}  // namespace vxc
