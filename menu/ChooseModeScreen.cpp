/*
 * Runs the screen on which the player picks a game mode: it starts the menu music, prepares the
 * two mode cards and keeps their player counts fresh by polling the server. Start leads to Init,
 * which schedules a repeating call under a name that Awake has bound; each call sends one request,
 * and its callbacks end in OnSuccess or OnError. The counts are then read from LocalDataStorage,
 * not from the reply passed to the callback. Leaving through a card or the random play destroys
 * the screen's object, so callbacks that may come later hold a Ref and check it.
 */
#include "menu/ChooseModeScreen.h"

#include "client/api/APIManager.h"
#include "core/screens/ScreenManager.h"
#include "core/screens/ScreenTemplates.h"
#include "core/state/LocalDataStorage.h"
#include "core/state/ScreenEvents.h"
#include "core/state/TimerEvents.h"
#include "core/timers/TimerManager.h"
#include "engine/Templates.h"
#include "engine/ui/UI.h"
#include "menu/MainMenuAudioHandler.h"
#include "menu/MatchFlow.h"
#include "menu/MatchmakingScreen.h"
#include "menu/PlayButton.h"

namespace vxc {

// Must run before OnEnable, which subscribes to a card's events only if the card is already set
// here.
void ChooseModeScreen::SetModes(Mode* openUniverseMode, BattleArenaMode* battleArenasMode) {
    _openUniverseMode = openUniverseMode;
    _battleArenasMode = battleArenasMode;
}

void ChooseModeScreen::Awake() {
    // Init schedules the poll by this name, so the name has to be bound before Start runs.
    RegisterInvocable(POLL_INVOCABLE, [this] { GetActivePlayers(); });
}

void ChooseModeScreen::Start() {
    MainMenuAudioHandler().PlayMenuMusic();
    Init();
}

void ChooseModeScreen::Init() {
    if (Mode* open = _openUniverseMode.Get()) open->Init();
    // Without a TimerManager no arena timer counts as running, which hides the arena card just as
    // an empty timer list does.
    TimerManager* timers = TimerManager::Exist() ? TimerManager::Instance() : nullptr;
    const bool arenaTimer = timers && !timers->BattleArenaTimers.empty();
    if (BattleArenaMode* arena = _battleArenasMode.Get()) {
        // Nothing sets this flag back to false, so a timer found by a later Init does not bring
        // the card back.
        if (!arenaTimer) _arenaHidden = true;
        if (_arenaHidden) {
            arena->gameObject().SetActive(false);
        } else {
            arena->Init();
        }
    }
    // The old repeat is cancelled first so that repeats do not add up. InvokeRepeating waits one
    // period before its first call, hence the direct call in between: requests go out at 0, 5, 10
    // seconds and so on.
    CancelInvoke(POLL_INVOCABLE);
    GetActivePlayers();
    InvokeRepeating(POLL_INVOCABLE, POLL_PERIOD_SECONDS, POLL_PERIOD_SECONDS);
}

void ChooseModeScreen::GetActivePlayers() {
    // The reply may arrive after a card or PlayRandom has destroyed the screen, so the callbacks
    // hold a Ref instead of a plain this and do nothing once it is empty.
    engine::Ref<ChooseModeScreen> self(*this);
    APIManager::OnResult<GameStatusData> onSuccess = [self](const std::shared_ptr<GameStatusData>&) {
        if (ChooseModeScreen* screen = self.Get()) screen->OnSuccess();
    };
    APIManager::OnError onError = [self](const std::string& error) {
        if (ChooseModeScreen* screen = self.Get()) screen->OnError(error);
    };
    engine::DropResult(APIManager::GetMatchStatus(onSuccess, onError));
}

void ChooseModeScreen::OnSuccess() {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    // If the storage, its game data or the status is absent, the cards keep the texts they already
    // show until the next poll.
    const auto status = storage && storage->GameData ? storage->GameData->GetGameStatusData() : nullptr;
    if (!status) return;
    if (BattleArenaMode* arena = _battleArenasMode.Get())
        arena->UpdateActivePlayers(MatchFlow::GroupedCount(status->PlayersBattleArena));
    if (Mode* open = _openUniverseMode.Get())
        open->UpdateActivePlayers(MatchFlow::GroupedCount(status->PlayersOpenUniverse));
}

void ChooseModeScreen::OnError(const std::string&) {
    // One request serves both modes, so its failure makes both counts unknown.
    if (BattleArenaMode* arena = _battleArenasMode.Get()) arena->UpdateActivePlayers(NOT_AVAILABLE);
    if (Mode* open = _openUniverseMode.Get()) open->UpdateActivePlayers(NOT_AVAILABLE);
}

void ChooseModeScreen::PlayRandom() {
    // The event comes first because the flag below is set on whatever screen is active after it.
    // If that is not a MatchmakingScreen, the cast gives null and the flag is skipped, but this
    // screen still closes.
    ScreenEvents::OnGameScreenOpenedInvoke(GameScreenType::Matchmaking);
    ScreenManager* screens = ScreenManager::Instance();
    if (auto* matchmaking = screens ? dynamic_cast<MatchmakingScreen*>(screens->ActiveGameScreen()) : nullptr)
        matchmaking->SearchingRandomMode = true;
    engine::Object::Destroy(&gameObject());
    MainMenuAudioHandler::StopSound(SoundType::MusicMenu);
}

void ChooseModeScreen::OnEnable() {
    // The handler captures a plain this, so the subscription must not outlive the enabled state;
    // OnDisable resets it.
    _arenaTimerEnded =
        engine::Subscription(TimerEvents::OnBattleArenaTimerEnded, [this](const std::string&) { Init(); });
    // The screen a card opened stays alone.
    auto leave = [this] { engine::Object::Destroy(&gameObject()); };
    if (Mode* open = _openUniverseMode.Get())
        _openUniversePlay = engine::Subscription(open->OnPlayPressed, leave);
    // The arena card has two ways out, play and the aliens list, and both share the handler that
    // destroys this screen.
    if (BattleArenaMode* arena = _battleArenasMode.Get()) {
        _arenaPlay = engine::Subscription(arena->OnPlayPressed, leave);
        _checkAliens = engine::Subscription(arena->OnCheckAliensPressed, leave);
    }
}

void ChooseModeScreen::OnDisable() {
    _arenaTimerEnded.Reset();
    _openUniversePlay.Reset();
    _arenaPlay.Reset();
    _checkAliens.Reset();
}

namespace {

// ButtonKind is the component that receives the two status texts and the button, so both cards
// share this layout and differ only in that type. The texts are children of the button.
template <class ButtonKind>
void AddPlayButton(engine::GameObject& card, Mode& mode) {
    engine::Ref<Mode> target(mode);
    auto& button = ScreenTemplates::AddButton(card, "PlayButton", "PLAY", [target] {
        if (Mode* self = target.Get()) self->Play();
    });
    auto& ready = ScreenTemplates::AddText(button.gameObject(), "AliensReadyText", "READY TO FIGHT");
    auto& notReady =
        ScreenTemplates::AddText(button.gameObject(), "AliensNotReadyText", "NO ALIEN CAN FIGHT");
    // The button's type depends on ButtonKind's template context, so the template keyword is
    // needed for the compiler to read AddComponent's angle brackets as template arguments.
    button.gameObject().template AddComponent<ButtonKind>().SetWidgets(&ready.gameObject(),
                                                                       &notReady.gameObject(), &button);
}

}  // namespace

void ChooseModeScreen::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& screen = root.AddComponent<ChooseModeScreen>();
        screen.GameScreenType = vxc::GameScreenType::ChooseMode;

        auto& openCard = engine::GameObject::Create("OpenUniverse", &root, true);
        auto& open = openCard.AddComponent<Mode>();
        open.SetActivePlayers(&ScreenTemplates::AddText(openCard, "ActivePlayers"));
        AddPlayButton<PlayButton>(openCard, open);

        auto& arenaCard = engine::GameObject::Create("BattleArena", &root, true);
        auto& arena = arenaCard.AddComponent<BattleArenaMode>();
        arena.SetBattleArenas(true);
        arena.SetActivePlayers(&ScreenTemplates::AddText(arenaCard, "ActivePlayers"));
        auto& league = ScreenTemplates::AddText(arenaCard, "League", "BATTLE ARENA");
        auto& conditions = ScreenTemplates::AddText(arenaCard, "ArenaConditions");
        AddPlayButton<BattleArenaPlayButton>(arenaCard, arena);
        auto& startsIn = ScreenTemplates::AddText(arenaCard, "StartsIn");
        startsIn.gameObject().SetActive(false);
        // FindObject looks for the "PlayButton" that AddPlayButton created on this card, so this
        // call has to stay after it.
        arena.SetWidgets(&league, &conditions, &engine::UI::FindObject(arenaCard, "PlayButton"), &startsIn);
        engine::Ref<BattleArenaMode> arenaTarget(arena);
        ScreenTemplates::AddButton(arenaCard, "CheckAliensButton", "ALIENS", [arenaTarget] {
            if (BattleArenaMode* self = arenaTarget.Get()) self->CheckAvailableAliens();
        });
        screen.SetModes(&open, &arena);

        engine::Ref<ChooseModeScreen> target(screen);
        ScreenTemplates::AddButton(root, "PlayRandomButton", "RANDOM", [target] {
            if (ChooseModeScreen* self = target.Get()) self->PlayRandom();
        });
        ScreenTemplates::AddButton(root, "BackButton", "BACK", [target] {
            if (ChooseModeScreen* self = target.Get()) self->CloseScreen();
        });
        return root;
    });
}

}  // namespace vxc
