/*
 * Runs the screen on which a found match has to be accepted before a countdown ends. Start
 * launches the countdown and feeds in the current match data; later data arrives through a
 * subscription held while the component is enabled. That data decides where things go: to a pick
 * step screen, to combat, or to the failure path, which a finished countdown also reaches.
 * Accepting only sends a request and updates the button; it does not leave the screen.
 * `_failedMatch` is set once and from then on blocks further accepts, data handling and
 * subscribing.
 */
#include "menu/AcceptGameScreen.h"

#include <fmt/format.h>

#include <cmath>

#include "client/api/APIManager.h"
#include "core/audio/AudioManager.h"
#include "core/flow/LoadSceneManager.h"
#include "core/match/BattleArenaModeData.h"
#include "core/match/FirestoreManager.h"
#include "core/match/WaitlistData.h"
#include "core/screens/ScreenManager.h"
#include "core/screens/ScreenTemplates.h"
#include "core/state/DataEvents.h"
#include "core/state/LocalDataStorage.h"
#include "core/state/ScreenEvents.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/ui/UI.h"
#include "menu/ExitCombatPopup.h"
#include "menu/MainMenuAudioHandler.h"
#include "menu/MatchFlow.h"

namespace vxc {
namespace {

// Silent when no AudioManager instance exists.
void PlaySfx(SoundType sound) {
    if (AudioManager* audio = AudioManager::Instance()) audio->Play(sound);
}

}  // namespace

void AcceptGameScreen::SetWidgets(const Widgets& widgets) {
    _background = widgets.background;
    _timerText = widgets.timerText;
    _acceptBtn = widgets.acceptBtn;
    _acceptTextField = widgets.acceptTextField;
}

void AcceptGameScreen::Start() {
    MainMenuAudioHandler::StopSound(SoundType::MusicLobby);
    MainMenuAudioHandler::PlaySound(SoundType::MusicMatch);
    PlaySfx(SoundType::SFXMatchFound);
    // Opens OnClick_Accept, which ignores taps until this is set.
    _countdownStarted = true;
    // The handle must be stored before the OnMatchDataChanged call at the end of Start, which may
    // stop this coroutine at once.
    _startCountdownCo = StartCoroutine(StartCountdown());
    if (engine::Image* background = _background.Get()) {
        background->SetColor(engine::Color{0.5f, 0.5f, 0.5f, 1.0f});
        background->SetSprite(MatchFlow::BattleArenaMode() ? _battleArena : _openUniverse);
    }
    // The match may have moved on before the screen opened.
    OnMatchDataChanged(MatchFlow::LiveMatch());
}

void AcceptGameScreen::OnEnable() {
    // A failed match no longer listens, even if the object is disabled and enabled again.
    if (_failedMatch) return;
    _matchDataChanged =
        engine::Subscription(DataEvents::OnMatchDataChanged,
                             [this](const std::shared_ptr<MatchData>& data) { OnMatchDataChanged(data); });
}

void AcceptGameScreen::OnDisable() { _matchDataChanged.Reset(); }

engine::Routine AcceptGameScreen::StartCountdown() {
    engine::Task<std::shared_ptr<TimeData>> times = MatchFlow::TimeVariables();
    const std::shared_ptr<TimeData> time = co_await times;
    // Falls back to the built-in timeout when no time data could be had.
    double remaining = time ? time->AcceptTimeout : FALLBACK_ACCEPT_TIMEOUT_SECONDS;
    // Rounds up for display and counts whole real-time seconds: a timeout of 2.5 shows 3, 2, 1 and
    // ends after three waits, with `remaining` at -0.5. A timeout of zero or less goes straight to
    // the failure path.
    while (remaining > 0) {
        if (engine::Text* text = _timerText.Get())
            text->SetText(fmt::format(fmt::runtime(TIMER_FORMAT), static_cast<int>(std::ceil(remaining))));
        co_await engine::WaitForSecondsRealtime(1.0);
        PlaySfx(SoundType::SFXMatchFoundCountdown);
        remaining -= 1;
    }
    StartFailurePath();
}

void AcceptGameScreen::OnClick_Accept() {
    if (!_countdownStarted || _failedMatch) return;
    StartCoroutine(Accept());
}

engine::Routine AcceptGameScreen::Accept() {
    // Switched off before the request goes out, so a second tap cannot send another one while the
    // first is pending.
    if (engine::Button* button = _acceptBtn.Get()) button->SetInteractable(false);
    // Shared with the callback, so the storage lives as long as either side needs it. The optional
    // tells "no error" apart from an error with an empty message.
    auto failed = std::make_shared<std::optional<std::string>>();
    APIManager::OnError onError = [failed](const std::string& error) { *failed = error; };
    engine::Task<void> accept = APIManager::SendMatchAcceptedRequest(MatchFlow::MatchUid(), nullptr, onError);
    co_await accept;
    if (*failed) {
        if (engine::Button* button = _acceptBtn.Get()) button->SetInteractable(true);
        OnError(**failed);
        co_return;
    }
    // On success the button stays off and only its label changes; the next screen comes with the
    // match data.
    if (engine::Text* label = _acceptTextField.Get()) label->SetText(_acceptedText);
}

void AcceptGameScreen::OnError(const std::string& errorMessage) { ScreenManager::ShowError(errorMessage); }

void AcceptGameScreen::OnMatchDataChanged(const std::shared_ptr<MatchData>& data) {
    if (!data || _failedMatch) return;
    if (data->State == MatchState::Default_Loss) {
        // Must come before StartFailurePath, which starts a coroutine of its own that this call
        // would otherwise stop.
        StopAllCoroutines();
        StartFailurePath();
        return;
    }
    // Both accepted: the state found decides, even when a snapshot skipped Challenger_Choose.
    if (const vxc::GameScreenType next = MatchFlow::PickStepScreen(*data);
        next != vxc::GameScreenType::None) {
        // Stops the countdown first, so it cannot run out and declare the match failed while the
        // next screen opens.
        StopCoroutine(_startCountdownCo);
        // Unsubscribing before the event is raised keeps another data change from opening a second
        // screen.
        _matchDataChanged.Reset();
        ScreenEvents::OnGameScreenOpenedInvoke(next);
        engine::Object::Destroy(&gameObject());
        return;
    }
    if (MatchFlow::IsCombatState(data->State)) {
        StopAllCoroutines();
        _matchDataChanged.Reset();
        if (LoadSceneManager* scenes = LoadSceneManager::Instance()) scenes->GoMenuToCombat();
    }
}

void AcceptGameScreen::StartFailurePath() {
    // A loss in the match data and a finished countdown both lead here; the flag lets only the
    // first one through, so the requests in FailurePath are started once.
    if (_failedMatch) return;
    _failedMatch = true;
    _matchDataChanged.Reset();
    // The match has ended: its countdown and its accept button go with it.
    StopCoroutine(_startCountdownCo);
    if (engine::Text* text = _timerText.Get()) text->SetText(fmt::format(fmt::runtime(TIMER_FORMAT), 0));
    if (engine::Button* button = _acceptBtn.Get()) button->SetInteractable(false);
    StartCoroutine(FailurePath());
}

engine::Routine AcceptGameScreen::FailurePath() {
    // Read once up front, so both requests concern the same match even if the current one changes
    // during the waits.
    const std::string matchUid = MatchFlow::MatchUid();
    APIManager::OnError showError = [](const std::string& error) { ScreenManager::ShowError(error); };
    engine::Task<void> forward = APIManager::PostMatchesFwdRequest(
        matchUid, MatchFlow::FwdState(MatchState::Waiting_Accept), nullptr, showError);
    // An error in this request is shown but does not end the path; the result is fetched either
    // way.
    co_await forward;

    auto failed = std::make_shared<std::optional<std::string>>();
    APIManager::OnError onError = [failed](const std::string& error) { *failed = error; };
    engine::Task<std::shared_ptr<MatchResultData>> fetch =
        APIManager::GetMatchResult(matchUid, nullptr, onError);
    const std::shared_ptr<MatchResultData> result = co_await fetch;
    // Without a result there is nothing to show in the popup, so the player goes back to the main
    // menu with the error message.
    if (!result) {
        engine::Object::Destroy(&gameObject());
        ScreenEvents::OnGameScreenOpenedInvoke(GameScreenType::MainMenu);
        ScreenManager::ShowError(failed->value_or(""));
        co_return;
    }

    if (FirebaseSolution* cloud = FirestoreManager::Instance()) cloud->StopListening();
    WaitlistData::DeleteWaitlistData();
    BattleArenaModeData::DeleteBattleArenaModeData();
    // Created under this screen's parent, which makes the popup a sibling and not a child of the
    // screen.
    engine::GameObject* object = engine::Templates::Instantiate(_exitCombatPopup, gameObject().parent());
    auto* popup = object ? object->GetComponent<ExitCombatPopup>() : nullptr;
    if (popup == nullptr) co_return;
    // The popup can outlive this screen, so the close handler holds a Ref and does nothing once
    // the screen is gone.
    engine::Ref<AcceptGameScreen> self(*this);
    if (engine::Button* close = popup->CloseButton.Get()) {
        close->onClick.Subscribe([self] {
            if (AcceptGameScreen* screen = self.Get()) screen->CloseScreen();
        });
    }
    popup->Init(result->Accepted);
}

void AcceptGameScreen::RegisterTemplate() {
    // FailurePath instantiates this popup, so its template is registered along with the screen's.
    ExitCombatPopup::RegisterTemplate();
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& screen = root.AddComponent<AcceptGameScreen>();
        screen.GameScreenType = vxc::GameScreenType::AcceptGame;
        Widgets widgets;
        widgets.background = &ScreenTemplates::AddImage(root, "Background");
        widgets.timerText = &ScreenTemplates::AddText(root, "TimerText");
        engine::Ref<AcceptGameScreen> target(screen);
        widgets.acceptBtn = &ScreenTemplates::AddButton(root, "AcceptButton", "ACCEPT", [target] {
            if (AcceptGameScreen* self = target.Get()) self->OnClick_Accept();
        });
        // Looks up the label by path below the root, so the button has to exist already; UI::Find
        // throws UIError if the label is not there.
        widgets.acceptTextField = &engine::UI::Find<engine::Text>(root, "AcceptButton/Label");
        screen.SetWidgets(widgets);
        return root;
    });
}

}  // namespace vxc
