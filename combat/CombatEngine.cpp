/*
 * Drives one match as a chain of states, for the live game and the tutorial alike. StartCombat
 * picks the first state; from then on SetState stops the running routine and starts the next: a
 * turn, its animation, the damage, then the other side's turn or the round's end and perhaps a
 * boon round. The routines poll the match record, _matchData, and the turn clock. In a live match
 * clicks send requests and the record's change moves the chain; in the tutorial this class writes
 * the record itself. Answers that arrive late are matched to their turn by _turnNumber.
 */
#include "combat/CombatEngine.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "client/api/APIManager.h"
#include "combat/CombatEvents.h"
#include "combat/CombatSceneExit.h"
#include "combat/MatchResultFetch.h"
#include "combat/TutorialManager.h"
#include "core/match/FirestoreManager.h"
#include "core/match/FwdStateConverter.h"
#include "core/screens/ScreenManager.h"
#include "core/state/DataEvents.h"
#include "core/state/LocalDataStorage.h"
#include "core/timers/TimerManager.h"

namespace vxc {
namespace {

using engine::NextFrame;
using engine::WaitForSeconds;
using engine::WaitForSecondsRealtime;
using engine::WaitUntil;
using Action = GlobalConstants::CombatActionType;

enum ButtonIndex { ATTACK_ONE = 0, ATTACK_TWO = 1, ATTACK_SPECIAL = 2, DEFENSE = 3 };

const char* AttackName(Action action) {
    switch (action) {
        case Action::FIRST:
            return AnimationController::ATTACK_NAME_FIRST;
        case Action::SECOND:
            return AnimationController::ATTACK_NAME_SECOND;
        case Action::SPECIAL:
            return AnimationController::ATTACK_NAME_SPECIAL;
        case Action::DEFENSE:
            return AnimationController::ATTACK_NAME_DEFENSE;
    }
    return "";
}

LocalDataStorage* Storage() { return LocalDataStorage::Instance(); }

}  // namespace

// Set-up -------------------------------------------------------------------------------------

void CombatEngine::SetActionButtons(ActionButton attackOne, ActionButton attackTwo,
                                    ActionButton attackSpecial, ActionButton defense) {
    _buttons[ATTACK_ONE] = std::move(attackOne);
    _buttons[ATTACK_TWO] = std::move(attackTwo);
    _buttons[ATTACK_SPECIAL] = std::move(attackSpecial);
    _buttons[DEFENSE] = std::move(defense);
    // The buttons live in this engine's scene; a click after the engine is gone does nothing.
    engine::Ref<CombatEngine> self(this);
    // Binds one click handler through a member pointer; a slot without a button is skipped.
    // Subscriptions are only added here, so a second call with the same buttons would make one
    // click run its handler twice.
    auto bind = [&](int index, engine::Task<void> (CombatEngine::*click)()) {
        if (!_buttons[index].Button) return;
        _buttons[index].Button->onClick.Subscribe([self, click] {
            if (self) (self.Get()->*click)();
        });
    };
    bind(ATTACK_ONE, &CombatEngine::OnClick_ActionAttackOne);
    bind(ATTACK_TWO, &CombatEngine::OnClick_ActionAttackTwo);
    bind(ATTACK_SPECIAL, &CombatEngine::OnClick_ActionAttackSpecial);
    bind(DEFENSE, &CombatEngine::OnClick_ActionDefense);
}

void CombatEngine::OnEnable() {
    _boonConfirmedSubscription =
        engine::Subscription(CombatEvents::OnBoonSelectionConfirmed,
                             [this](int timeRemaining) { OnBoonSelectionConfirmed(timeRemaining); });
    _waitForTutorialCo = StartCoroutine(WaitForCombatTutorialRoutine());
}

void CombatEngine::OnDisable() {
    _boonConfirmedSubscription.Reset();
    _matchDataSubscription.Reset();
    // The tutorial routines stop with the engine's routines; the overlay's hook goes too.
    UnhookTutorial();
    // The routines stop with the engine; the shared turn timer must not outlive the turn.
    if (!_isTutorial && TimerManager::Exist()) {
        TimerManager::Instance()->RemoveTimerById(TimerType::Combat, TimerManager::COMBAT_TIMER_ID);
    }
}

// Turn cycle ---------------------------------------------------------------------------------

void CombatEngine::StartCombat(bool isPlayerOne, std::shared_ptr<MatchData> matchData, bool isTutorial,
                               bool hasPlayedCombatTutorial) {
    _matchData = matchData ? std::move(matchData) : std::make_shared<MatchData>();
    _isChallenger = isPlayerOne;
    _isTutorial = isTutorial;
    const auto& timeData = Storage() && Storage()->GameData ? Storage()->GameData->GetTimeData() : nullptr;
    if (timeData)
        _maxTurnTime = static_cast<float>(isTutorial ? timeData->TutorialTurnTimeout : timeData->TurnTimeout);
    CheckForCooldowns();

    // Only the two opponent attack states and Choose_Boon pick another start. Any other state,
    // Ready included, begins as the challenger's turn, whose routine waits until the record
    // reaches a challenger attack state or an ending.
    const MatchState state = _matchData->State;
    CombatState first = CombatState::ChallengerTurn;
    if (state == MatchState::Opponent_Choose_Attack || state == MatchState::Opponent_Attack) {
        first = CombatState::OpponentTurn;
    } else if (state == MatchState::Choose_Boon) {
        first = CombatState::BoonSelection;
    }
    SetState(first);

    _matchDataSubscription =
        engine::Subscription(DataEvents::OnMatchDataChanged,
                             [this](const std::shared_ptr<MatchData>& data) { OnMatchDataChanged(data); });

    if (!_isTutorial) {
        if (state == MatchState::Ready) {
            StartPostFwdRequestCo();
            return;
        }
        if (StateIs({MatchState::Challenger_Choose, MatchState::Challenger_Choose_Attack,
                     MatchState::Challenger_Attack, MatchState::Choose_Boon})) {
            _isChallengerTurn = true;
        } else if (StateIs({MatchState::Opponent_Choose, MatchState::Opponent_Choose_Attack,
                            MatchState::Opponent_Attack})) {
            _isChallengerTurn = false;
        }
        return;
    }
    // The challenger's turn routine is waiting for this state. When the combat overlay has not
    // been played yet, OnTutorialEnded writes it instead, once the overlay closes.
    if (hasPlayedCombatTutorial) _matchData->State = MatchState::Challenger_Choose_Attack;
}

// Every change of state goes through here: the old routine, turn and playback are stopped before
// the new state starts. Routines call it as their last step, since it stops the very routine that
// calls it. The two damage states have no routine; they run to the end at once and call SetState
// again. After the match is over nothing changes the state any more, so the first ending stands.
void CombatEngine::SetState(CombatState newState) {
    if (IsMatchOver()) return;
    StopStateRoutine();
    _currentState = newState;
    switch (newState) {
        case CombatState::ChallengerTurn:
            RunStateRoutine(ChallengerTurnRoutine());
            break;
        case CombatState::ActionAnimation:
            RunStateRoutine(ActionAnimationRoutine());
            break;
        case CombatState::OpponentTurn:
            RunStateRoutine(OpponentTurnRoutine());
            break;
        case CombatState::EndRound:
            CombatEvents::OnRoundEndInvoke();
            RunStateRoutine(EndRoundRoutine());
            break;
        case CombatState::ChallengerDamageReceived:
            ChallengerDamageReceived();
            break;
        case CombatState::OpponentDamageReceived:
            OpponentDamageReceived();
            break;
        case CombatState::BattleWon:
        case CombatState::BattleLost:
            _matchEnded = true;
            RunStateRoutine(EndOfMatchRoutine(newState == CombatState::BattleWon));
            break;
        case CombatState::BoonSelection:
            RunStateRoutine(BoonRoundRoutine());
            break;
    }
}

bool CombatEngine::StateIs(MatchStateSet states) const {
    if (!_matchData) return false;
    return std::find(states.begin(), states.end(), _matchData->State) != states.end();
}

// Three signs end a match: an ending state reached here, a surrender in the record, and a
// surrender result for this match among the player's data. The last two stop the chain without
// EndOfMatchRoutine being started here.
bool CombatEngine::IsMatchOver() const {
    if (_matchEnded) return true;
    if (StateIs({MatchState::Challenger_Surrender, MatchState::Opponent_Surrender})) return true;
    const LocalDataStorage* storage = Storage();
    return storage && storage->PlayerData && _matchData &&
           storage->PlayerData->HasSurrenderResultOf(_matchData->GetUid());
}

bool CombatEngine::IsServerEnding(MatchState state) {
    return state == MatchState::Opponent_Won || state == MatchState::Challenger_Won ||
           state == MatchState::Default_Loss;
}

bool CombatEngine::ServerEnded() const { return _matchData && IsServerEnding(_matchData->State); }

void CombatEngine::RunStateRoutine(engine::Routine routine) {
    // The routine may change the state before its first wait; the newest state keeps its own.
    const unsigned generation = ++_stateGeneration;
    engine::RoutineHandle handle = StartCoroutine(std::move(routine));
    // Example: this call holds generation 5 and the routine changes the state before its first
    // wait. Stopping makes it 6 and the nested start 7, so the handle of the older routine is not
    // stored over the newer one.
    if (generation == _stateGeneration) _stateCo = handle;
}

// Bumping the generation keeps a routine that is still starting from being stored afterwards.
// CloseTurn ties the clock and the buttons to the state, so no way out of a turn leaves them on.
// ActionAnimationRoutine clears _animationPlayback after a playback that ended, so only an
// interrupted one is stopped here.
void CombatEngine::StopStateRoutine() {
    ++_stateGeneration;
    if (_stateCo.IsRunning()) StopCoroutine(_stateCo);
    _stateCo = {};
    CloseTurn();
    if (_animationPlayback.IsRunning() && _animationController) _animationController->StopAnimations();
    _animationPlayback = {};
}

// First the record must reach the challenger's turn. Challenger_Attack counts too, so an attack
// that arrived before the turn opened is still shown: the turn opens, the second wait is met
// already and the animation follows. The turn then ends by time, by an attack, by the record
// moving on or by an ending.
engine::Routine CombatEngine::ChallengerTurnRoutine() {
    co_await WaitUntil([this] {
        return StateIs({MatchState::Challenger_Choose_Attack, MatchState::Challenger_Attack}) ||
               ServerEnded();
    });
    if (!ServerEnded()) {
        OpenTurn();
        CombatEvents::OnBeginChallengerTurnInvoke();
        co_await WaitUntil([this] {
            // OpenTurn has just set the time to its maximum, so a zero left over from the last
            // turn cannot end this one. Comparing with exact zero works because both clocks clamp
            // to 0.
            return _turnTimeLeft == 0 ||
                   StateIs({MatchState::Opponent_Choose_Attack, MatchState::Challenger_Attack,
                            MatchState::Challenger_Won, MatchState::Choose_Boon}) ||
                   ServerEnded();
        });
        if (_isTutorial) {
            TutorialCheckIfAFK();
            if (_matchEnded) co_return;
        }
        CloseTurn();
        // CloseTurn leaves _turnTimeLeft as it was, so the zero can still be read. The player who
        // only watches waits a little longer, so that an attack reaching the record at the last
        // moment is found by ActionAnimationRoutine.
        if (!_isChallenger && _turnTimeLeft == 0) co_await WaitForSecondsRealtime(TIMED_OUT_EXTRA_WAIT);
    }
    SetState(CombatState::ActionAnimation);
}

engine::Routine CombatEngine::OpponentTurnRoutine() {
    co_await WaitUntil([this] {
        return StateIs({MatchState::Opponent_Choose_Attack, MatchState::Opponent_Attack}) || ServerEnded();
    });
    if (!ServerEnded()) {
        if (_isTutorial) {
            if (_botMoveCo.IsRunning()) StopCoroutine(_botMoveCo);
            // Started before the turn opens; the bot writes Opponent_Attack into the record, and
            // that ends the second wait below just as a live opponent's attack would.
            _botMoveCo = StartCoroutine(BotMoveRoutine());
        }
        OpenTurn();
        CombatEvents::OnBeginOpponentTurnInvoke();
        co_await WaitUntil([this] {
            return _turnTimeLeft == 0 ||
                   StateIs({MatchState::Challenger_Choose_Attack, MatchState::Opponent_Attack,
                            MatchState::Opponent_Won, MatchState::Choose_Boon}) ||
                   ServerEnded();
        });
        CloseTurn();
        if (_isChallenger && _turnTimeLeft == 0) co_await WaitForSecondsRealtime(TIMED_OUT_EXTRA_WAIT);
    }
    SetState(CombatState::ActionAnimation);
}

// The order matters: SetProtectorsShown clears all covers, and CheckForCooldowns then puts back
// those of buttons still cooling down. The new _turnNumber marks answers to requests of earlier
// turns as late. Buttons are enabled in the other side's turn too; the IsOurTurn checks in the
// click handlers are what stop an action there.
void CombatEngine::OpenTurn() {
    ++_turnNumber;
    _defenseSentThisTurn = false;
    _defenseInFlight = false;
    _attackSentThisTurn = false;
    CheckForAFK();
    StartTurnTime();
    HideArrowImages();
    SetButtonsEnabled(true);
    SetProtectorsShown(false);
    CheckForCooldowns();
    _turnOpen = true;
}

// Called by the turn routines and again by StopStateRoutine; _turnOpen makes the second call do
// nothing.
void CombatEngine::CloseTurn() {
    if (!_turnOpen) return;
    _turnOpen = false;
    StopTurnTimeCo();
    SetButtonsEnabled(false);
    SetProtectorsShown(true);
    SetArrowObjectsActive(false);
    SetAFKWarningShown(false);
}

// Plays the attack if there was one, then moves on to the damage of the side that was acted on. A
// turn that ended without an attack passes through as well, because the damage state is also where
// an ending is noticed and the next turn begins.
engine::Routine CombatEngine::ActionAnimationRoutine() {
    _playerAttacked = false;
    const bool challengerActs = _isChallengerTurn;
    // A won state counts as an attack, so a final blow is still shown when the record has already
    // passed the attack state.
    const bool attacked = challengerActs
                              ? StateIs({MatchState::Challenger_Attack, MatchState::Challenger_Won})
                              : StateIs({MatchState::Opponent_Attack, MatchState::Opponent_Won});
    if (attacked) {
        _playerAttacked = true;
        if (_animationController) {
            const std::string& alien =
                challengerActs ? _matchData->AlienChallenger : _matchData->AlienOpponent;
            _animationPlayback = _animationController->StartAnimation(
                alien, _matchData->AttackMove, challengerActs == _isChallenger, _challengerHadDefense,
                _opponentHadDefense, _matchData);
            _animationCO = _animationPlayback;
            if (_animationPlayback.IsRunning()) {
                engine::RoutineHandle playback = _animationPlayback;
                // Built before the co_await: GCC 12 destroys a lambda temporary in a co_await
                // operand twice, which here released the handle's count twice.
                engine::WaitWhile playing([playback] { return playback.IsRunning(); });
                co_await std::move(playing);
            }
            _animationPlayback = {};
        }
    }
    SetState(challengerActs ? CombatState::OpponentDamageReceived : CombatState::ChallengerDamageReceived);
}

// Health is checked before the server's ending, so a blow that empties it decides the match from
// the record's numbers. Otherwise a live match schedules a nudge and the round ends.
void CombatEngine::ChallengerDamageReceived() {
    if (_isTutorial) ApplyDamageToChallenger();
    _challengerHealth = _matchData->HealthChallenger;
    CombatEvents::OnChallengerDamageReceivedInvoke();
    if (_challengerHealth <= 0) {
        SetState(CombatState::BattleLost);
        return;
    }
    if (ServerEnded()) {
        EndByServer();
        return;
    }
    if (!_isTutorial) StartPostFwdRequestCo();
    _isChallengerTurn = true;
    SetState(CombatState::EndRound);
    // EndRoundRoutine, started by the SetState call above, waits for the record to leave the
    // opponent's states; this write lets it go on.
    if (_isTutorial) _matchData->State = MatchState::Challenger_Choose_Attack;
}

// Mirror of ChallengerDamageReceived, except that the round goes on with the opponent's turn
// instead of ending. BattleWon here and BattleLost there are told from the challenger's side,
// whichever side the local player is on.
void CombatEngine::OpponentDamageReceived() {
    if (_isTutorial) ApplyDamageToOpponent();
    _opponentHealth = _matchData->HealthOpponent;
    CombatEvents::OnOpponentDamageReceivedInvoke();
    if (_opponentHealth <= 0) {
        SetState(CombatState::BattleWon);
        return;
    }
    if (ServerEnded()) {
        EndByServer();
        return;
    }
    if (!_isTutorial) StartPostFwdRequestCo();
    _isChallengerTurn = false;
    SetState(CombatState::OpponentTurn);
    if (_isTutorial) _matchData->State = MatchState::Opponent_Choose_Attack;
}

void CombatEngine::EndByServer() {
    switch (_matchData->State) {
        case MatchState::Challenger_Won:
            SetState(CombatState::BattleWon);
            break;
        case MatchState::Opponent_Won:
            SetState(CombatState::BattleLost);
            break;
        default:
            // A default loss names no side; the fetched result tells who won.
            _endFromResult = true;
            SetState(CombatState::BattleLost);
            break;
    }
}

// Waits for the record to leave the opponent's states, then chooses between a boon round and the
// next turn. A live match takes that from the record; in the tutorial TutorialEndOfRound decides
// and the record is set to match, since BoonRoundRoutine waits for Choose_Boon.
engine::Routine CombatEngine::EndRoundRoutine() {
    co_await WaitUntil([this] {
        return !StateIs({MatchState::Opponent_Choose_Attack, MatchState::Opponent_Attack,
                         MatchState::Opponent_Won}) ||
               ServerEnded();
    });
    if (ServerEnded()) {
        EndByServer();
        co_return;
    }
    bool boonRound = StateIs({MatchState::Choose_Boon});
    if (_isTutorial) {
        boonRound = TutorialEndOfRound();
        if (boonRound) _matchData->State = MatchState::Choose_Boon;
    }
    SetState(boonRound ? CombatState::BoonSelection : CombatState::ChallengerTurn);
}

engine::Routine CombatEngine::BoonRoundRoutine() {
    co_await WaitUntil([this] { return StateIs({MatchState::Choose_Boon}) || ServerEnded(); });
    if (ServerEnded()) {
        EndByServer();
        co_return;
    }
    if (!_isTutorial) {
        StartTurnTime();
    } else {
        co_await WaitForSecondsRealtime(1.0);
        if (_delayedBoonTimerCo.IsRunning()) StopCoroutine(_delayedBoonTimerCo);
        _delayedBoonTimerCo = StartCoroutine(DelayedBoonTimerRoutine());
    }
    CombatEvents::OnBeginBoonSelectionRoundInvoke();
}

void CombatEngine::OnBoonSelectionConfirmed(int timeRemaining) {
    // The panel confirms once per boon round; a confirmation the engine is not waiting for
    // (the match moved on, or is over) must not start a second turn chain.
    if (_currentState != CombatState::BoonSelection || IsMatchOver()) return;
    if (_isTutorial) ApplyHealthBoons();
    // The other player may still be choosing; the forced change waits out the seconds left before
    // it asks the server to move on.
    StartChangeStateCo(timeRemaining);
    if (_isTutorial) _matchData->State = MatchState::Challenger_Choose_Attack;
    RunStateRoutine(AfterBoonConfirmedRoutine());
}

engine::Routine CombatEngine::AfterBoonConfirmedRoutine() {
    // Replaces the boon-round routine as this state's routine.
    co_await WaitUntil([this] { return StateIs({MatchState::Challenger_Choose_Attack}) || ServerEnded(); });
    StopChangeStateCo();
    if (ServerEnded()) {
        EndByServer();
        co_return;
    }
    SetState(CombatState::ChallengerTurn);
}

// Ends the match on either route. The tutorial goes back to the menu by itself. A live match
// fetches its result first and then raises won or lost; if the fetch fails, the error leads to the
// menu only when ClaimErrorReport grants the report to this engine.
engine::Routine CombatEngine::EndOfMatchRoutine(bool challengerWon) {
    _challengerWon = challengerWon;
    // Spelled out, because CloseTurn does nothing when no turn is open, and after a boon round the
    // clock may still be running.
    _turnOpen = false;
    StopTurnTimeCo();
    SetButtonsEnabled(false);
    SetProtectorsShown(true);
    SetArrowObjectsActive(false);
    if (_isTutorial) {
        co_await TutorialEndRoutine();
        co_return;
    }
    auto fetch = MatchResultFetch::On(*this).Fetch();
    const std::shared_ptr<MatchResultData> result = co_await fetch;
    if (!result) {
        MatchResultFetch& failed = MatchResultFetch::On(*this);
        if (failed.ClaimErrorReport()) co_await LoadToMenu(failed.ErrorMessage());
        co_return;
    }
    // Won is read as the local player's result. For player two with Won false, false == false
    // gives true: the challenger won.
    if (_endFromResult) _challengerWon = result->Won == _isChallenger;
    RaiseEndOfMatchEvent();
}

void CombatEngine::RaiseEndOfMatchEvent() {
    if (_challengerWon) {
        CombatEvents::OnCombatWonInvoke();
    } else {
        CombatEvents::OnCombatLostInvoke();
    }
}

void CombatEngine::OnSuccess() { RaiseEndOfMatchEvent(); }

void CombatEngine::OnError(const std::string& errorMessage) { StartCoroutine(LoadToMenu(errorMessage)); }

engine::Routine CombatEngine::LoadToMenu(std::string errorMessage) {
    return CombatSceneExit::LeaveWithError(*this, _isTutorial, std::move(errorMessage));
}

// Only player two follows the record this way. Any of these states shows that the match has moved,
// so a pending nudge is dropped and, a frame later, a challenger's attack not yet shown is looked
// for.
void CombatEngine::OnMatchDataChanged(const std::shared_ptr<MatchData>& data) {
    if (_isChallenger || !data) return;
    const MatchState state = data->State;
    if (state == MatchState::Opponent_Choose_Attack || state == MatchState::Challenger_Choose_Attack ||
        state == MatchState::Opponent_Attack || state == MatchState::Challenger_Attack ||
        state == MatchState::Choose_Boon || state == MatchState::Ready) {
        StopPostFwdRequestCo();
        StartCoroutine(FollowChallengerAttackRoutine());
    }
}

// The wait of one frame gives the turn routine, which polls the same record, the first chance to
// start the animation. The jump is made only if the last action phase showed no attack and none is
// running now.
engine::Routine CombatEngine::FollowChallengerAttackRoutine() {
    co_await NextFrame{};
    if (StateIs({MatchState::Challenger_Attack}) && !_playerAttacked &&
        _currentState != CombatState::ActionAnimation) {
        _isChallengerTurn = true;
        SetState(CombatState::ActionAnimation);
    }
}

// Actions ------------------------------------------------------------------------------------

bool CombatEngine::IsOurTurn() const {
    if (!_matchData) return false;
    return (_matchData->State == MatchState::Challenger_Choose_Attack && _isChallenger) ||
           (_matchData->State == MatchState::Opponent_Choose_Attack && !_isChallenger);
}

// Applies only in the local player's turn. Both buttons and all arrows are first released, then
// those with a cooldown above zero are locked again, so a lock of an earlier turn does not linger.
// The lock uses the interactable flag, apart from the enabled flag the turn uses; OnActionError
// tells a cooldown by it.
void CombatEngine::CheckForCooldowns() {
    if (!IsOurTurn()) return;
    for (int index : {DEFENSE, ATTACK_SPECIAL}) {
        if (_buttons[index].Button) _buttons[index].Button->SetInteractable(true);
        SetProtectorShown(_buttons[index], false);
    }
    SetArrowObjectsActive(true);
    const int defenseCooldown =
        _isChallenger ? _matchData->CooldownDefenseChallenger : _matchData->CooldownDefenseOpponent;
    const int specialCooldown =
        _isChallenger ? _matchData->CooldownSpecialChallenger : _matchData->CooldownSpecialOpponent;
    for (auto [index, cooldown] :
         {std::pair{DEFENSE, defenseCooldown}, std::pair{ATTACK_SPECIAL, specialCooldown}}) {
        if (cooldown <= 0) continue;
        if (_buttons[index].Button) _buttons[index].Button->SetInteractable(false);
        SetProtectorShown(_buttons[index], true);
        SetArrowObjectActive(_buttons[index], false);
    }
}

bool CombatEngine::IsAFK() const {
    if (_isTutorial) return _roundsSinceAFK == 2;
    return _isChallenger ? _matchData->AFKChallenger : _matchData->AFKOpponent;
}

void CombatEngine::CheckForAFK() {
    if (IsOurTurn() && IsAFK()) SetAFKWarningShown(true);
}

// Counts the player's timed-out turns in a row; a turn ended with time left sets the count back to
// 0. Counts 1 and 2 let the match go on, 3 loses it. ApplyDamageToOpponent reads the same count to
// tell whether this turn ran out.
void CombatEngine::TutorialCheckIfAFK() {
    if (_turnTimeLeft != 0) {
        _roundsSinceAFK = 0;
        return;
    }
    ++_roundsSinceAFK;
    if (_roundsSinceAFK >= 3) SetState(CombatState::BattleLost);
}

engine::Task<void> CombatEngine::OnClick_ActionAttackOne() { return Attack(Action::FIRST); }
engine::Task<void> CombatEngine::OnClick_ActionAttackTwo() { return Attack(Action::SECOND); }
engine::Task<void> CombatEngine::OnClick_ActionAttackSpecial() { return Attack(Action::SPECIAL); }

engine::Task<void> CombatEngine::Attack(Action action) {
    if (!IsOurTurn()) co_return;
    // The controls are locked before anything is sent, because the record still says it is our
    // turn until the match moves on, and a second click would pass the check above. OnActionError
    // unlocks them after a failure.
    SetButtonsEnabled(false);
    SetProtectorsShown(true);
    SetArrowObjectsActive(false);
    if (_isTutorial) {
        // The tutorial plays the server: it writes the state, move, damage and cooldown the engine
        // otherwise receives. Only challenger fields are used, so the local player is taken to be
        // the challenger.
        _matchData->State = MatchState::Challenger_Attack;
        _matchData->AttackMove = AttackName(action);
        const OwnedAlien* alien = _matchData->AlienChallengerData.get();
        int damage = 0;
        if (alien) {
            damage = action == Action::FIRST    ? alien->FirstAttackDamage
                     : action == Action::SECOND ? alien->SecondAttackDamage
                                                : alien->SpecialAttackDamage;
            if (action == Action::SPECIAL)
                _matchData->CooldownSpecialChallenger = alien->SpecialAttackCooldown;
        }
        _matchData->AttackDamage = damage + GetUpgradedDamage(TutorialPlayerUpgrades);
        co_return;
    }
    _challengerHadDefense = _matchData->PendingDefenseChallenger;
    _opponentHadDefense = _matchData->PendingDefenseOpponent;
    engine::Ref<CombatEngine> self(this);
    const unsigned turn = _turnNumber;
    _attackSentThisTurn = true;
    // Named, not temporaries of the co_await: GCC 12 destroys those twice.
    auto onSuccess = [self] {
        if (self) self->OnActionSuccess();
    };
    auto onError = [self, turn](const std::string& error) {
        if (!self) return;
        // Must come before OnActionError, which leaves the buttons locked while this flag is set.
        // A failure from an earlier turn must not clear the flag of the present one.
        if (turn == self->_turnNumber) self->_attackSentThisTurn = false;
        self->OnActionError(error, turn);
    };
    co_await APIManager::PostCombatActionRequest(MatchId(), action, std::move(onSuccess), std::move(onError));
}

engine::Task<void> CombatEngine::OnClick_ActionDefense() {
    // A defence does not use up the turn, so the state stays the same and IsOurTurn alone would
    // let it be repeated.
    if (!IsOurTurn() || _defenseSentThisTurn || _defenseInFlight) co_return;
    ActionButton& defense = _buttons[DEFENSE];
    if (defense.Button) defense.Button->SetEnabled(false);
    SetProtectorShown(defense, true);
    SetArrowObjectActive(defense, false);
    if (_isTutorial) {
        _defenseSentThisTurn = true;
        _challengerHadDefense = true;
        _matchData->AttackMove = AnimationController::ATTACK_NAME_DEFENSE;
        if (const OwnedAlien* alien = _matchData->AlienChallengerData.get()) {
            _matchData->CooldownDefenseChallenger = alien->DefenseCooldown;
        }
        if (_animationController) {
            _animationController->StartAnimation(_matchData->AlienChallenger,
                                                 AnimationController::ATTACK_NAME_DEFENSE, true,
                                                 _challengerHadDefense, _opponentHadDefense, _matchData);
        }
        co_return;
    }
    _challengerHadDefense = _matchData->PendingDefenseChallenger;
    _opponentHadDefense = _matchData->PendingDefenseOpponent;
    if (_matchData->IsPlayerOne()) {
        _challengerHadDefense = true;
    } else {
        _opponentHadDefense = true;
    }
    // Only a defence the server took blocks another in this turn; one that failed can be tried
    // again.
    _defenseInFlight = true;
    engine::Ref<CombatEngine> self(this);
    const unsigned turn = _turnNumber;
    // Named, not temporaries of the co_await: GCC 12 destroys those twice.
    auto onSuccess = [self, turn] {
        if (!self) return;
        if (turn == self->_turnNumber) {
            self->_defenseInFlight = false;
            self->_defenseSentThisTurn = true;
        }
        self->OnDefenseActionSuccess();
    };
    auto onError = [self, turn](const std::string& error) {
        if (!self) return;
        if (turn == self->_turnNumber) self->_defenseInFlight = false;
        self->OnActionError(error, turn);
    };
    co_await APIManager::PostCombatActionRequest(MatchId(), Action::DEFENSE, std::move(onSuccess),
                                                 std::move(onError));
}

// The server has the attack, so the clock stops with time left. The turn then ends through the
// record's change and not as a timeout.
void CombatEngine::OnActionSuccess() { StopTurnTimeCo(); }

void CombatEngine::OnDefenseActionSuccess() {
    if (!_animationController) return;
    const bool playerOne = _matchData->IsPlayerOne();
    _animationController->StartAnimation(playerOne ? _matchData->AlienChallenger : _matchData->AlienOpponent,
                                         AnimationController::ATTACK_NAME_DEFENSE, true,
                                         _challengerHadDefense, _opponentHadDefense, _matchData);
}

void CombatEngine::OnActionError(const std::string& errorMessage, unsigned turn) {
    // The player may try again within the turn the request was made in; once that turn has
    // closed, or an attack of it is on its way or taken, the buttons stay as they are. A defence
    // the server took (or one still on its way) stays off, and a button under its cooldown lock
    // keeps its cover.
    if (!_turnOpen || turn != _turnNumber || _attackSentThisTurn) {
        ScreenManager::ShowError(errorMessage);
        return;
    }
    for (int index : {ATTACK_ONE, ATTACK_TWO, ATTACK_SPECIAL, DEFENSE}) {
        if (index == DEFENSE && (_defenseSentThisTurn || _defenseInFlight)) continue;
        const ActionButton& button = _buttons[index];
        if (button.Button) button.Button->SetEnabled(true);
        SetProtectorShown(button, button.Button && !button.Button->interactable());
        SetArrowObjectActive(button, true);
    }
    ScreenManager::ShowError(errorMessage);
}

void CombatEngine::OnFWDError(const std::string& errorMessage) { ScreenManager::ShowError(errorMessage); }

// Turn timer ---------------------------------------------------------------------------------

void CombatEngine::StartTurnTime() {
    _turnTimeLeft = _maxTurnTime;
    CombatEvents::OnTimeChangedInvoke(_turnTimeLeft);
    StopTurnTimeCo();
    _startTurnTimeCo = StartCoroutine(_isTutorial ? TutorialTurnTimeRoutine() : LiveTurnTimeRoutine());
}

// Timer and routine go together: a live routine left running without its timer would find none,
// read that as 0 and end the turn as timed out.
void CombatEngine::StopTurnTimeCo() {
    if (!_isTutorial && TimerManager::Exist()) {
        TimerManager::Instance()->RemoveTimerById(TimerType::Combat, TimerManager::COMBAT_TIMER_ID);
    }
    if (_startTurnTimeCo.IsRunning()) StopCoroutine(_startTurnTimeCo);
    _startTurnTimeCo = {};
}

// Reads the time from the shared timer instead of counting itself. The timer is created before the
// loop, as one that cannot be found counts as run out.
engine::Routine CombatEngine::LiveTurnTimeRoutine() {
    if (TimerManager* timers = TimerManager::Instance()) timers->CreateCombatTimers();
    co_await WaitForSecondsRealtime(LIVE_TIMER_STEP);
    while (_turnTimeLeft > 0) {
        TimerManager* timers = TimerManager::Instance();
        const Timer* timer =
            timers ? timers->GetTimerById(TimerType::Combat, TimerManager::COMBAT_TIMER_ID) : nullptr;
        // A timer that cannot be found has run out.
        _turnTimeLeft = timer ? std::max(0.0f, timer->SecondsLeft()) : 0.0f;
        CombatEvents::OnTimeChangedInvoke(_turnTimeLeft);
        if (_turnTimeLeft <= 0) break;
        co_await WaitForSecondsRealtime(LIVE_TIMER_STEP);
    }
}

// Counts in steps of one without a shared timer. The first step is taken before the first wait:
// from 30 it reports 29 at once and reaches 0 after 29 waits.
engine::Routine CombatEngine::TutorialTurnTimeRoutine() {
    while (_turnTimeLeft > 0) {
        _turnTimeLeft = std::max(0.0f, _turnTimeLeft - 1.0f);
        CombatEvents::OnTimeChangedInvoke(_turnTimeLeft);
        if (_turnTimeLeft <= 0) break;
        co_await WaitForSecondsRealtime(TUTORIAL_TIMER_STEP);
    }
}

// Nudges -------------------------------------------------------------------------------------

void CombatEngine::StartPostFwdRequestCo() {
    StopPostFwdRequestCo();
    _challengerPostFwdRequestCo = StartCoroutine(PostFwdRequestRoutine(_matchData->State));
}

void CombatEngine::StopPostFwdRequestCo() {
    if (_challengerPostFwdRequestCo.IsRunning()) StopCoroutine(_challengerPostFwdRequestCo);
    _challengerPostFwdRequestCo = {};
}

// Asks the server to move on if the record has stood still through the delay. Player two waits
// longer, so that player one's request normally comes first and the change it brings cancels this
// one in OnMatchDataChanged.
engine::Routine CombatEngine::PostFwdRequestRoutine(MatchState requestedState) {
    if (!_isChallenger) co_await WaitForSecondsRealtime(FWD_EXTRA_DELAY_PLAYER_TWO);
    co_await WaitForSecondsRealtime(FWD_DELAY);
    if (_matchData->State == requestedState) {
        engine::Ref<CombatEngine> self(this);
        // Named, not temporaries of the co_await: GCC 12 destroys those twice.
        auto onSuccess = [self] {
            if (self) self->OnFWDSuccess();
        };
        auto onError = [self](const std::string& error) {
            if (self) self->OnFWDError(error);
        };
        co_await APIManager::PostMatchesFwdRequest(MatchId(), FwdStateText(requestedState),
                                                   std::move(onSuccess), std::move(onError));
        co_return;
    }
    // The server moved to an attack the engine is not showing yet: show it. An attack being
    // shown already is not shown twice.
    if (_currentState == CombatState::ActionAnimation) co_return;
    if (_matchData->State == MatchState::Challenger_Attack) {
        _isChallengerTurn = true;
        SetState(CombatState::ActionAnimation);
    } else if (_matchData->State == MatchState::Opponent_Attack) {
        _isChallengerTurn = false;
        SetState(CombatState::ActionAnimation);
    }
}

void CombatEngine::StartChangeStateCo(int timeRemaining) {
    StopChangeStateCo();
    _forceChangeStateFromBoonCo = StartCoroutine(ChangeStateRoutine(timeRemaining));
}

void CombatEngine::StopChangeStateCo() {
    if (_forceChangeStateFromBoonCo.IsRunning()) StopCoroutine(_forceChangeStateFromBoonCo);
    _forceChangeStateFromBoonCo = {};
}

engine::Routine CombatEngine::ChangeStateRoutine(int timeRemaining) {
    co_await WaitForSecondsRealtime(timeRemaining + BOON_FWD_EXTRA_DELAY);
    if (_matchData->State != MatchState::Choose_Boon) co_return;
    engine::Ref<CombatEngine> self(this);
    // Named, not temporaries of the co_await: GCC 12 destroys those twice.
    auto onSuccess = [self] {
        if (self) self->OnFWDSuccess();
    };
    auto onError = [self](const std::string& error) {
        if (self) self->OnFWDError(error);
    };
    co_await APIManager::PostMatchesFwdRequest(MatchId(), FWD_STATE_CHOOSE_BOON, std::move(onSuccess),
                                               std::move(onError));
}

// Takes the converter's text for the state and lowers its case. The parameter is unsigned char
// because std::tolower is undefined for negative values other than EOF, which a plain char can
// hold.
std::string CombatEngine::FwdStateText(MatchState state) {
    std::string text = FwdStateConverter::WriteJson(state).get<std::string>();
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string CombatEngine::MatchId() const {
    const LocalDataStorage* storage = Storage();
    return storage && storage->CachedAPIData ? storage->CachedAPIData->MatchUid : "";
}

// Buttons ------------------------------------------------------------------------------------

void CombatEngine::SetButtonsEnabled(bool enabled) {
    for (const auto& button : _buttons) {
        if (button.Button) button.Button->SetEnabled(enabled);
    }
}

void CombatEngine::SetProtectorsShown(bool shown) {
    for (const auto& button : _buttons) SetProtectorShown(button, shown);
}

void CombatEngine::SetArrowObjectsActive(bool active) {
    for (const auto& button : _buttons) SetArrowObjectActive(button, active);
}

void CombatEngine::HideArrowImages() {
    for (const auto& button : _buttons) {
        if (button.Arrow) button.Arrow->SetEnabled(false);
    }
}

void CombatEngine::SetAFKWarningShown(bool shown) {
    if (_afkWarning) _afkWarning->SetActive(shown);
}

void CombatEngine::SetProtectorShown(const ActionButton& button, bool shown) {
    if (button.Protector) button.Protector->gameObject().SetActive(shown);
}

void CombatEngine::SetArrowObjectActive(const ActionButton& button, bool active) {
    if (button.Arrow) button.Arrow->gameObject().SetActive(active);
}

// Tutorial -----------------------------------------------------------------------------------

engine::Routine CombatEngine::TutorialEndRoutine() {
    co_await WaitForSecondsRealtime(DELAY_BEFORE_GO_TO_MENU);
    if (TutorialManager::Exist()) TutorialManager::Instance()->IsTutorialEnabled = false;
    if (LocalDataStorage* storage = Storage()) {
        storage->ResetWaitlistAndMatchData();
        if (FirebaseSolution* cloud = FirestoreManager::Instance(); cloud && storage->PlayerData) {
            const auto& account = storage->PlayerData->GetPlayerOnboardData();
            cloud->UnsubscribeWaitlist(account ? account->UID().value_or("") : "");
        }
    }
    CombatSceneExit::Leave(*this, true);
}

engine::Routine CombatEngine::WaitForCombatTutorialRoutine() {
    co_await WaitUntil(
        [] { return TutorialManager::Exist() && TutorialManager::Instance()->CurrentTutorial(); });
    TutorialPlayer* current = TutorialManager::Instance()->CurrentTutorial();
    if (!current || current->TutorialID != TutorialID::Combat) co_return;
    UnhookTutorial();
    _hookedTutorial = current;
    _tutorialEndSubscription =
        current->OnTutorialEnd.Subscribe([this](TutorialID id) { OnTutorialEnded(id); });
}

// Writing this state opens the first turn: ChallengerTurnRoutine, started by StartCombat, has been
// waiting for it.
void CombatEngine::OnTutorialEnded(TutorialID tutorialID) {
    if (tutorialID != TutorialID::Combat) return;
    UnhookTutorial();
    if (_matchData) _matchData->State = MatchState::Challenger_Choose_Attack;
}

void CombatEngine::UnhookTutorial() {
    if (TutorialPlayer* hooked = _hookedTutorial.Get())
        hooked->OnTutorialEnd.Unsubscribe(_tutorialEndSubscription);
    _hookedTutorial = nullptr;
    _tutorialEndSubscription = 0;
}

// After a random pause the bot attacks. It takes the special attack if the second draw is 0 and
// that attack is ready, else the first or second attack by the first draw. There is no wait after
// the pause, so the polling turn routine finds state, move and damage together.
engine::Routine CombatEngine::BotMoveRoutine() {
    co_await WaitForSecondsRealtime(_random->Range(0.0, BOT_MAX_THINK_SECONDS));
    _matchData->State = MatchState::Opponent_Attack;
    const int a = _random->Range(0, 1);
    const int b = _random->Range(0, 1);
    const OwnedAlien* bot = _matchData->AlienOpponentData.get();
    int damage = 0;
    if (b == 0 && _matchData->CooldownSpecialOpponent == 0) {
        _matchData->CooldownSpecialOpponent = bot ? bot->SpecialAttackCooldown : 0;
        _matchData->AttackMove = AnimationController::ATTACK_NAME_SPECIAL;
        damage = bot ? bot->SpecialAttackDamage : 0;
    } else if (a == 0) {
        _matchData->AttackMove = AnimationController::ATTACK_NAME_FIRST;
        damage = bot ? bot->FirstAttackDamage : 0;
    } else {
        _matchData->AttackMove = AnimationController::ATTACK_NAME_SECOND;
        damage = bot ? bot->SecondAttackDamage : 0;
    }
    _matchData->AttackDamage = damage + GetUpgradedDamage(TutorialBotUpgrades);
    // The bot raises its defence along with any attack whenever the cooldown is 0. The flag holds
    // until ApplyDamageToOpponent uses it against the player's next attack.
    if (_matchData->CooldownDefenseOpponent == 0) {
        _matchData->CooldownDefenseOpponent = bot ? bot->DefenseCooldown : 0;
        _opponentHadDefense = true;
    }
}

engine::Routine CombatEngine::DelayedBoonTimerRoutine() {
    auto lastCompleted = [] {
        const LocalDataStorage* storage = Storage();
        if (!storage || !storage->TutorialsCompleted ||
            storage->TutorialsCompleted->CompletedTutorials.empty()) {
            return std::optional<TutorialID>();
        }
        return std::optional<TutorialID>(storage->TutorialsCompleted->CompletedTutorials.back());
    };
    // After Combat the next overlay is BoonFirst, and after BoonFirst it is BoonSecond. Once
    // BoonSecond is the last one completed the first wait is met at once, so later boon rounds
    // start their clock without delay unless an overlay is open.
    const TutorialID expected =
        lastCompleted() == TutorialID::Combat ? TutorialID::BoonFirst : TutorialID::BoonSecond;
    co_await WaitUntil([lastCompleted, expected] { return lastCompleted() == expected; });
    co_await WaitUntil(
        [] { return !TutorialManager::Exist() || !TutorialManager::Instance()->CurrentTutorial(); });
    StartTurnTime();
}

// The percentage is the share of the damage that still lands, rounded up: 25 at 50 gives (1250 +
// 99) / 100 = 13, and 7 at 30 gives 3. The callers pass 100 without alien data, which leaves the
// damage whole. A negative product needs no 99, as integer division already cuts towards zero,
// which is upwards there.
int CombatEngine::DefendedDamage(int damage, int reductionPercent, bool defended) {
    if (!defended) return damage;
    // Exact integer rounding up: the same on every device.
    const long long product = static_cast<long long>(damage) * reductionPercent;
    return static_cast<int>(product >= 0 ? (product + 99) / 100 : product / 100);
}

// Rounded up like the damage: health 60 of 100 at 28 percent misses 40, so (1120 + 99) / 100 = 12.
// At full health, or above it, the result is 0.
int CombatEngine::HealOf(int health, int maxHealth, int percent) {
    const long long missing = std::max(0, maxHealth - health);
    return static_cast<int>((missing * percent + 99) / 100);
}

void CombatEngine::ApplyDamageToChallenger() {
    const OwnedAlien* alien = _matchData->AlienChallengerData.get();
    const int taken = DefendedDamage(_matchData->AttackDamage, alien ? alien->DefenseDamageReduction : 100,
                                     _challengerHadDefense);
    _matchData->HealthChallenger = std::max(0, _matchData->HealthChallenger - taken);
    _challengerHadDefense = false;
}

void CombatEngine::ApplyDamageToOpponent() {
    int taken = 0;
    if (_roundsSinceAFK > 0) {
        // A turn that ran out of time deals nothing; the opponent's defence waits for later.
        _matchData->AttackDamage = 0;
    } else {
        const OwnedAlien* bot = _matchData->AlienOpponentData.get();
        taken = DefendedDamage(_matchData->AttackDamage, bot ? bot->DefenseDamageReduction : 100,
                               _opponentHadDefense);
        _opponentHadDefense = false;
    }
    _matchData->HealthOpponent = std::max(0, _matchData->HealthOpponent - taken);
}

// Damage boons add up: three of them give three times DAMAGE_BOON_BONUS. The known-type test comes
// first, so a boon of unknown type is not counted.
int CombatEngine::GetUpgradedDamage(const std::vector<Boon>& upgrades) const {
    const auto damageBoons = std::count_if(upgrades.begin(), upgrades.end(), [](const Boon& boon) {
        return boon.IsKnownType() && boon.Type == GlobalConstants::BoonType::DAMAGE;
    });
    return DAMAGE_BOON_BONUS * static_cast<int>(damageBoons);
}

// Rounds 1, 3, 6, 9 and so on are followed by a boon round. A cooldown counts down once per round,
// the one it was set in included: set to 2 it is 1 in the next round, which keeps the button
// locked, and 0 in the one after.
bool CombatEngine::TutorialEndOfRound() {
    ++_roundsPassed;
    for (int* cooldown : {&_matchData->CooldownDefenseChallenger, &_matchData->CooldownSpecialChallenger,
                          &_matchData->CooldownDefenseOpponent, &_matchData->CooldownSpecialOpponent}) {
        if (*cooldown > 0) --*cooldown;
    }
    return _roundsPassed == 1 || _roundsPassed % 3 == 0;
}

// The list is built once, on first use, and keeps three entries because ChooseTutorialBoon draws
// an index up to 2. The titles are only text; the effects use DAMAGE_BOON_BONUS,
// HEALTH_BOON_AMOUNT and HEAL_BOON_PERCENT, so both have to be changed together.
const std::vector<Boon>& CombatEngine::TutorialBoons() {
    static const std::vector<Boon> boons = [] {
        std::vector<Boon> list(3);
        list[0].Type = GlobalConstants::BoonType::DAMAGE;
        list[0].Title = "Attack +2";
        list[0].Uid = "first";
        list[1].Type = GlobalConstants::BoonType::HEALTH;
        list[1].Title = "Health +16";
        list[1].Uid = "second";
        list[2].Type = GlobalConstants::BoonType::HEAL;
        list[2].Title = "Heals 28% missing HP";
        list[2].Uid = "third";
        return list;
    }();
    return boons;
}

// Records the player's boon and a drawn one for the bot, each twice: the boon itself for the
// effects, its title in the record for display. Must run before the confirmation event, because
// ApplyHealthBoons looks at the last entry of each list.
void CombatEngine::ChooseTutorialBoon(const Boon& playerBoon) {
    if (!_matchData) return;
    TutorialPlayerUpgrades.push_back(playerBoon);
    if (!_matchData->UpgradesChallenger) _matchData->UpgradesChallenger.emplace();
    _matchData->UpgradesChallenger->push_back(playerBoon.Title);
    const Boon& botBoon = TutorialBoons()[static_cast<std::size_t>(_random->Range(0, 2))];
    TutorialBotUpgrades.push_back(botBoon);
    if (!_matchData->UpgradesOpponent) _matchData->UpgradesOpponent.emplace();
    _matchData->UpgradesOpponent->push_back(botBoon.Title);
}

// Applies only the newest boon of each side, as older ones took effect in their own round. Damage
// boons need nothing here, since GetUpgradedDamage counts them at each attack. Side holds
// references, so the loop's copies still write into the record.
void CombatEngine::ApplyHealthBoons() {
    struct Side {
        const std::vector<Boon>& upgrades;
        std::int32_t& health;
        std::int32_t& maxHealth;
    };
    for (Side side :
         {Side{TutorialPlayerUpgrades, _matchData->HealthChallenger, _matchData->MaxHealthChallenger},
          Side{TutorialBotUpgrades, _matchData->HealthOpponent, _matchData->MaxHealthOpponent}}) {
        if (side.upgrades.empty()) continue;
        const GlobalConstants::BoonType last = side.upgrades.back().Type;
        if (last == GlobalConstants::BoonType::HEALTH) {
            side.health += HEALTH_BOON_AMOUNT;
            side.maxHealth += HEALTH_BOON_AMOUNT;
        } else if (last == GlobalConstants::BoonType::HEAL) {
            side.health = std::min(side.maxHealth,
                                   side.health + HealOf(side.health, side.maxHealth, HEAL_BOON_PERCENT));
        }
    }
}

}  // namespace vxc
