#pragma once
// CombatEngine: runs a match in the combat scene by following the match record's State. The
// server decides every outcome and writes it into the record; the engine turns the record's
// states into its own CombatState, one step at a time (whose turn, the turn timer, the action
// buttons, which attack to animate, health changes, round ends, boon rounds, the end), and
// tells the scene through CombatEvents. In the tutorial match it plays the server's part on a
// local record. Both players' clients run the same engine on the same record; the states name
// the record's sides ("challenger" is player one on both clients).
//
// - One state routine per engine: SetState stops the routine of the state before it, so a
//   nudge, a turn routine and player two's handler can never start an animation twice or fork
//   a second damage, round and turn chain. Stopping a turn that was open runs that turn's end
//   (timer stopped, buttons off, protectors on, arrows off, idle warning hidden). The turn
//   timer, the forward nudge and the boon-round nudge have a handle each; starting one again
//   replaces the running one.
// - SetState is ignored once the match is over: the record in a surrender state, a stored
//   surrender result of this very match (PlayerData keeps the match id beside it), or the end
//   of the match already entered.
// - The server's own endings (Opponent_Won, Challenger_Won, Default_Loss) end the match even
//   with health left, once the action being shown has played; a turn or boon wait that meets
//   one goes on to that end. The live end fetches the result once per scene (MatchResultFetch).
// - A refused action gives the turn's buttons back only while that turn is open and no attack of
//   it is on its way or taken; only a defence the server took blocks a second one.
// - Waits until a state are tested once per frame; waits of seconds are real time unless they
//   say game time.
// Main thread only.

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "combat/AnimationController.h"
#include "combat/CombatRandom.h"
#include "combat/CombatSceneExit.h"
#include "combat/TutorialPlayer.h"
#include "core/common/GlobalConstants.h"
#include "core/common/IAPICallback.h"
#include "core/common/TutorialID.h"
#include "core/match/Boon.h"
#include "core/match/MatchData.h"
#include "core/match/MatchState.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace vxc {

class CombatEngine : public engine::Component, public IAPICallback {
public:
    enum class CombatState : int {
        ChallengerTurn = 0,
        ActionAnimation = 1,
        OpponentTurn = 2,
        EndRound = 3,
        ChallengerDamageReceived = 4,
        OpponentDamageReceived = 5,
        BattleWon = 6,
        BattleLost = 7,
        BoonSelection = 8,
    };

    // Seconds between the end of a tutorial match and the return to the menu.
    static constexpr double DELAY_BEFORE_GO_TO_MENU = 1.5;
    // Game-time seconds the error popup shows before LoadToMenu leaves the scene.
    static constexpr double LOAD_TO_MENU_DELAY = CombatSceneExit::ERROR_SECONDS;
    // Real-time waits of the turn timer and of the nudges.
    static constexpr double LIVE_TIMER_STEP = 0.5;
    static constexpr double TUTORIAL_TIMER_STEP = 1.0;
    static constexpr double TIMED_OUT_EXTRA_WAIT = 1.0;
    static constexpr double FWD_DELAY = 1.0;
    static constexpr double FWD_EXTRA_DELAY_PLAYER_TWO = 2.0;
    static constexpr double BOON_FWD_EXTRA_DELAY = 2.0;
    static constexpr char FWD_STATE_CHOOSE_BOON[] = "choose_boon";

    // One action button with its cover (shown while it cannot be used) and its hint arrow.
    struct ActionButton {
        engine::Ref<engine::Button> Button;
        engine::Ref<engine::Image> Protector;
        engine::Ref<engine::Image> Arrow;
    };

    // Designer set-up: the four buttons (first, second, special attack, defence), bound to the
    // four clicks here; the animation controller; the idle warning object.
    void SetActionButtons(ActionButton attackOne, ActionButton attackTwo, ActionButton attackSpecial,
                          ActionButton defense);
    void SetAnimationController(AnimationController* controller) { _animationController = controller; }
    void SetAFKWarning(engine::GameObject* warning) { _afkWarning = warning; }

    // Called once by the scene start-up.
    void StartCombat(bool isPlayerOne, std::shared_ptr<MatchData> matchData, bool isTutorial,
                     bool hasPlayedCombatTutorial);
    // The only way the state changes (see the top of this file).
    void SetState(CombatState newState);

    engine::Task<void> OnClick_ActionAttackOne();
    engine::Task<void> OnClick_ActionAttackTwo();
    engine::Task<void> OnClick_ActionAttackSpecial();
    engine::Task<void> OnClick_ActionDefense();

    // IAPICallback: OnSuccess acts as the result fetch's success at the end of a live match;
    // OnError leaves for the menu with the message (LoadToMenu).
    void OnSuccess() override;
    void OnError(const std::string& errorMessage) override;

    // The error popup with the text, 2 s of game time, then the menu.
    engine::Routine LoadToMenu(std::string errorMessage);

    float TurnTimeLeft() const { return _turnTimeLeft; }
    CombatState CurrentState() const { return _currentState; }
    bool IsChallengerTurn() const { return _isChallengerTurn; }
    int ChallengerHealth() const { return _challengerHealth; }
    int OpponentHealth() const { return _opponentHealth; }
    const std::shared_ptr<MatchData>& Match() const { return _matchData; }

    // The boons chosen in the tutorial by the player and by the scripted opponent.
    std::vector<Boon> TutorialPlayerUpgrades;
    std::vector<Boon> TutorialBotUpgrades;

    // Tutorial match: the three boons offered in every boon round, in order.
    static constexpr int DAMAGE_BOON_BONUS = 2;
    static constexpr int HEALTH_BOON_AMOUNT = 16;
    static constexpr int HEAL_BOON_PERCENT = 28;
    static constexpr double BOT_MAX_THINK_SECONDS = 3.0;
    static const std::vector<Boon>& TutorialBoons();
    // The player's boon of a tutorial boon round (the boons panel's choice) and the scripted
    // opponent's, drawn from the three: each appended to its side's boons and titles.
    void ChooseTutorialBoon(const Boon& playerBoon);
    // Where the scripted opponent draws its chances (a seeded one in tests).
    void SetRandom(std::unique_ptr<CombatRandom> random) { _random = std::move(random); }
    int RoundsPassed() const { return _roundsPassed; }
    int RoundsSinceAFK() const { return _roundsSinceAFK; }

    // The share of `damage` a defender takes with `reductionPercent` when it defended, rounded
    // up exactly: ceil(damage * percent / 100). Undefended, all of it.
    static int DefendedDamage(int damage, int reductionPercent, bool defended);
    // The heal of `percent` of the missing health, rounded up exactly.
    static int HealOf(int health, int maxHealth, int percent);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    using MatchStateSet = std::initializer_list<MatchState>;

    // The record's State is one of `states`.
    bool StateIs(MatchStateSet states) const;
    bool IsMatchOver() const;
    // Opponent_Won, Challenger_Won or Default_Loss.
    static bool IsServerEnding(MatchState state);
    bool ServerEnded() const;
    // Starts `routine` as the state routine, stopping the one before (see the top).
    void RunStateRoutine(engine::Routine routine);
    void StopStateRoutine();

    engine::Routine ChallengerTurnRoutine();
    engine::Routine OpponentTurnRoutine();
    // Step 2 of a turn: warning, timer, buttons, locks; then the turn is open.
    void OpenTurn();
    // The end of an open turn (see the top); does nothing when no turn is open.
    void CloseTurn();
    engine::Routine ActionAnimationRoutine();
    void ChallengerDamageReceived();
    void OpponentDamageReceived();
    // The end of the match by the server's own ending state.
    void EndByServer();
    engine::Routine EndRoundRoutine();
    engine::Routine BoonRoundRoutine();
    void OnBoonSelectionConfirmed(int timeRemaining);
    engine::Routine AfterBoonConfirmedRoutine();
    engine::Routine EndOfMatchRoutine(bool challengerWon);
    void RaiseEndOfMatchEvent();
    void OnMatchDataChanged(const std::shared_ptr<MatchData>& data);
    engine::Routine FollowChallengerAttackRoutine();

    // Actions, the turn timer and the nudges.
    bool IsOurTurn() const;
    void CheckForCooldowns();
    void CheckForAFK();
    bool IsAFK() const;
    void TutorialCheckIfAFK();
    engine::Task<void> Attack(GlobalConstants::CombatActionType action);
    void OnActionSuccess();
    void OnDefenseActionSuccess();
    // The error of an action request sent in turn number `turn`.
    void OnActionError(const std::string& errorMessage, unsigned turn);
    void OnFWDSuccess() {}
    void OnFWDError(const std::string& errorMessage);
    void StartTurnTime();
    void StopTurnTimeCo();
    engine::Routine LiveTurnTimeRoutine();
    engine::Routine TutorialTurnTimeRoutine();
    void StartPostFwdRequestCo();
    void StopPostFwdRequestCo();
    engine::Routine PostFwdRequestRoutine(MatchState requestedState);
    void StartChangeStateCo(int timeRemaining);
    void StopChangeStateCo();
    engine::Routine ChangeStateRoutine(int timeRemaining);
    // The forward request's state text: the member name in lower case.
    static std::string FwdStateText(MatchState state);
    std::string MatchId() const;

    // The buttons as the turn and the clicks switch them.
    void SetButtonsEnabled(bool enabled);
    void SetProtectorsShown(bool shown);
    void SetArrowObjectsActive(bool active);
    void HideArrowImages();
    void SetAFKWarningShown(bool shown);
    ActionButton* Buttons() { return _buttons; }
    static void SetProtectorShown(const ActionButton& button, bool shown);
    static void SetArrowObjectActive(const ActionButton& button, bool active);

    // Tutorial match (local rules).
    engine::Routine TutorialEndRoutine();
    engine::Routine WaitForCombatTutorialRoutine();
    void OnTutorialEnded(TutorialID tutorialID);
    void UnhookTutorial();
    engine::Routine BotMoveRoutine();
    engine::Routine DelayedBoonTimerRoutine();
    void ApplyDamageToChallenger();
    void ApplyDamageToOpponent();
    int GetUpgradedDamage(const std::vector<Boon>& upgrades) const;
    // Counts the round and lowers the cooldowns; true when a boon round follows.
    bool TutorialEndOfRound();
    void ApplyHealthBoons();

    ActionButton _buttons[4];  // first, second, special, defence
    engine::Ref<AnimationController> _animationController;
    engine::Ref<engine::GameObject> _afkWarning;
    CombatState _currentState = CombatState::ChallengerTurn;
    int _challengerHealth = 0;
    int _opponentHealth = 0;
    bool _isChallengerTurn = true;
    bool _isChallenger = false;
    float _turnTimeLeft = 0;
    float _maxTurnTime = 0;
    engine::RoutineHandle _startTurnTimeCo;
    std::shared_ptr<MatchData> _matchData;
    engine::RoutineHandle _challengerPostFwdRequestCo;
    engine::RoutineHandle _animationCO;
    engine::RoutineHandle _forceChangeStateFromBoonCo;
    bool _playerAttacked = false;
    bool _challengerHadDefense = false;
    bool _opponentHadDefense = false;
    bool _isTutorial = false;
    int _roundsPassed = 0;
    int _roundsSinceAFK = 0;

    engine::RoutineHandle _stateCo;
    unsigned _stateGeneration = 0;
    // The animation of the action being shown, on the controller.
    engine::RoutineHandle _animationPlayback;
    bool _turnOpen = false;
    // Counts the turns opened, so a reply knows whether its turn is still the open one.
    unsigned _turnNumber = 0;
    // A defence the server took this turn; one sent and not answered yet.
    bool _defenseSentThisTurn = false;
    bool _defenseInFlight = false;
    // An attack sent this turn and not refused: the turn's move is made.
    bool _attackSentThisTurn = false;
    bool _matchEnded = false;
    // The live end whose winner the fetched result tells (Default_Loss).
    bool _endFromResult = false;
    bool _challengerWon = false;
    std::unique_ptr<CombatRandom> _random = std::make_unique<CombatRandom>();
    engine::Ref<TutorialPlayer> _hookedTutorial;
    engine::SubscriptionId _tutorialEndSubscription = 0;
    engine::RoutineHandle _waitForTutorialCo;
    engine::RoutineHandle _botMoveCo;
    engine::RoutineHandle _delayedBoonTimerCo;
    engine::Subscription _boonConfirmedSubscription;
    engine::Subscription _matchDataSubscription;
};

}  // namespace vxc
