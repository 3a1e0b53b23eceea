#include "combat/VenomAnimationStrategy.h"

namespace vxc {

engine::Routine VenomAnimationStrategy::Play(bool isChallengerAttacking, engine::Transform& challenger,
                                             engine::Transform& opponent, const AttackData& attackData) {
    engine::Transform& attacker = isChallengerAttacking ? challenger : opponent;
    engine::Transform& defender = isChallengerAttacking ? opponent : challenger;
    return PlayShot(isChallengerAttacking, attacker, defender, attackData);
}

}  // namespace vxc
