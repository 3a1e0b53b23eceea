/*
 * Runs the arena lobby: one load after the start, then refreshes driven by events. StartRoutine
 * calls Init(true), which waits for the leaderboard and then works from stored data: MatchFlow
 * supplies arenas and eligible aliens, GameData the rank and score, TimerManager the season
 * timers. Timer events lead back to Init(false), which skips the load and its cover. SetUpTexts
 * picks _timer and _timerText together, and the repeating UpdateCountdown reads them. Awake must
 * register the countdown by name before SetUpTexts schedules it under that name.
 */
#include "menu/AvailableAliensScreen.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "client/api/APIManager.h"
#include "core/audio/SoundType.h"
#include "core/common/TimeUtils.h"
#include "core/screens/ScreenManager.h"
#include "core/screens/ScreenTemplates.h"
#include "core/state/DataEvents.h"
#include "core/state/LocalDataStorage.h"
#include "core/state/ScreenEvents.h"
#include "core/state/TimerEvents.h"
#include "core/timers/TimerManager.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "menu/BattleArenaAlienSlot.h"
#include "menu/MainMenuAudioHandler.h"
#include "menu/MatchFlow.h"

namespace vxc {
namespace {

// Null when no manager exists, so callers must test the pointer before they look up a timer.
TimerManager* Timers() { return TimerManager::Exist() ? TimerManager::Instance() : nullptr; }

}  // namespace

// A widget left null in the struct is tolerated: later code reads it through Get() and skips the
// step when nothing comes back.
void AvailableAliensScreen::SetWidgets(const Widgets& widgets) {
    _league = widgets.league;
    _endsIn = widgets.endsIn;
    _allowedAliens = widgets.allowedAliens;
    _yourScore = widgets.yourScore;
    _aliens = widgets.aliens;
    _playButton = widgets.playButton;
    _scrollRect = widgets.scrollRect;
    _foreground = widgets.foreground;
}

void AvailableAliensScreen::Awake() {
    RegisterInvocable(COUNTDOWN_INVOCABLE, [this] { UpdateCountdown(); });
}

engine::Routine AvailableAliensScreen::StartRoutine() {
    co_await engine::NextFrame{};
    co_await Init(true);
}

// With start false no co_await is reached, so texts, grid and count are redone in one pass without
// waiting.
engine::Routine AvailableAliensScreen::Init(bool start) {
    if (start) {
        if (engine::ScrollRect* scroll = _scrollRect.Get()) scroll->SetEnabled(false);
        if (engine::GameObject* cover = _foreground.Get()) cover->SetActive(true);
        APIManager::OnError onError = [](const std::string& error) { ScreenManager::ShowError(error); };
        // The task carries no value: the leaderboard is read from GameData in SetUpTexts, so the
        // texts must be set after this wait.
        engine::Task<void> board = APIManager::GetBattleArenaLeaderboard(0, 0, "", nullptr, onError);
        co_await board;
        // The widgets are looked up again here, since they may have gone while the request was
        // pending.
        if (engine::ScrollRect* scroll = _scrollRect.Get()) scroll->SetEnabled(true);
        if (engine::GameObject* cover = _foreground.Get()) cover->SetActive(false);
    }
    SetUpTexts();
    // The grid takes the eligible aliens while the count label takes the arenas' available ones,
    // so the two numbers can differ.
    if (AliensSection* aliens = _aliens.Get()) aliens->Init(MatchFlow::EligibleAliens());
    UpdateAlienCount();
}

void AvailableAliensScreen::SetUpTexts() {
    const auto arenas = MatchFlow::Arenas();
    // Conditions "X" give "ALLOWED ALIENS: X ONLY"; without arena data the middle part is empty.
    if (engine::Text* allowed = _allowedAliens.Get())
        allowed->SetText(ARENA_CONDITIONS_PREFIX + (arenas ? arenas->GetCurrentConditions() : std::string()) +
                         ARENA_CONDITIONS_SUFFIX);

    LocalDataStorage* storage = LocalDataStorage::Instance();
    const auto board =
        storage && storage->GameData ? storage->GameData->GetBattleArenaLeaderboardData() : nullptr;
    if (engine::Text* score = _yourScore.Get()) {
        // Both values must be present, though either may be 0. Rank 12 with score 340 gives "#12 -
        // 340BAP"; a missing board, rank or score gives "UNRANKED".
        score->SetText(board && board->Rank && board->Score
                           ? fmt::format(fmt::runtime(SCORE_FORMAT), *board->Rank, *board->Score)
                           : std::string(POSITION_UNRANKED));
    }

    TimerManager* timers = Timers();
    // The end timer is tried first: if it exists the season is open, so Play is shown even when a
    // start timer exists too.
    if (Timer* end = timers ? timers->GetTimerById(TimerType::BattleArena, SEASON_END_TIMER) : nullptr) {
        _timer = end;
        if (engine::GameObject* play = _playButton.Get()) play->SetActive(true);
        _timerText = TIMER_TEXT_ENDS_IN;
    } else {
        // With neither timer _timer becomes null, the play button keeps its state and
        // UpdateCountdown leaves the label as it was.
        _timer = timers ? timers->GetTimerById(TimerType::BattleArena, SEASON_START_TIMER) : nullptr;
        if (_timer) {
            if (engine::GameObject* play = _playButton.Get()) play->SetActive(false);
            _timerText = TIMER_TEXT_STARTS_IN;
        }
    }
    // One countdown per screen, however often Init runs.
    CancelInvoke(COUNTDOWN_INVOCABLE);
    // Painted at once because the first repeat comes a full second later.
    UpdateCountdown();
    InvokeRepeating(COUNTDOWN_INVOCABLE, 1.0, 1.0);
}

// A timer or label that is gone leaves the last text standing. The 64-bit seconds are capped
// before the cast to int: 3,000,000,000 would be passed on as 2,147,483,647 instead of
// overflowing.
void AvailableAliensScreen::UpdateCountdown() {
    Timer* timer = _timer.Get();
    engine::Text* endsIn = _endsIn.Get();
    if (timer == nullptr || endsIn == nullptr) return;
    // Whole seconds: a float cannot step by one second in a season months long.
    endsIn->SetText(_timerText +
                    TimeUtils::GetFormattedTimeDaysFromSeconds(static_cast<int>(
                        std::min<std::int64_t>(timer->WholeSecondsLeft(), std::numeric_limits<int>::max()))));
}

void AvailableAliensScreen::UpdateAlienCount() {
    AliensSection* aliens = _aliens.Get();
    if (aliens == nullptr) return;
    // Missing arena data counts as an empty list, so the label is still updated.
    const auto arenas = MatchFlow::Arenas();
    aliens->ChangeAlienCount(arenas ? arenas->GetAvailableAliens() : std::vector<OwnedAlien>{});
}

void AvailableAliensScreen::Play() {
    ScreenEvents::OnGameScreenOpenedInvoke(GameScreenType::Matchmaking);
    if (LocalDataStorage* storage = LocalDataStorage::Instance(); storage && storage->FirestoreData) {
        // An existing mode record is changed in place, which keeps its other fields; a new one is
        // stored only when there is none.
        if (const auto& mode = storage->FirestoreData->GetBattleArenaModeData()) {
            mode->BattleArenaMode = true;
        } else {
            auto fresh = std::make_shared<BattleArenaModeData>();
            fresh->BattleArenaMode = true;
            storage->FirestoreData->SetBattleArenaModeData(std::move(fresh));
        }
    }
    engine::Object::Destroy(&gameObject());
    MainMenuAudioHandler::StopSound(SoundType::MusicMenu);
}

void AvailableAliensScreen::ShowLeaderboard() {
    ScreenEvents::OnGameScreenOpenedInvoke(GameScreenType::BattleArenaLeaderboard);
    engine::Object::Destroy(&gameObject());
}

void AvailableAliensScreen::OnEnable() {
    // A healed alien may fight again, so the grid is rebuilt and not just the count.
    _healEnded = engine::Subscription(TimerEvents::OnAlienHealTimerEnded,
                                      [this](const std::string&) { StartCoroutine(Init(false)); });
    _arenaTimerEnded = engine::Subscription(TimerEvents::OnBattleArenaTimerEnded, [this](const std::string&) {
        TimerManager* timers = Timers();
        // When the start timer ends and the end timer remains, Init(false) switches the label to
        // "ENDS IN: " and shows Play. A missing manager is handled like an empty timer list.
        if (timers && !timers->BattleArenaTimers.empty()) {
            StartCoroutine(Init(false));
            return;
        }
        // The season is over.
        engine::Object::Destroy(&gameObject());
        ScreenEvents::OnGameScreenOpenedInvoke(GameScreenType::MainMenu);
    });
    // The event's payload is ignored; the count is read again through MatchFlow::Arenas(), the
    // same source Init uses.
    _arenasChanged = engine::Subscription(
        DataEvents::OnBattleArenasDataChanged,
        [this](const std::optional<std::vector<BattleArenaData>>&) { UpdateAlienCount(); });
}

// The handlers capture this, so they are dropped here and an inactive screen gets no refresh.
void AvailableAliensScreen::OnDisable() {
    _healEnded.Reset();
    _arenaTimerEnded.Reset();
    _arenasChanged.Reset();
}

void AvailableAliensScreen::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& screen = root.AddComponent<AvailableAliensScreen>();
        screen.GameScreenType = vxc::GameScreenType::AvailableAliens;
        Widgets widgets;
        widgets.league = &ScreenTemplates::AddText(root, "League", "BATTLE ARENA");
        widgets.endsIn = &ScreenTemplates::AddText(root, "EndsIn");
        widgets.allowedAliens = &ScreenTemplates::AddText(root, "AllowedAliens");
        widgets.yourScore = &ScreenTemplates::AddText(root, "YourScore");

        auto& aliens = engine::GameObject::Create("Aliens", &root, true);
        auto& grid = aliens.AddComponent<AliensSection>();
        grid.SetTemplates(AliensSection::DEFAULT_HEALING_POPUP_TEMPLATE,
                          AliensSection::DEFAULT_DETAIL_POPUP_TEMPLATE, BattleArenaAlienSlot::TEMPLATE_NAME);
        grid.SetAlienCountText(&ScreenTemplates::AddText(aliens, "CountText"));
        auto& content = engine::GameObject::Create("Content", &aliens, true);
        content.rectTransform()->SetSizeDelta({600.0f, 800.0f});
        grid.SetSlotSpawnTransform(&engine::GameObject::Create("Grid", &content, true));
        grid.SetContentTransform(&content);
        grid.SetSpawnTransform(&root);
        // The scroll view sits on "Aliens" beside the section and moves "Content"; the tiles are
        // spawned one level deeper, in "Grid".
        auto& scroll = aliens.AddComponent<engine::ScrollRect>();
        scroll.SetContent(engine::Ref<engine::GameObject>(content));
        widgets.aliens = &grid;
        widgets.scrollRect = &scroll;

        // The button callbacks hold a Ref instead of a raw pointer, so a click after the screen is
        // destroyed does nothing.
        engine::Ref<AvailableAliensScreen> target(screen);
        widgets.playButton = &ScreenTemplates::AddButton(root, "PlayButton", "PLAY", [target] {
                                  if (AvailableAliensScreen* self = target.Get()) self->Play();
                              }).gameObject();
        auto& foreground = engine::GameObject::Create("Foreground", &root, true);
        foreground.SetActive(false);
        // Starts hidden; Init(true) shows it for the length of the leaderboard load.
        widgets.foreground = &foreground;
        ScreenTemplates::AddButton(root, "LeaderboardButton", "LEADERBOARD", [target] {
            if (AvailableAliensScreen* self = target.Get()) self->ShowLeaderboard();
        });
        ScreenTemplates::AddButton(root, "BackButton", "BACK", [target] {
            if (AvailableAliensScreen* self = target.Get()) self->CloseScreen();
        });
        screen.SetWidgets(widgets);
        return root;
    });
}

}  // namespace vxc
