/*
 * Supplies the arena's data, reward bands and season countdown to the shared leaderboard base.
 * Init starts the base's load and sets the season state, which picks one timer and the matching
 * texts; a once-a-second repeat then rewrites the countdown from that timer. Pages are requested
 * through the API, while the records are read back from local storage. When an arena timer ends,
 * the screen either runs Init again or leaves for the main menu and destroys itself.
 */
#include "collection/leaderboard/BattleArenaLeaderboardScreen.h"

#include <algorithm>
#include <cmath>

#include "client/api/APIManager.h"
#include "collection/leaderboard/LeaderboardPosition.h"
#include "collection/leaderboard/LeaderboardReward.h"
#include "collection/leaderboard/LeaderboardScreen.h"
#include "core/common/TimeUtils.h"
#include "core/screens/ScreenManager.h"
#include "core/screens/ScreenTemplates.h"
#include "core/state/LocalDataStorage.h"
#include "core/state/ScreenEvents.h"
#include "core/state/TimerEvents.h"
#include "core/timers/TimerManager.h"
#include "engine/Templates.h"

namespace vxc {

BattleArenaLeaderboardScreen::BattleArenaLeaderboardScreen() {
    RegisterInvocable(UPDATE_END_TEXT, [this] { UpdateEndText(); });
}

engine::Task<bool> BattleArenaLeaderboardScreen::FetchLeaderboardData(int page, int pageSize,
                                                                      std::string next) {
    // The flag is shared with the callback because the reply can outlast this coroutine when the
    // screen goes away. It stays false unless the success callback ran, and that is what the
    // caller gets.
    auto fetched = std::make_shared<bool>(false);
    auto onSuccess = [fetched](const std::shared_ptr<LeaderboardData>&) { *fetched = true; };
    auto onError = [](const std::string& message) { ScreenManager::ShowError(message); };
    engine::Task<void> fetch =
        APIManager::GetBattleArenaLeaderboard(page, pageSize, std::move(next), onSuccess, onError);
    // The page itself is not passed on here; GetLeaderboardData reads the record from storage.
    co_await fetch.BoundTo(Lifetime());
    co_return *fetched;
}

std::shared_ptr<LeaderboardData> BattleArenaLeaderboardScreen::GetLeaderboardData() const {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    return storage && storage->GameData ? storage->GameData->GetBattleArenaLeaderboardData() : nullptr;
}

// Places each unused band whose first place is at or above this row's rank in the list. With bands
// starting at 1, 2 and 4, rank "1" places the first, rank "2" the second and rank "5" the third.
// If the first row seen has rank "5", all three are placed in their stored order, because the loop
// does not stop at a match.
void BattleArenaLeaderboardScreen::SpawnRewards(const std::string& rank) {
    std::optional<int> place = ParseRank(rank);
    LocalDataStorage* storage = LocalDataStorage::Instance();
    std::shared_ptr<BattleArenasData> arenas =
        storage && storage->GameData ? storage->GameData->GetBattleArenasData() : nullptr;
    if (!place || !arenas || !arenas->BattleArenas || arenas->BattleArenas->empty()) return;
    // Only the first arena's bands are used. The reference stays valid because the local shared
    // pointer keeps the data alive.
    const std::vector<BattleArenaLeaderboardRewards>& bands =
        arenas->BattleArenas->front().BattleArenaRewards;
    for (std::size_t i = 0; i < bands.size(); ++i) {
        if (std::find(_usedRewards.begin(), _usedRewards.end(), i) != _usedRewards.end()) continue;
        std::optional<int> from = ParseRank(bands[i].PlaceFrom);
        if (!from || *from > *place) continue;
        // Bands are remembered by index and marked before spawning, so one whose object cannot be
        // made is not tried again until the next Init.
        _usedRewards.push_back(i);
        engine::GameObject* object = SpawnAtNextPlace(_leaderboardRewardTemplate, BAND_STEP);
        if (auto* band = object ? object->GetComponent<LeaderboardReward>() : nullptr) band->Init(bands[i]);
    }
}

engine::Task<void> BattleArenaLeaderboardScreen::Init() {
    // A reload shows every band again, each once.
    _usedRewards.clear();
    // The load is started but not yet awaited, so the countdown appears without waiting for the
    // server. The used bands must be cleared before this line, as the load may already place rows.
    engine::Task<void> load = LeaderboardScreenBase::Init();
    SetSeasonState();
    co_await load.BoundTo(Lifetime());
}

void BattleArenaLeaderboardScreen::SetSeasonState() {
    std::shared_ptr<LeaderboardData> record = GetLeaderboardData();
    TimerManager* timers = TimerManager::Exist() ? TimerManager::Instance() : nullptr;
    // The season's end timer is tried first, and the start timer counts only when there is none.
    // With neither, _timer is null and UpdateEndText writes nothing.
    _timer = timers ? timers->GetTimerById(TimerType::BattleArena, SEASON_END_TIMER) : nullptr;
    if (_timer) {
        // During a season the cover depends on the player: without a record, or with one lacking
        // Rank or Score, the list stays covered.
        if (_lockedLeaderboardObject)
            _lockedLeaderboardObject->SetActive(!record || !record->Rank || !record->Score);
        _timerText = TIMER_TEXT_ENDS_IN;
        if (_lockedHeaderText) _lockedHeaderText->SetText(LOCKED_HEADER_ENDS_IN);
    } else {
        _timer = timers ? timers->GetTimerById(TimerType::BattleArena, SEASON_START_TIMER) : nullptr;
        if (_timer) {
            if (_lockedLeaderboardObject) _lockedLeaderboardObject->SetActive(true);
            _timerText = TIMER_TEXT_STARTS_IN;
            if (_lockedHeaderText) _lockedHeaderText->SetText(LOCKED_HEADER_STARTS_IN);
        }
    }
    // Init can run many times, so the old repeat is cancelled before a new one starts. The direct
    // call fills the text at once instead of a second later.
    CancelInvoke(UPDATE_END_TEXT);
    UpdateEndText();
    InvokeRepeating(UPDATE_END_TEXT, 1.0, 1.0);
}

void BattleArenaLeaderboardScreen::UpdateEndText() {
    // When the timer is gone, the last text stays until SetSeasonState picks another timer.
    if (!_timer || !_endsIn) return;
    _endsIn->SetText(_timerText + TimeUtils::GetFormattedTimeDaysFromSeconds(
                                      static_cast<int>(_timer->WholeSecondsLeft())));
}

void BattleArenaLeaderboardScreen::OnEnable() {
    // The handler captures this directly, so it depends on OnDisable dropping the subscription. It
    // also means that a disabled screen does not react to ending timers.
    _arenaTimerEnded =
        engine::Subscription(TimerEvents::OnBattleArenaTimerEnded,
                             [this](const std::string& timerId) { OnBattleArenaTimerEnded(timerId); });
}

void BattleArenaLeaderboardScreen::OnDisable() { _arenaTimerEnded.Reset(); }

void BattleArenaLeaderboardScreen::OnDestroy() {
    CancelInvoke();
    BaseScreen::OnDestroy();
}

// Which timer ended does not matter; the decision rests on the timers that remain. An empty entry
// in the list does not count as one, and a missing timer manager counts as none left.
void BattleArenaLeaderboardScreen::OnBattleArenaTimerEnded(const std::string&) {
    TimerManager* timers = TimerManager::Exist() ? TimerManager::Instance() : nullptr;
    bool anyLeft = false;
    if (timers) {
        for (const engine::Ref<Timer>& timer : timers->BattleArenaTimers)
            anyLeft = anyLeft || static_cast<bool>(timer);
    }
    if (anyLeft) {
        Init();
        return;
    }
    // The enum is written with its namespace because this class has a member called GameScreenType
    // that would hide it.
    ScreenEvents::OnGameScreenOpenedInvoke(vxc::GameScreenType::MainMenu);
    engine::GameObject* parent = gameObject().parent();
    // The screen can be built inside a global leaderboard. In that case the whole container is
    // destroyed, since removing this object alone would leave its shell behind.
    LeaderboardScreen* container = parent ? parent->GetComponentInParent<LeaderboardScreen>(true) : nullptr;
    engine::Object::Destroy(container ? &container->gameObject() : &gameObject());
}

BattleArenaLeaderboardScreen& BattleArenaLeaderboardScreen::Build(engine::GameObject& root) {
    auto& screen = root.AddComponent<BattleArenaLeaderboardScreen>();
    screen.GameScreenType = vxc::GameScreenType::BattleArenaLeaderboard;
    screen.BuildBase(root, LeaderboardPosition::ARENA_TEMPLATE_NAME);
    screen._endsIn = &ScreenTemplates::AddText(root, "EndsIn");
    auto& locked = engine::GameObject::Create("LockedLeaderboard", &root, true);
    screen._lockedLeaderboardObject = &locked;
    screen._lockedHeaderText = &ScreenTemplates::AddText(locked, "LockedHeaderText");
    // The cover starts hidden, and SetSeasonState decides about it on Init.
    locked.SetActive(false);
    return screen;
}

void BattleArenaLeaderboardScreen::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& screen = Build(root);
        engine::Ref<BattleArenaLeaderboardScreen> target(screen);
        // The back button is added here and not in Build, so a screen built into another one does
        // not bring its own.
        ScreenTemplates::AddButton(root, "BackButton", "BACK", [target] {
            if (target) target->CloseScreen();
        });
        return root;
    });
}

}  // namespace vxc
