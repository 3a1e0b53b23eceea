#pragma once
// CombatEvents: what happens in a match, told by the combat engine to the scene's widgets, and
// the boon choice told by the boons panel to the engine and the visuals. The engine never calls
// a widget itself. Main thread only.
//
// Each raiser calls the handlers in subscription order over the list as it was when the raise
// began and does nothing without subscribers: a handler added during a raise first hears the
// next one; a handler removed during a raise is not called again.
//
// Sides are the match record's: "challenger" is player one on both clients. OnCombatWon and
// OnCombatLost take that view too: OnCombatWon when the challenger won (the engine's BattleWon),
// OnCombatLost when the opponent won, raised once the live result was fetched. What the local
// player sees comes from the fetched result, not from these.

#include "engine/Event.h"

namespace vxc {

class CombatEvents final {
public:
    CombatEvents() = delete;

    static inline engine::Event<> OnBeginChallengerTurn;
    static inline engine::Event<> OnBeginOpponentTurn;
    // The end of a round (the opponent's attack shown and applied).
    static inline engine::Event<> OnEndTurnEnded;
    static inline engine::Event<> OnChallengerDamageReceived;
    static inline engine::Event<> OnOpponentDamageReceived;
    static inline engine::Event<> OnCombatWon;
    static inline engine::Event<> OnCombatLost;
    // Seconds left on the turn or boon timer.
    static inline engine::Event<float> OnTimeChanged;
    static inline engine::Event<> OnBeginBoonSelectionRound;
    // Whole seconds that were left on the boon timer.
    static inline engine::Event<int> OnBoonSelectionConfirmed;

    static void OnBeginChallengerTurnInvoke();
    static void OnBeginOpponentTurnInvoke();
    static void OnRoundEndInvoke();
    static void OnChallengerDamageReceivedInvoke();
    static void OnOpponentDamageReceivedInvoke();
    static void OnCombatWonInvoke();
    static void OnCombatLostInvoke();
    static void OnTimeChangedInvoke(float timeLeft);
    static void OnBeginBoonSelectionRoundInvoke();
    static void OnBoonSelectionConfirmedInvoke(int timeRemaining);
};

}  // namespace vxc
