/*
 * Holds the live match records and announces each replacement. A setter moves the new value into
 * its member before raising the event with that member.
 */
#include "core/state/FirestoreData.h"

#include <utility>

#include "core/state/DataEvents.h"

namespace vxc {

// The three records start non-null. Only the match record is sure to stay so, as it has no setter;
// the others can be set to null later.
FirestoreData::FirestoreData()
    : _battleArenaModeData(std::make_shared<BattleArenaModeData>()),
      _matchData(std::make_shared<MatchData>()),
      _waitlistData(std::make_shared<WaitlistData>()) {}

void FirestoreData::SetBattleArenaModeData(std::shared_ptr<BattleArenaModeData> value) {
    _battleArenaModeData = std::move(value);
    // Passes the member, because the parameter has been moved from and is now null.
    DataEvents::OnBattleArenaModeDataChangedInvoke(_battleArenaModeData);
}

void FirestoreData::SetReactionData(std::optional<std::vector<ReactionData>> value) {
    _reactionData = std::move(value);
    DataEvents::OnReactionDataChangedInvoke(_reactionData);
}

void FirestoreData::SetWaitlistData(std::shared_ptr<WaitlistData> value) {
    _waitlistData = std::move(value);
    DataEvents::OnWaitlistDataChangedInvoke(_waitlistData);
}

}  // namespace vxc
