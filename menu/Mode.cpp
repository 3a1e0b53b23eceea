/*
 * Handles presses on the mode cards and, on an arena card, shows how long the season's start is
 * away. Play writes the card's arena flag into the shared in-memory mode record, then tells its
 * listeners and silences the menu music. On an arena card, Awake registers the tick by name, Init
 * looks up the start timer and sets the tick repeating, and the timer-ended subscription, held
 * between OnEnable and OnDisable, undoes what Init hid. Awake has to run before Init, since Init
 * refers to the tick by name alone.
 */
#include "menu/Mode.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/audio/SoundType.h"
#include "core/common/TimeUtils.h"
#include "core/state/LocalDataStorage.h"
#include "core/state/ScreenEvents.h"
#include "core/state/TimerEvents.h"
#include "core/timers/TimerManager.h"
#include "menu/MainMenuAudioHandler.h"
#include "menu/MatchFlow.h"

namespace vxc {

void Mode::Play() {
    ScreenEvents::OnGameScreenOpenedInvoke(GameScreenType::Matchmaking);
    if (LocalDataStorage* storage = LocalDataStorage::Instance(); storage && storage->FirestoreData) {
        if (const auto& mode = storage->FirestoreData->GetBattleArenaModeData()) {
            mode->BattleArenaMode = _battleArenas;
        } else {
            // Without a record yet, a new one is stored, so the card's choice is not lost on a
            // first play.
            auto fresh = std::make_shared<BattleArenaModeData>();
            fresh->BattleArenaMode = _battleArenas;
            storage->FirestoreData->SetBattleArenaModeData(std::move(fresh));
        }
    }
    OnPlayPressed.Invoke();
    MainMenuAudioHandler::StopSound(SoundType::MusicMenu);
}

void Mode::UpdateActivePlayers(const std::string& text) {
    if (engine::Text* players = _activePlayers.Get()) players->SetText(text);
}

void BattleArenaMode::SetWidgets(engine::Text* league, engine::Text* arenaConditions,
                                 engine::GameObject* playButton, engine::Text* startsIn) {
    _league = league;
    _arenaConditions = arenaConditions;
    _playButton = playButton;
    _startsIn = startsIn;
}

void BattleArenaMode::Awake() {
    RegisterInvocable(COUNTDOWN_INVOCABLE, [this] { UpdateStartsIn(); });
}

void BattleArenaMode::Init() {
    const auto arenas = MatchFlow::Arenas();
    if (engine::Text* conditions = _arenaConditions.Get())
        conditions->SetText(ARENA_CONDITIONS_PREFIX +
                            (arenas ? arenas->GetCurrentConditions() : std::string()) +
                            ARENA_CONDITIONS_SUFFIX);
    TimerManager* timers = TimerManager::Exist() ? TimerManager::Instance() : nullptr;
    Timer* start = timers ? timers->GetTimerById(TimerType::BattleArena, SEASON_START_TIMER) : nullptr;
    // No start timer means no countdown: the widgets keep the visibility they have.
    if (start == nullptr) return;
    _timer = start;
    if (engine::GameObject* play = _playButton.Get()) play->SetActive(false);
    if (engine::Text* startsIn = _startsIn.Get()) startsIn->gameObject().SetActive(true);
    CancelInvoke(COUNTDOWN_INVOCABLE);
    // The first repeat comes a second later, so this direct call keeps old text from showing until
    // then.
    UpdateStartsIn();
    InvokeRepeating(COUNTDOWN_INVOCABLE, 1.0, 1.0);
}

void BattleArenaMode::UpdateStartsIn() {
    Timer* timer = _timer.Get();
    engine::Text* startsIn = _startsIn.Get();
    if (timer == nullptr || startsIn == nullptr) return;
    // Whole seconds: a float cannot step by one second in a season months long.
    startsIn->SetText(TimeUtils::GetFormattedTimeDaysFromSeconds(static_cast<int>(
        std::min<std::int64_t>(timer->WholeSecondsLeft(), std::numeric_limits<int>::max()))));
}

void BattleArenaMode::CheckAvailableAliens() {
    ScreenEvents::OnGameScreenOpenedInvoke(GameScreenType::AvailableAliens);
    OnCheckAliensPressed.Invoke();
}

void BattleArenaMode::OnEnable() {
    _arenaTimerEnded =
        engine::Subscription(TimerEvents::OnBattleArenaTimerEnded, [this](const std::string& id) {
            // The event carries the id of the timer that ended; other arena timers must not reveal
            // the play button early.
            if (id != SEASON_START_TIMER) return;
            if (engine::GameObject* play = _playButton.Get()) play->SetActive(true);
            if (engine::Text* startsIn = _startsIn.Get()) startsIn->gameObject().SetActive(false);
            CancelInvoke();
        });
}

void BattleArenaMode::OnDisable() { _arenaTimerEnded.Reset(); }

}  // namespace vxc
