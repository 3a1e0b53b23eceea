/*
 * Asks the server whether a match is still running and either hands the menu back to the player or
 * searches for that match and moves to its current step. CheckOngoingMatch makes the request and
 * starts Lookups on the checker itself, and the searches there report back through the host
 * methods, with Route as the last stop. The error callback records maintenance before EnableMenu
 * reads it, so the play group's state depends on that order. Callbacks that may outlive the
 * checker hold a Ref and test it first.
 */
#include "menu/OngoingMatchChecker.h"

#include <string_view>

#include "client/api/APIManager.h"
#include "core/flow/LoadSceneManager.h"
#include "core/flow/SceneLoader.h"
#include "core/screens/ScreenManager.h"
#include "core/state/LocalDataStorage.h"
#include "core/state/ScreenEvents.h"
#include "engine/GameObject.h"
#include "platform/json/JsonText.h"

namespace vxc {
namespace {

// The detail of a service's failure text "[XService] Operation: detail"; a text without that
// prefix is its own detail.
std::string_view DetailOf(std::string_view text) {
    // For "[XService] Get: no" the bracket is found at 9 and the colon at 14, so the detail starts
    // at 16: "no". A bare list such as ["Down"] also starts with a bracket but has no "] " in it,
    // so it comes back whole.
    if (text.empty() || text.front() != '[') return text;
    const std::size_t bracket = text.find("] ");
    if (bracket == std::string_view::npos) return text;
    const std::size_t colon = text.find(": ", bracket + 2);
    if (colon == std::string_view::npos) return text;
    return text.substr(colon + 2);
}

// The server's maintenance answer: a JSON array of texts (as the detail of the service's text).
bool IsTextList(const std::string& error) {
    const auto parsed = platform::json::Parse(DetailOf(error));
    if (parsed.Failed() || !parsed.HasValue() || !parsed.Value().is_array()) return false;
    // One item that is not a text rejects the array; an empty array passes, as there is no item to
    // fail.
    for (const auto& item : parsed.Value())
        if (!item.is_string()) return false;
    return true;
}

}  // namespace

engine::Routine OngoingMatchChecker::CheckOngoingMatch() {
    engine::Ref<OngoingMatchChecker> self(*this);
    APIManager::OnResult<WaitlistData> onSuccess = [](const std::shared_ptr<WaitlistData>&) {};
    APIManager::OnError onError = [self](const std::string& error) {
        if (OngoingMatchChecker* checker = self.Get(); checker && IsTextList(error))
            checker->_maintenanceIsOn = true;
    };
    engine::Task<bool> ongoing = APIManager::GetOngoingMatch(std::move(onSuccess), std::move(onError));
    const bool running = co_await ongoing;
    if (!running) {
        EnableMenu();
        co_return;
    }
    // The lookups run on the checker, which the routing may destroy.
    StartCoroutine(Lookups());
}

engine::Routine OngoingMatchChecker::Lookups() {
    // Shared with the search, which reports through it; it is read only after the await has
    // finished.
    auto found = std::make_shared<bool>(false);
    LocalDataStorage* storage = LocalDataStorage::Instance();
    const auto& arenas = storage && storage->GameData ? storage->GameData->GetBattleArenasData() : nullptr;
    if (arenas && arenas->BattleArenas && !arenas->BattleArenas->empty()) {
        co_await MatchFoundHandling::LookForActiveMatch(*this, true, found);
        // A found match has been routed and the checker may already be destroyed, so nothing of it
        // is touched from here on.
        if (*found) co_return;
    }
    co_await MatchFoundHandling::LookForActiveMatch(*this, false, found);
    if (!*found) {
        // The server reported a match that neither search finds: the menu stays usable.
        EnableMenu();
        OnError(MATCH_NOT_FOUND);
    }
}

void OngoingMatchChecker::EnableMenu() {
    if (MainMenuButtonHandler* buttons = _buttonHandler.Get()) {
        // The order matters: all buttons go on first, then the play group gets its own answer. The
        // other way round, the first call would switch the play group on again during maintenance.
        buttons->SetAllButtonsInteractable(true);
        // A maintenance or update popup the menu shows keeps the play group off too.
        buttons->SetButtonsInteractable(!_maintenanceIsOn && !(_playBlocked && _playBlocked()));
    }
}

void OngoingMatchChecker::OnError(const std::string& errorMessage) { ScreenManager::ShowError(errorMessage); }

void OngoingMatchChecker::OnMatchOver() {
    if (MainMenuButtonHandler* buttons = _buttonHandler.Get()) buttons->SetAllButtonsInteractable(true);
}

void OngoingMatchChecker::OnMatchUnreadable() {
    EnableMenu();
    OnError(MatchFoundHandling::MATCH_UNREADABLE);
}

void OngoingMatchChecker::Route(RouteKind kind, GameScreenType screen) {
    MainMenuButtonHandler* buttons = _buttonHandler.Get();
    switch (kind) {
        case RouteKind::Accept:
            if (buttons) buttons->SetAllButtonsInteractable(true);
            OnAcceptMatch.Invoke();
            break;
        case RouteKind::Pick:
            if (buttons) buttons->SetAllButtonsInteractable(true);
            ScreenEvents::OnGameScreenOpenedInvoke(screen);
            engine::Object::Destroy(&gameObject());
            break;
        case RouteKind::Waiting:
            if (buttons) buttons->SetAllButtonsInteractable(true);
            ScreenEvents::OnGameScreenOpenedInvoke(screen);
            break;
        case RouteKind::Combat: {
            engine::Ref<OngoingMatchChecker> self(*this);
            // Subscribed before the scene switch is requested, so a load that finishes quickly is
            // not missed.
            _combatLoaded = engine::Subscription(SceneLoader::OnSceneLoadDone, [self](SceneLoader::Scenes) {
                OngoingMatchChecker* checker = self.Get();
                if (!checker) return;
                // Makes the handler run once. The code after it uses the local pointer, not the
                // captured Ref, which may go away with the subscription.
                checker->_combatLoaded.Reset();
                if (MainMenuButtonHandler* handler = checker->_buttonHandler.Get())
                    handler->SetAllButtonsInteractable(true);
            });
            if (LoadSceneManager* scenes = LoadSceneManager::Instance()) scenes->GoMenuToCombat();
            break;
        }
    }
}

void OngoingMatchChecker::OnDestroy() { _combatLoaded.Reset(); }

}  // namespace vxc
