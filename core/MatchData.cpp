/*
 * Copies a snapshot into the live record in place and then announces that record, mirroring the
 * match id into the cached API data on the way.
 */
#include "core/MatchData.h"

#include <stdexcept>

#include "core/CachedAPIData.h"
#include "core/DataEvents.h"
#include "core/LocalDataStorage.h"

namespace vxc {

void MatchData::SetUid(const std::string& uid) {
    if (uid.empty()) return;
    _uid = uid;
    LocalDataStorage* storage = LocalDataStorage::Instance();
    // Without a storage instance or its cached data, the id is kept in _uid alone.
    if (storage && storage->CachedAPIData) storage->CachedAPIData->MatchUid = uid;
}

void MatchData::SetMatchData(const std::shared_ptr<const MatchData>& matchData) {
    if (!matchData) throw std::invalid_argument("matchData");
    NameChallenger = matchData->NameChallenger;
    SetUid(matchData->_uid);
    // The name is already copied by now, so a record still without an id changes but raises no
    // event.
    if (_uid.empty()) return;
    std::shared_ptr<MatchData> self = weak_from_this().lock();
    // A record outside a shared_ptr is still passed, without ownership.
    if (!self) self = std::shared_ptr<MatchData>(std::shared_ptr<MatchData>(), this);
    DataEvents::OnMatchDataChangedInvoke(self);
}

}  // namespace vxc
