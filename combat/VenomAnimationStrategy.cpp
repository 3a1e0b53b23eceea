/*
 * Hands the whole attack to the base class's PlayShot and returns its routine, adding no step of
 * its own.
 */
#include "combat/VenomAnimationStrategy.h"

namespace vxc {

engine::Routine VenomAnimationStrategy::Play(bool isChallengerAttacking, engine::Transform& challenger,
                                             engine::Transform& opponent, const AttackData& attackData) {
    return PlayShot(isChallengerAttacking, challenger, opponent, attackData);
}

}  // namespace vxc
