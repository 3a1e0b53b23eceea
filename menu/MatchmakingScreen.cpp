/*
 * Runs the search for a match from the moment the screen starts until a match is routed or the
 * player cancels. Start launches the Search routine, which first tries to rejoin an ongoing match,
 * then settles the mode and repeats search requests, giving each match found to MatchFoundHandling
 * with this screen as the host. Route sets _foundMatch, the flag that ends the loop. Close and the
 * too-long-in-queue path stop the routines before they ask the server to stop, so no new request
 * can follow the stop. Server callbacks hold an engine::Ref to the screen, because an answer may
 * arrive after it is gone.
 */
#include "menu/MatchmakingScreen.h"

#include <random>

#include "client/api/APIManager.h"
#include "core/audio/AudioManager.h"
#include "core/flow/LoadSceneManager.h"
#include "core/match/FirestoreManager.h"
#include "core/screens/ScreenManager.h"
#include "core/screens/ScreenTemplates.h"
#include "core/state/LocalDataStorage.h"
#include "core/state/ScreenEvents.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "menu/MainMenuAudioHandler.h"
#include "menu/TooLongInQueuePopup.h"

namespace vxc {
namespace {

int DefaultRandomBit() {
    // The generator is seeded once, on the first call, and both bounds of the distribution are
    // included, so the result is 0 or 1.
    static std::mt19937 generator{std::random_device{}()};
    return std::uniform_int_distribution<int>(0, 1)(generator);
}

std::shared_ptr<BattleArenaModeData> LiveMode() {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    if (storage == nullptr || !storage->FirestoreData) return nullptr;
    return storage->FirestoreData->GetBattleArenaModeData();
}

}  // namespace

// The order of the tests is the rule. With eligible aliens an odd arena count wins at once, even
// if the open count is odd too: 3 and 5 give the arena. Next an odd open count gives open
// universe: 4 and 7. Two even counts go to the smaller one, so 4 and 6 give the arena and 6 and 4
// do not; equal counts, including 0 and 0, are drawn by the random bit. Without eligible aliens
// the result is false on every path.
bool MatchmakingScreen::DecideBattleArenaMode(int playersBattleArena, int playersOpenUniverse,
                                              int eligibleAliens, const std::function<int()>& randomBit) {
    if (eligibleAliens > 0 && (playersBattleArena & 1) != 0) return true;
    if ((playersOpenUniverse & 1) != 0) return false;
    if (eligibleAliens == 0) return false;
    if (playersBattleArena == playersOpenUniverse) return (randomBit ? randomBit() : DefaultRandomBit()) == 1;
    return playersBattleArena < playersOpenUniverse;
}

void MatchmakingScreen::SetWidgets(engine::Image* background, engine::Button* closeButton) {
    _background = background;
    _closeButton = closeButton;
}

void MatchmakingScreen::OnEnable() {
    if (FirebaseSolution* cloud = FirestoreManager::Instance()) {
        engine::Ref<MatchmakingScreen> self(*this);
        // The handler only raises a flag; Close reads it to decide whether the cancel went
        // through.
        _waitlistErrorSubscription = cloud->OnWaitlistError.Subscribe([self] {
            if (MatchmakingScreen* screen = self.Get()) screen->_waitlistError = true;
        });
    }
    // A sign-out ends the search of the previous account.
    _signOut = engine::Subscription(LocalDataStorage::OnSignOut, [this] { StopAllCoroutines(); });
}

// Undoes what OnEnable set up, so a disabled screen reacts neither to waiting list errors nor to a
// sign-out.
void MatchmakingScreen::OnDisable() {
    if (FirebaseSolution* cloud = FirestoreManager::Instance())
        cloud->OnWaitlistError.Unsubscribe(_waitlistErrorSubscription);
    _waitlistErrorSubscription = 0;
    _signOut.Reset();
}

void MatchmakingScreen::Start() {
    MainMenuAudioHandler::PlaySound(SoundType::MusicLobby);
    LocalDataStorage* storage = LocalDataStorage::Instance();
    if (FirebaseSolution* cloud = FirestoreManager::Instance();
        cloud && storage && storage->PlayerData && storage->PlayerData->GetPlayerOnboardData()) {
        cloud->UnsubscribeWaitlist(storage->PlayerData->GetPlayerOnboardData()->UID().value_or(""));
    }
    StartCoroutine(Search());
    // In random mode the background is left alone here, because DecideMode settles the mode later,
    // within the search.
    if (!SearchingRandomMode) {
        if (engine::Image* background = _background.Get()) {
            const auto mode = LiveMode();
            background->SetColor(engine::Color{0.5f, 0.5f, 0.5f, 1.0f});
            background->SetSprite(mode && mode->BattleArenaMode ? _battleArena : _openUniverse);
        }
    }
}

engine::Routine MatchmakingScreen::Search() {
    _foundMatch = false;
    const auto live = LiveMode();
    // The mode is copied before the first request, so the player's choice can be put back below
    // whatever happens to the live record in between.
    const BattleArenaModeData kept = live ? live->Copy() : BattleArenaModeData{};

    APIManager::OnResult<WaitlistData> ignore = [](const std::shared_ptr<WaitlistData>&) {};
    APIManager::OnError ignoreError = [](const std::string&) {};
    engine::Task<bool> ongoing = APIManager::GetOngoingMatch(ignore, ignoreError);
    // An ongoing match is handled by Reconnect alone; the mode decision and the search loop run
    // only when there is none.
    if (co_await ongoing) {
        co_await Reconnect();
        co_return;
    }

    LocalDataStorage* storage = LocalDataStorage::Instance();
    if (storage && storage->FirestoreData) {
        auto mode = std::make_shared<BattleArenaModeData>(kept);
        // The restored mode is saved before DecideMode runs, so a mode drawn there changes the
        // live record but not the saved one.
        storage->FirestoreData->SetBattleArenaModeData(mode);
        mode->SaveBattleArenaModeData();
    }
    co_await DecideMode();

    engine::Ref<MatchmakingScreen> self(*this);
    while (!_foundMatch) {
        // The mode is read again in each round, so a request follows the live record; a missing
        // record searches open universe.
        const auto mode = LiveMode();
        std::function<void()> onSuccess = [self] {
            if (MatchmakingScreen* screen = self.Get()) screen->OnSuccess();
        };
        APIManager::OnError onError = [self](const std::string& error) {
            if (MatchmakingScreen* screen = self.Get()) screen->OnError(error);
        };
        engine::Task<bool> search =
            APIManager::StartLookingForMatch(mode && mode->BattleArenaMode, onSuccess, onError);
        if (co_await search) {
            co_await MatchFoundHandling::HandleMatchFound(*this);
            // Route may have set the flag during the handling; leaving here skips the pause.
            if (_foundMatch) break;
        }
        // Also after a match that was not routed (over, or its document did not come): the server
        // may name it again, and every search starts its listener anew.
        co_await engine::WaitForSeconds(_timeBetweenCalls);
    }
}

// The server is asked for an arena match first and for an open universe one only if that finds
// nothing. The result comes back through a shared bool, which LookForActiveMatch sets before it
// ends.
engine::Routine MatchmakingScreen::Reconnect() {
    auto found = std::make_shared<bool>(false);
    if (_foundMatch) co_return;
    co_await MatchFoundHandling::LookForActiveMatch(*this, true, found);
    if (*found || _foundMatch) co_return;
    co_await MatchFoundHandling::LookForActiveMatch(*this, false, found);
}

engine::Routine MatchmakingScreen::DecideMode() {
    if (!SearchingRandomMode) co_return;
    engine::Ref<MatchmakingScreen> self(*this);
    std::function<void()> onSuccess = [self] {
        if (MatchmakingScreen* screen = self.Get()) screen->OnSuccess();
    };
    APIManager::OnError ignoreError = [](const std::string&) {};
    engine::Task<bool> stop = APIManager::StopLookingForMatch(onSuccess, ignoreError);
    // The stop is awaited before the player counts are requested, so the two requests do not
    // overlap.
    co_await stop;
    APIManager::OnResult<GameStatusData> ignore = [](const std::shared_ptr<GameStatusData>&) {};
    APIManager::OnError onError = [self](const std::string& error) {
        if (MatchmakingScreen* screen = self.Get()) screen->OnError(error);
    };
    engine::Task<void> status = APIManager::GetMatchStatus(ignore, onError);
    co_await status;

    LocalDataStorage* storage = LocalDataStorage::Instance();
    if (!storage || !storage->GameData) co_return;
    const auto& game = *storage->GameData;
    // Missing status or arena data counts as 0. With no available aliens the decision can only be
    // open universe.
    const int arena = game.GetGameStatusData() ? game.GetGameStatusData()->PlayersBattleArena : 0;
    const int open = game.GetGameStatusData() ? game.GetGameStatusData()->PlayersOpenUniverse : 0;
    const int eligible = game.GetBattleArenasData()
                             ? static_cast<int>(game.GetBattleArenasData()->GetAvailableAliens().size())
                             : 0;
    // Held in memory only: the stored key keeps the mode the opener chose.
    if (const auto mode = LiveMode())
        mode->BattleArenaMode = DecideBattleArenaMode(arena, open, eligible, RandomBit);
}

// Cancels the search and closes the screen only once the server has accepted the stop. The button
// is disabled during the request, so a second press cannot start another one, and is enabled again
// on failure so the player can retry.
engine::Task<void> MatchmakingScreen::Close() {
    const engine::LifetimeToken lifetime = Lifetime();
    if (engine::Button* button = _closeButton.Get()) button->SetInteractable(false);
    // The player cancelled: nothing found from now on is routed, and no search is posted again.
    StopAllCoroutines();
    engine::Ref<MatchmakingScreen> self(*this);
    std::function<void()> onSuccess = [self] {
        if (MatchmakingScreen* screen = self.Get()) screen->StopAllCoroutines();
    };
    // A refused stop is a failure too: the server may still be searching for the player.
    auto refused = std::make_shared<bool>(false);
    // The flag is shared because the callback may outlive this coroutine, and it is set before the
    // screen is tested, so a refusal is recorded either way.
    APIManager::OnError onError = [self, refused](const std::string&) {
        *refused = true;
        if (MatchmakingScreen* screen = self.Get()) screen->StopAllCoroutines();
    };
    engine::Task<bool> stop = APIManager::StopLookingForMatch(onSuccess, onError);
    const bool failed = co_await stop.BoundTo(lifetime);
    // A true result counts as failure here, as does a call of onError or a waiting list error. The
    // last may have been raised before the button was pressed; clearing it lets the next attempt
    // be judged afresh.
    if (failed || *refused || _waitlistError) {
        _waitlistError = false;
        if (engine::Button* button = _closeButton.Get()) button->SetInteractable(true);
        co_return;
    }
    CloseScreen();
    MainMenuAudioHandler::StopSound(SoundType::MusicLobby);
}

void MatchmakingScreen::OnError(const std::string& errorMessage) {
    // The marker is searched for within the message, so text around it does not matter. This case
    // gets its own popup in place of the general error.
    if (errorMessage.find(TOO_LONG_IN_QUEUE) != std::string::npos) {
        // OnError is no coroutine and cannot await, so the task is started and its result dropped.
        engine::DropResult(StopAfterTooLongInQueue());
        return;
    }
    ScreenManager::ShowError(errorMessage);
}

engine::Task<void> MatchmakingScreen::StopAfterTooLongInQueue() {
    const engine::LifetimeToken lifetime = Lifetime();
    StopAllCoroutines();  // no further search request while the stop runs
    engine::Ref<MatchmakingScreen> self(*this);
    std::function<void()> onSuccess = [self] {
        if (MatchmakingScreen* screen = self.Get()) screen->StopAllCoroutines();
    };
    APIManager::OnError onError = [self](const std::string&) {
        if (MatchmakingScreen* screen = self.Get()) screen->StopAllCoroutines();
    };
    engine::Task<bool> stop = APIManager::StopLookingForMatch(onSuccess, onError);
    // Unlike in Close, the outcome is not examined: the popup appears whether the stop was
    // accepted or refused.
    co_await stop.BoundTo(lifetime);
    engine::GameObject* object = engine::Templates::Instantiate(_tooLongInQueuePopup, &gameObject());
    if (auto* popup = object ? object->GetComponent<TooLongInQueuePopup>() : nullptr) popup->Init(this);
}

void MatchmakingScreen::OnMatchUnreadable() {
    // The search loop can meet the same unreadable match in every round, so the error is shown
    // once for each screen object.
    if (_unreadableShown) return;
    _unreadableShown = true;
    ScreenManager::ShowError(MatchFoundHandling::MATCH_UNREADABLE);
}

void MatchmakingScreen::Route(RouteKind kind, vxc::GameScreenType screen) {
    // Routed: no further search request.
    _foundMatch = true;
    switch (kind) {
        case RouteKind::Accept:
        case RouteKind::Pick:
        case RouteKind::Waiting:
            // Waiting too: a screen left behind would be reused by the next Play, with its search over.
            ScreenEvents::OnGameScreenOpenedInvoke(screen);
            engine::Object::Destroy(&gameObject());
            break;
        case RouteKind::Combat:
            // The screen argument is None for combat and is not used; the scene change takes the
            // place of opening a screen.
            if (LoadSceneManager* scenes = LoadSceneManager::Instance()) scenes->GoMenuToCombat();
            break;
    }
}

void MatchmakingScreen::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& screen = root.AddComponent<MatchmakingScreen>();
        // The enum needs its namespace here because the screen has a member of the same name,
        // which hides it inside the class.
        screen.GameScreenType = vxc::GameScreenType::Matchmaking;
        auto& background = ScreenTemplates::AddImage(root, "Background");
        // The button keeps a reference that can be tested, so a press after the screen is gone
        // does nothing.
        engine::Ref<MatchmakingScreen> target(screen);
        auto& close = ScreenTemplates::AddButton(root, "CloseButton", "CANCEL", [target] {
            if (MatchmakingScreen* self = target.Get()) engine::DropResult(self->Close());
        });
        screen.SetWidgets(&background, &close);
        return root;
    });
}

}  // namespace vxc
