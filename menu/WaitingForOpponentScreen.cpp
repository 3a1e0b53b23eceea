/*
 * Shows the page between a player's alien pick and combat, and leaves it for a pick screen,
 * combat, the main menu or a result popup. Start launches the page routine and the pick timeout
 * side by side, while match-data events can cut both short. PageSetUp waits for the local side's
 * turn or pick, PickedPage waits for both picks, and PrepareForMatchStart counts down and settles
 * the bet. The flag _leaving is shared by these paths: the one that sets it first keeps later
 * match changes from starting combat.
 */
#include "menu/WaitingForOpponentScreen.h"

#include "client/api/APIManager.h"
#include "core/flow/LoadSceneManager.h"
#include "core/screens/IMatchResultPopup.h"
#include "core/screens/ScreenManager.h"
#include "core/screens/ScreenTemplates.h"
#include "core/state/DataEvents.h"
#include "core/state/LocalDataStorage.h"
#include "core/state/ScreenEvents.h"
#include "core/widgets/DailyTask.h"
#include "engine/Templates.h"
#include "engine/ui/UI.h"
#include "menu/MatchFlow.h"

namespace vxc {
namespace {

MatchState LiveState() {
    // The live match is fetched anew on each call, so the polling waits below see a state change.
    const auto live = MatchFlow::LiveMatch();
    return live ? live->State : MatchState::None;
}

// Both picked, or the match already past the picks.
bool ReadyOrLater() {
    const MatchState state = LiveState();
    return state == MatchState::Ready || MatchFlow::IsCombatState(state);
}

// What the state asks of a side that has not picked: a pick screen, or None (wait on).
vxc::GameScreenType PickScreenNow() {
    const auto live = MatchFlow::LiveMatch();
    // A side that has picked is never sent to a pick screen, whatever step the match is at.
    if (!live || live->AlreadyPicked()) return vxc::GameScreenType::None;
    const vxc::GameScreenType next = MatchFlow::PickStepScreen(*live);
    return next == vxc::GameScreenType::EquippingOne || next == vxc::GameScreenType::EquippingTwo
               ? next
               : vxc::GameScreenType::None;
}

}  // namespace

void WaitingForOpponentScreen::SetWidgets(const Widgets& widgets) {
    _waitingForOpponentText = widgets.waitingForOpponentText;
    _matchStartingText = widgets.matchStartingText;
    _vsText = widgets.vsText;
    _bettingController = widgets.bettingController;
    _playerOneAlienSlot = widgets.playerOneAlienSlot;
    _playerTwoAlienSlot = widgets.playerTwoAlienSlot;
    _playerOneName = widgets.playerOneName;
    _playerTwoName = widgets.playerTwoName;
    _playerOneState = widgets.playerOneState;
    _playerTwoState = widgets.playerTwoState;
    _surrenderButton = widgets.surrenderButton;
    _spawnTransform = widgets.spawnTransform;
}

void WaitingForOpponentScreen::Start() {
    // Both routines start before the match data is replayed below. If the match is already in
    // combat, the replay stops them; started after it, they would run on during the scene change.
    StartCoroutine(PageSetUp(MatchFlow::LocalSidePicked()));
    StartCoroutine(OpponentPickTimeout());
    // A surrender or the match's start may have come before the screen opened.
    OnMatchDataChanged(MatchFlow::LiveMatch());
}

void WaitingForOpponentScreen::OnEnable() {
    // After a surrender the match events stay unsubscribed even when the screen is enabled again,
    // so the result is not fetched twice.
    if (!_playerSurrendered) {
        _matchDataChanged = engine::Subscription(
            DataEvents::OnMatchDataChanged,
            [this](const std::shared_ptr<MatchData>& data) { OnMatchDataChanged(data); });
    }
    _matchResultDataChanged = engine::Subscription(
        DataEvents::OnMatchResultDataChanged,
        [this](const std::shared_ptr<MatchResultData>& data) { OnMatchResultDataChanged(data); });
}

void WaitingForOpponentScreen::OnDisable() {
    _matchDataChanged.Reset();
    _matchResultDataChanged.Reset();
}

engine::Routine WaitingForOpponentScreen::PageSetUp(bool alreadyPicked) {
    if (const auto live = MatchFlow::LiveMatch()) {
        // Names from the server show as typed.
        if (engine::Text* one = _playerOneName.Get()) {
            one->SetRichText(false);
            one->SetText(live->NameChallenger.value_or(""));
        }
        if (engine::Text* two = _playerTwoName.Get()) {
            two->SetRichText(false);
            two->SetText(live->NameOpponent.value_or(""));
        }
    }
    SetUpTasks();
    // Started but not awaited, so slow bet and user requests do not hold up the wait for the pick.
    StartCoroutine(LoadBets());
    if (!alreadyPicked) {
        // Two things end the wait: the match asks this side for an alien, or the side's pick has
        // arrived meanwhile.
        engine::WaitUntil turn(
            [] { return PickScreenNow() != vxc::GameScreenType::None || MatchFlow::LocalSidePicked(); });
        co_await turn;
        // Asked again after the wait, as either condition may have ended it. None here means no
        // pick is asked for, and the picked page follows.
        if (const vxc::GameScreenType next = PickScreenNow(); next != vxc::GameScreenType::None) {
            // Set before the event, so match data that arrives while the pick screen opens cannot
            // start combat from this page.
            _leaving = true;
            ScreenEvents::OnGameScreenOpenedInvoke(next);
            engine::Object::Destroy(&gameObject());
            co_return;
        }
    }
    co_await PickedPage();
}

engine::Routine WaitingForOpponentScreen::PickedPage() {
    co_await SlotSetUp(true);
    engine::WaitUntil ready([] { return ReadyOrLater(); });
    co_await ready;
    // The match may have passed Ready while the page was waiting; the countdown is then skipped.
    if (MatchFlow::IsCombatState(LiveState())) {
        GoToCombat();
        co_return;
    }
    // The opponent's slot fills while the countdown runs, so a slow fetch does not delay the
    // start.
    StartCoroutine(SlotSetUp(false));
    // The handle is kept so that a successful surrender can stop the countdown.
    _prepareForMatchStart = StartCoroutine(PrepareForMatchStart());
}

void WaitingForOpponentScreen::SetUpTasks() {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    const auto tasks = storage && storage->GameData ? storage->GameData->GetDailyTaskData() : nullptr;
    engine::GameObject* parent = _spawnTransform.Get();
    if (!tasks || parent == nullptr) return;
    // The last entry is the list-completion task, shown apart on the daily-tasks screen.
    for (std::size_t i = 0; i + 1 < tasks->Tasks.size(); ++i) {
        auto& row = engine::GameObject::Create("Task" + std::to_string(i), parent, true);
        auto& task = row.AddComponent<DailyTask>();
        task.SetTexts(&ScreenTemplates::AddText(row, "TaskName"),
                      &ScreenTemplates::AddText(row, "TaskCompletion"),
                      &ScreenTemplates::AddText(row, "TaskReward"));
        auto& done = ScreenTemplates::AddImage(row, "CompletedImage");
        done.gameObject().SetActive(false);
        task.SetTaskCompletedImage(&done);
        task.SetCompletedColor({0.0f, 1.0f, 0.53f, 1.0f});
        task.Init(tasks->Tasks[i]);
    }
}

engine::Routine WaitingForOpponentScreen::LoadBets() {
    APIManager::OnError onError = [](const std::string& error) { ScreenManager::ShowError(error); };
    engine::Task<void> bet = APIManager::GetBetDetail(MatchFlow::MatchUid(), nullptr, onError);
    co_await bet;
    // Begins only when the bet request has finished; both report failures through the same
    // handler.
    engine::Task<void> user = APIManager::GetUserDetail(nullptr, onError);
    co_await user;
}

engine::Routine WaitingForOpponentScreen::SlotSetUp(bool challenger) {
    engine::Task<std::shared_ptr<OwnedAlien>> fetch = MatchFlow::SideAlien(challenger);
    const std::shared_ptr<OwnedAlien> alien = co_await fetch;
    // Without an alien the slot stays empty and its state text stays as it was.
    if (!alien) co_return;
    if (MatchmakingAlienSlot* slot = (challenger ? _playerOneAlienSlot : _playerTwoAlienSlot).Get())
        slot->Init(_occupiedSprite, *alien);
    if (engine::Text* state = (challenger ? _playerOneState : _playerTwoState).Get())
        state->SetText(READY_TEXT);
}

engine::Routine WaitingForOpponentScreen::PrepareForMatchStart() {
    if (engine::Text* waiting = _waitingForOpponentText.Get()) waiting->gameObject().SetActive(false);
    if (engine::Text* starting = _matchStartingText.Get()) starting->gameObject().SetActive(true);
    if (engine::Text* vs = _vsText.Get()) vs->gameObject().SetActive(false);
    if (BettingController* betting = _bettingController.Get()) {
        betting->gameObject().SetActive(true);
        betting->SetUpBetting();
    }
    // Counts from the full time down to 1 and shows no zero: a value of 3 would show 3s, 2s, 1s,
    // each for a second, and then go on.
    for (int i = WAITING_TIME_BEFORE_MATCH; i > 0; --i) {
        if (engine::Text* starting = _matchStartingText.Get())
            starting->SetText(MATCH_STARTING_TEXT + std::to_string(i) + "s");
        co_await engine::WaitForSecondsRealtime(1.0);
    }
    // A surrender may arrive during the countdown; the result then decides where the page goes,
    // not this routine.
    if (_playerSurrendered) co_return;
    const auto live = MatchFlow::LiveMatch();
    BettingController* betting = _bettingController.Get();
    if (live && betting) {
        // The optional tells no answer from a refusal: a stored false has a value, so a refused
        // bet is not declined again. Only a side with no recorded answer and no local choice is
        // declined.
        const std::optional<bool> documented =
            live->IsPlayerOne() ? live->GetHasChallengerBet() : live->GetHasOpponentBet();
        // A choice still on its way counts: a pending accept is never overruled.
        if (!documented && !betting->LocalChoice()) betting->DeclineBetting();
    }
    GoToCombat();
}

void WaitingForOpponentScreen::GoToCombat() {
    // The countdown and a match-data event can both get here; the first sets the flag and the
    // second returns, so the scene is requested once.
    if (_leaving) return;
    _leaving = true;
    if (LoadSceneManager* scenes = LoadSceneManager::Instance()) scenes->GoMenuToCombat();
}

engine::Routine WaitingForOpponentScreen::OpponentPickTimeout() {
    engine::Task<std::shared_ptr<TimeData>> times = MatchFlow::TimeVariables();
    const std::shared_ptr<TimeData> time = co_await times;
    if (!time) co_return;
    // Waits second by second; a timeout of zero or less skips the loop and the request goes out at
    // once.
    for (int i = time->SelectAlienTimeout; i > 0; --i) co_await engine::WaitForSecondsRealtime(1.0);
    APIManager::OnError onError = [](const std::string& error) { ScreenManager::ShowError(error); };
    // The state is read after the wait, so the request carries the match's step at that moment and
    // not the one at Start.
    engine::Task<void> forward = APIManager::PostMatchesFwdRequest(
        MatchFlow::MatchUid(), MatchFlow::FwdState(LiveState()), nullptr, onError);
    co_await forward;
}

void WaitingForOpponentScreen::OnMatchDataChanged(const std::shared_ptr<MatchData>& data) {
    if (!data || _leaving) return;
    if (data->HasEnemySurrendered()) {
        // Dropped before the fetch starts, so further match changes cannot start a second one.
        _matchDataChanged.Reset();
        _playerSurrendered = true;
        StartCoroutine(FetchResult());
        return;
    }
    if (MatchFlow::IsCombatState(data->State)) {
        // Ends the countdown and the pick timeout, so neither acts while combat loads.
        StopAllCoroutines();
        GoToCombat();
    }
}

engine::Routine WaitingForOpponentScreen::FetchResult() {
    // Held by both the routine and the callback, so the error text has a place to go whichever of
    // them ends first.
    auto failure = std::make_shared<std::optional<std::string>>();
    APIManager::OnError onError = [failure](const std::string& error) { *failure = error; };
    engine::Task<std::shared_ptr<MatchResultData>> fetch =
        APIManager::GetMatchResult(MatchFlow::MatchUid(), nullptr, onError);
    const std::shared_ptr<MatchResultData> result = co_await fetch;
    // A result needs nothing more here: showing it is the work of OnMatchResultDataChanged. Only a
    // failed fetch leads to the main menu and the error.
    if (result) co_return;
    _leaving = true;
    ScreenEvents::OnGameScreenOpenedInvoke(vxc::GameScreenType::MainMenu);
    ScreenManager::ShowError(failure->value_or(""));
    engine::Object::Destroy(&gameObject());
}

void WaitingForOpponentScreen::OnMatchResultDataChanged(const std::shared_ptr<MatchResultData>& data) {
    // Results that are not a surrender are ignored, and the subscription stays for a later one.
    if (!data || !data->Surrender) return;
    _matchResultDataChanged.Reset();
    _leaving = true;
    // Read before the screen closes, as the popup takes this screen's place under the same parent
    // and the object may be gone afterwards.
    engine::GameObject* parent = gameObject().parent();
    CloseScreen();
    engine::GameObject* object = engine::Templates::Instantiate(IMatchResultPopup::TEMPLATE_NAME, parent);
    auto* popup = object ? object->GetComponent<IMatchResultPopup>() : nullptr;
    if (popup == nullptr) return;
    if (auto* close = engine::UI::TryFind<engine::Button>(*object, IMatchResultPopup::CLOSE_BUTTON)) {
        // The popup pointer is raw, so the click first checks through the Ref that its object
        // still exists.
        close->onClick.Subscribe([popup, alive = engine::Ref<engine::GameObject>(object)] {
            if (alive) popup->Close();
        });
    }
    popup->Init();
}

void WaitingForOpponentScreen::Surrender() {
    // Switched off before the request, so a second press cannot send another; only an error
    // switches it on again.
    if (engine::Button* button = _surrenderButton.Get()) button->SetInteractable(false);
    engine::Ref<WaitingForOpponentScreen> self(*this);
    // Success only stops the countdown. The page is left through the match-data and result
    // handlers, not from here.
    std::function<void()> onSuccess = [self] {
        if (WaitingForOpponentScreen* screen = self.Get())
            screen->StopCoroutine(screen->_prepareForMatchStart);
    };
    APIManager::OnError onError = [self](const std::string& error) {
        WaitingForOpponentScreen* screen = self.Get();
        if (screen == nullptr) return;
        if (engine::Button* button = screen->_surrenderButton.Get()) button->SetInteractable(true);
        ScreenManager::ShowError(error);
    };
    // Nobody awaits this task; its outcome arrives through the two callbacks.
    engine::DropResult(APIManager::Surrender(MatchFlow::MatchUid(), onSuccess, onError));
}

void WaitingForOpponentScreen::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& screen = root.AddComponent<WaitingForOpponentScreen>();
        screen.GameScreenType = vxc::GameScreenType::WaitingForOpponent;
        Widgets widgets;
        widgets.waitingForOpponentText =
            &ScreenTemplates::AddText(root, "WaitingText", "WAITING FOR OPPONENT");
        widgets.matchStartingText = &ScreenTemplates::AddText(root, "MatchStartingText");
        // Hidden until PrepareForMatchStart swaps it for the waiting text; the betting panel below
        // starts hidden for the same step.
        widgets.matchStartingText->gameObject().SetActive(false);
        widgets.vsText = &ScreenTemplates::AddText(root, "VsText", "VS");
        widgets.bettingController = &BettingController::Build(root);
        widgets.bettingController->gameObject().SetActive(false);
        widgets.playerOneAlienSlot = &MatchmakingAlienSlot::Build(root, "PlayerOneSlot");
        widgets.playerTwoAlienSlot = &MatchmakingAlienSlot::Build(root, "PlayerTwoSlot");
        widgets.playerOneName = &ScreenTemplates::AddText(root, "PlayerOneName");
        widgets.playerTwoName = &ScreenTemplates::AddText(root, "PlayerTwoName");
        widgets.playerOneState = &ScreenTemplates::AddText(root, "PlayerOneState", "CHOOSING");
        widgets.playerTwoState = &ScreenTemplates::AddText(root, "PlayerTwoState", "CHOOSING");
        engine::Ref<WaitingForOpponentScreen> target(screen);
        widgets.surrenderButton = &ScreenTemplates::AddButton(root, "SurrenderButton", "SURRENDER", [target] {
            if (WaitingForOpponentScreen* self = target.Get()) self->Surrender();
        });
        widgets.spawnTransform = &engine::GameObject::Create("Tasks", &root, true);
        screen.SetWidgets(widgets);
        return root;
    });
}

}  // namespace vxc
