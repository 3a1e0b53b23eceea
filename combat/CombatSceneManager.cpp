/*
 * Starts a combat scene as one asynchronous sequence: it gets a match record, built for the
 * tutorial or taken from local storage for a live match, asks whether a surrender already decided
 * it, and otherwise hands that same record to the visuals and then the engine. The scene can die
 * during a co_await, so a Ref to this component is tested after each one before members are used.
 * The surrender check answers through _success, which OnSuccess and OnError also write.
 */
#include "combat/CombatSceneManager.h"

#include <exception>
#include <utility>

#include "combat/CombatSceneExit.h"
#include "combat/MatchResultFetch.h"
#include "combat/TutorialManager.h"
#include "core/state/LocalDataStorage.h"
#include "engine/Log.h"

namespace vxc {
namespace {

LocalDataStorage* Storage() { return LocalDataStorage::Instance(); }

}  // namespace

void CombatSceneManager::Start() { (void)StartUp(); }

engine::Task<void> CombatSceneManager::StartUp() {
    _combatVisualsController = GetComponent<CombatVisualsController>();
    _combatEngine = GetComponent<CombatEngine>();
    engine::Ref<CombatSceneManager> self(this);
    const bool tutorial = _tutorialScene;

    std::shared_ptr<MatchData> match;
    if (tutorial) {
        std::string failure;
        try {
            auto build = TutorialManager::Instance()->CreateTutorialMatchData();
            match = co_await build;
        } catch (const std::exception& error) {
            // Keeps just the text here; the reaction waits for the self test below, since OnError
            // needs a living component.
            failure = error.what();
        }
        if (!self) co_return;
        if (!match) {
            // No record to play: say so and leave instead of leaving the scene still.
            engine::Debug::LogWarning("[CombatSceneManager] the tutorial match cannot start: " + failure);
            // Also reached when the build gives null without throwing; the logged cause is then
            // empty.
            _startedUp = true;
            OnError(TUTORIAL_UNAVAILABLE);
            co_return;
        }
    } else {
        const LocalDataStorage* storage = Storage();
        match = storage && storage->FirestoreData ? storage->FirestoreData->GetMatchData() : nullptr;
        // An empty record stands in when nothing is stored, because match is dereferenced further
        // down.
        if (!match) match = std::make_shared<MatchData>();
    }

    auto surrendered = PlayerSurrendered(match);
    const bool over = co_await surrendered;
    if (!self) co_return;
    _startedUp = true;
    if (over) co_return;

    TutorialManager* tutorials = TutorialManager::Instance();
    const bool hasPlayedCombatTutorial = tutorials && tutorials->HasTutorialBeenPlayed(TutorialID::Combat);
    if (CombatVisualsController* visuals = _combatVisualsController.Get()) {
        (void)visuals->Init(match, tutorial, hasPlayedCombatTutorial);
    }
    if (CombatEngine* combat = _combatEngine.Get()) {
        combat->StartCombat(match->IsPlayerOne(), match, tutorial, hasPlayedCombatTutorial);
    }
}

engine::Task<bool> CombatSceneManager::PlayerSurrendered(std::shared_ptr<MatchData> matchData) {
    const LocalDataStorage* storage = Storage();
    const auto stored = storage && storage->PlayerData ? storage->PlayerData->GetMatchResultData() : nullptr;
    engine::Ref<CombatSceneManager> self(this);
    // Read once: the listener may change the live record while the fetch runs.
    if (matchData && matchData->HasEnemySurrendered()) {
        auto fetch = MatchResultFetch::On(*this).Fetch();
        const std::shared_ptr<MatchResultData> result = co_await fetch;
        if (!self) co_return false;
        MatchResultFetch& fetched = MatchResultFetch::On(*this);
        if (result) {
            OnSuccess();
        } else if (fetched.ClaimErrorReport()) {
            OnError(fetched.ErrorMessage());
        } else {
            // The error report was not claimable here, so this class opens no popup. The answer is
            // still false, and StartUp goes on to the visuals and the engine.
            _success = false;
        }
        co_return _success;
    }
    // Only this match's surrender: a result left from an earlier match shows nothing here.
    if (stored && matchData && storage->PlayerData->HasSurrenderResultOf(MatchId(*matchData))) {
        if (CombatVisualsController* visuals = _combatVisualsController.Get()) {
            visuals->OnMatchResultDataChanged(stored);
        }
        _success = true;
    }
    co_return _success;
}

std::string CombatSceneManager::MatchId(const MatchData& matchData) const {
    // The tutorial record has no id, so no stored result is ever its own.
    if (_tutorialScene) return matchData.GetUid();
    const LocalDataStorage* storage = Storage();
    // A non-empty cached id wins; the record's own uid is the fallback.
    if (storage && storage->CachedAPIData && !storage->CachedAPIData->MatchUid.empty()) {
        return storage->CachedAPIData->MatchUid;
    }
    return matchData.GetUid();
}

void CombatSceneManager::OnError(const std::string& errorMessage) {
    _success = false;
    // Runs as a coroutine on this component, so OnError returns at once while the popup shows. The
    // flag passed on matters when the object has no CombatSceneExit to ask.
    StartCoroutine(CombatSceneExit::LeaveWithError(*this, _tutorialScene, errorMessage));
}

}  // namespace vxc
