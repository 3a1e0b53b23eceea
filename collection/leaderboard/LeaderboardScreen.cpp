/*
 * Supplies the global leaderboard's data to the paging logic of LeaderboardScreenBase and adds a
 * switch to an arena page. The base's Start calls the virtual Init, which lands here, and the base
 * in turn calls FetchLeaderboardData and then reads the stored record through GetLeaderboardData.
 * The arena page lives inside this screen and is shown or hidden as a whole.
 */
#include "collection/leaderboard/LeaderboardScreen.h"

#include "client/api/APIManager.h"
#include "collection/leaderboard/BattleArenaLeaderboardScreen.h"
#include "collection/leaderboard/LeaderboardPosition.h"
#include "core/screens/ScreenManager.h"
#include "core/screens/ScreenTemplates.h"
#include "core/state/LocalDataStorage.h"
#include "core/timers/TimerManager.h"
#include "engine/Templates.h"

namespace vxc {

// Turns the callback style of the API into a yes or no result. The flag starts false and turns
// true in the success callback alone, so a failed request, whose message is shown by onError,
// returns false.
engine::Task<bool> LeaderboardScreen::FetchLeaderboardData(int page, int pageSize, std::string next) {
    // Shared ownership lets the callback write the flag even if this coroutine's frame is already
    // gone.
    auto fetched = std::make_shared<bool>(false);
    auto onSuccess = [fetched](const std::shared_ptr<LeaderboardData>&) { *fetched = true; };
    auto onError = [](const std::string& message) { ScreenManager::ShowError(message); };
    engine::Task<void> fetch =
        engine::DropResult(APIManager::GetLeaderboard(page, pageSize, std::move(next), onSuccess, onError));
    co_await fetch.BoundTo(Lifetime());
    co_return *fetched;
}

// Returns null when the storage or its game data does not exist yet; the base checks for that
// before laying out rows.
std::shared_ptr<LeaderboardData> LeaderboardScreen::GetLeaderboardData() const {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    return storage && storage->GameData ? storage->GameData->GetLeaderboardData() : nullptr;
}

engine::Task<void> LeaderboardScreen::Init() {
    engine::Task<void> load = LeaderboardScreenBase::Init();
    TimerManager* timers = TimerManager::Exist() ? TimerManager::Instance() : nullptr;
    // Either timer is enough: the start timer stands for a scheduled season, the end timer for a
    // running one.
    bool season =
        timers &&
        (timers->GetTimerById(TimerType::BattleArena, BattleArenaLeaderboardScreen::SEASON_START_TIMER) ||
         timers->GetTimerById(TimerType::BattleArena, BattleArenaLeaderboardScreen::SEASON_END_TIMER));
    if (_battleArenaLeaderboardToggle) _battleArenaLeaderboardToggle->SetActive(season);
    if (_pageIndexObject) _pageIndexObject->SetActive(season);
    // Awaited last, so the arena toggle and page index are set without waiting for the first page
    // to arrive.
    co_await load.BoundTo(Lifetime());
}

void LeaderboardScreen::ToggleArenaPage() {
    // The page's own active flag is the only state, so nothing else has to be kept in step with
    // it.
    if (_arenaPage) _arenaPage->SetActive(!_arenaPage->activeSelf());
}

void LeaderboardScreen::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& screen = root.AddComponent<LeaderboardScreen>();
        screen.GameScreenType = vxc::GameScreenType::Leaderboard;
        // The row template chosen here gives the rows their " PTS" suffix, which GetPointsSuffix
        // repeats for the player's own line.
        screen.BuildBase(root, LeaderboardPosition::TEMPLATE_NAME);
        engine::Ref<LeaderboardScreen> target(screen);
        screen._battleArenaLeaderboardToggle =
            &ScreenTemplates::AddButton(root, "BattleArenaLeaderboardToggle", "BATTLE ARENA", [target] {
                 if (target) target->ToggleArenaPage();
             }).gameObject();
        screen._pageIndexObject = &ScreenTemplates::AddText(root, "PageIndex", "1/2").gameObject();
        auto& arenaPage = engine::GameObject::Create("ArenaPage", &root, true);
        BattleArenaLeaderboardScreen::Build(
            engine::GameObject::Create(BattleArenaLeaderboardScreen::TEMPLATE_NAME, &arenaPage, true));
        // Hidden once built, so the screen opens on the global list.
        arenaPage.SetActive(false);
        screen._arenaPage = &arenaPage;
        ScreenTemplates::AddButton(root, "BackButton", "BACK", [target] {
            if (target) target->CloseScreen();
        });
        return root;
    });
}

}  // namespace vxc
