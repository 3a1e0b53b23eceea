/*
 * Passes each raiser's call on to one static event, so the code that raises and the code that
 * listens share nothing but the event; the handlers have run by the time the raiser returns.
 */
#include "combat/CombatEvents.h"

namespace vxc {

void CombatEvents::OnBeginChallengerTurnInvoke() { OnBeginChallengerTurn.Invoke(); }
void CombatEvents::OnBeginOpponentTurnInvoke() { OnBeginOpponentTurn.Invoke(); }
// Feeds OnEndTurnEnded, the one pair here whose two names differ.
void CombatEvents::OnRoundEndInvoke() { OnEndTurnEnded.Invoke(); }
void CombatEvents::OnChallengerDamageReceivedInvoke() { OnChallengerDamageReceived.Invoke(); }
void CombatEvents::OnOpponentDamageReceivedInvoke() { OnOpponentDamageReceived.Invoke(); }
void CombatEvents::OnCombatWonInvoke() { OnCombatWon.Invoke(); }
void CombatEvents::OnCombatLostInvoke() { OnCombatLost.Invoke(); }
void CombatEvents::OnTimeChangedInvoke(float timeLeft) { OnTimeChanged.Invoke(timeLeft); }
void CombatEvents::OnBeginBoonSelectionRoundInvoke() { OnBeginBoonSelectionRound.Invoke(); }
void CombatEvents::OnBoonSelectionConfirmedInvoke(int timeRemaining) {
    OnBoonSelectionConfirmed.Invoke(timeRemaining);
}

}  // namespace vxc
