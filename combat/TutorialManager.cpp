/*
 * Spawns tutorial overlays by ID, follows the one spawned last through a single subscription to
 * its end event, and prepares the record the tutorial match runs on. InstantiateTutorial picks the
 * template and SpawnTutorial makes its overlay current; when that overlay ends,
 * OnCurrentTutorialEnd drops the subscription and raises this manager's own OnTutorialEnd.
 * CreateTutorialMatchData writes the bot's values first, then waits for the challenger's side,
 * which may need a fetch.
 */
#include "combat/TutorialManager.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "client/api/APIManager.h"
#include "core/assets/TutorialMatchDataStorage.h"
#include "core/screens/BaseCanvasController.h"
#include "core/state/LocalDataStorage.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Templates.h"

namespace vxc {

void TutorialManager::InstantiateTutorial(TutorialID tutorialID, bool allowMultipleTutorialsAtOnce) {
    // An overlay that finished without being destroyed still counts as current, so it blocks the
    // next one here until its object is gone.
    if (!allowMultipleTutorialsAtOnce && CurrentTutorial()) return;
    // Loaded on first use and then kept. Passing an empty list to SetTutorialList therefore brings
    // the shipped overlays back.
    if (_tutorialList.empty()) _tutorialList = TutorialTemplates::Overlays();
    for (const auto& tutorial : _tutorialList) {
        if (tutorial.TutorialID == tutorialID) {
            SpawnTutorial(tutorial);
            return;
        }
    }
}

void TutorialManager::SpawnTutorial(const TutorialTemplates::Overlay& tutorial) {
    auto* canvas = engine::GameObject::FindFirstObjectByType<BaseCanvasController>();
    engine::GameObject* object =
        engine::Templates::Instantiate(tutorial.Template, canvas ? &canvas->SpawnTransform() : nullptr);
    auto* player = object ? object->GetComponent<TutorialPlayer>() : nullptr;
    if (!player) {
        // Without a TutorialPlayer on its root the instance could not report its end, so it is
        // removed and the previous overlay stays current.
        if (object) engine::Object::Destroy(object);
        return;
    }
    // Has to come before _currentTutorial changes, because Unbind reaches the event through the
    // current overlay. When several overlays are allowed, the older one stays on screen but its
    // end is no longer relayed.
    Unbind();
    _currentTutorial = player;
    _currentSubscription =
        player->OnTutorialEnd.Subscribe([this](TutorialID id) { OnCurrentTutorialEnd(id); });
}

bool TutorialManager::HasTutorialBeenPlayed(TutorialID tutorialID) const {
    const LocalDataStorage* storage = LocalDataStorage::Instance();
    if (!storage || !storage->TutorialsCompleted) return false;
    const auto& completed = storage->TutorialsCompleted->CompletedTutorials;
    return std::find(completed.begin(), completed.end(), tutorialID) != completed.end();
}

bool TutorialManager::IsTutorialPlaying(TutorialID tutorialID) const {
    return CurrentTutorial() && CurrentTutorial()->TutorialID == tutorialID;
}

void TutorialManager::OnCurrentTutorialEnd(TutorialID tutorialID) {
    // Unbinding comes before the event because a handler may spawn another overlay; doing it
    // afterwards would remove the subscription just made for that one.
    Unbind();
    OnTutorialEnd.Invoke(tutorialID);
}

void TutorialManager::Unbind() {
    if (TutorialPlayer* current = CurrentTutorial()) current->OnTutorialEnd.Unsubscribe(_currentSubscription);
    _currentSubscription = 0;
}

void TutorialManager::DestroyCurrentTutorial() {
    TutorialPlayer* current = CurrentTutorial();
    if (!current) return;
    // Unlike a skip, this route neither records the tutorial as completed nor raises
    // OnTutorialEnd.
    Unbind();
    engine::Object::Destroy(&current->gameObject());
}

void TutorialManager::SkipCurrentTutorial() {
    // Takes the overlay's normal finishing path, so the tutorial is recorded as completed and its
    // end is relayed. An overlay that has already finished ignores it.
    if (TutorialPlayer* current = CurrentTutorial()) current->SkipTutorial();
}

void TutorialManager::ResetTutorial() {
    engine::Debug::Log(LOG_RESETTING);
    if (LocalDataStorage* storage = LocalDataStorage::Instance()) {
        storage->TutorialsCompleted = std::make_shared<TutorialsCompleted>();
    }
}

engine::Task<std::shared_ptr<MatchData>> TutorialManager::CreateTutorialMatchData() {
    const auto storage = TutorialMatchDataStorage::Load();
    auto templateMatch = storage.GetMatchData();
    TutorialMatchData = std::make_shared<MatchData>(templateMatch.get());
    // The designer's match has no id; a copy must not carry one either.
    auto match = TutorialMatchData;
    // match and TutorialMatchData point to one object, so the steps below also change the record
    // held by the manager.
    SetBotAlienData(*match);
    co_await SetPlayerSelectedAlienData(match).BoundTo(Lifetime());
    IsTutorialEnabled = true;
    co_return match;
}

void TutorialManager::SetBotAlienData(MatchData& matchData) {
    // Just the combat values are overwritten; an opponent alien that is already there keeps its
    // other fields, such as its name.
    if (!matchData.AlienOpponentData) matchData.AlienOpponentData = std::make_shared<OwnedAlien>();
    OwnedAlien& bot = *matchData.AlienOpponentData;
    bot.FirstAttackType = AttackType::Electric;
    bot.FirstAttackDamage = BOT_FIRST_ATTACK_DAMAGE;
    bot.SecondAttackType = AttackType::Fire;
    bot.SecondAttackDamage = BOT_SECOND_ATTACK_DAMAGE;
    bot.SpecialAttackType = AttackType::Physical;
    bot.SpecialAttackDamage = BOT_SPECIAL_ATTACK_DAMAGE;
    bot.DefenseDamageReduction = BOT_DEFENSE_DAMAGE_REDUCTION;
    bot.ResistancePhysical = BOT_RESISTANCE_PHYSICAL;
    bot.ResistanceElectric = BOT_RESISTANCE_ELECTRIC;
    bot.ResistancePoison = BOT_RESISTANCE_POISON;
    bot.ResistanceFire = BOT_RESISTANCE_FIRE;
    bot.Health = BOT_HEALTH;
}

engine::Task<void> TutorialManager::SetPlayerSelectedAlienData(std::shared_ptr<MatchData> matchData) {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    if (!storage) throw std::runtime_error(ERROR_NO_ALIEN);
    const auto& account = storage->PlayerData ? storage->PlayerData->GetPlayerOnboardData() : nullptr;
    // Without an account this stays empty and cannot equal the non-empty live name tested below,
    // so the player's first alien is used instead.
    const std::optional<std::string> playerName = account ? account->Name() : std::optional<std::string>();
    const auto& live = storage->FirestoreData ? storage->FirestoreData->GetMatchData() : nullptr;
    // The player is always the challenger of the tutorial: the live record's challenger side
    // serves only when that challenger is the player.
    if (live && live->NameChallenger && !live->NameChallenger->empty() &&
        live->NameChallenger == playerName) {
        matchData->NameChallenger = live->NameChallenger;
        matchData->MaxHealthChallenger = live->MaxHealthChallenger;
        matchData->AlienChallenger = live->AlienChallenger;
        matchData->HealthChallenger = live->HealthChallenger;
        // The alien is copied so that changes made to it during the tutorial do not reach the live
        // record.
        matchData->AlienChallengerData =
            live->AlienChallengerData ? std::make_shared<OwnedAlien>(*live->AlienChallengerData) : nullptr;
        co_return;
    }
    const auto& aliens = storage->PlayerData ? storage->PlayerData->GetAlienData() : nullptr;
    if (!aliens || aliens->Aliens.empty()) throw std::runtime_error(ERROR_NO_ALIEN);
    // Taken by value because its name is needed after the fetch, and the list may change while the
    // coroutine is suspended.
    const OwnedAlien first = aliens->Aliens.front();
    std::shared_ptr<OwnedAlien> fetched = co_await APIManager::GetAlienData(first.AlienUID);
    if (!fetched) throw std::runtime_error(ERROR_NO_ALIEN);
    matchData->NameChallenger = playerName;
    matchData->MaxHealthChallenger = fetched->Health;
    matchData->HealthChallenger = fetched->Health;
    std::string species = first.Name;
    // Puts the species name in lower case, so "Abc" becomes "abc". The cast to unsigned char is
    // needed because std::tolower is undefined for negative char values.
    std::transform(species.begin(), species.end(), species.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    matchData->AlienChallenger = species;
    matchData->AlienChallengerData = fetched;
}

}  // namespace vxc
