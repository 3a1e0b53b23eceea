/*
 * Passes the whole attack to PlayShot and returns its routine, adding no steps of its own.
 */
#include "combat/PlasmaShotAnimationStrategy.h"

namespace vxc {

engine::Routine PlasmaShotAnimationStrategy::Play(bool isChallengerAttacking, engine::Transform& challenger,
                                                  engine::Transform& opponent, const AttackData& attackData) {
    return PlayShot(isChallengerAttacking, challenger, opponent, attackData);
}

}  // namespace vxc
