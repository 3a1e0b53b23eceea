/*
 * Holds the player's records and announces replacements through DataEvents. Each setter that
 * announces stores its value first, so a handler that reads the getter sees the new record. The
 * match result also carries a match id, which both overloads update before their event, and
 * HasSurrenderResultOf relies on that pairing.
 */
#include "core/state/PlayerData.h"

#include <utility>

#include "core/state/DataEvents.h"

namespace vxc {

PlayerData::PlayerData()
    : _matchResultData(std::make_shared<MatchResultData>()),
      _playerOnboardData(std::make_shared<PlayerOnboardData>()),
      _alienData(std::make_shared<AlienData>()),
      _eggData(std::make_shared<EggData>()),
      _playerProfileData(std::make_shared<PlayerProfileData>()),
      _userDetails(std::make_shared<UserDetails>()) {}

void PlayerData::SetMatchResultData(std::shared_ptr<MatchResultData> value) {
    _matchResultData = std::move(value);
    // A result stored without an id must not inherit the previous one, or an old match would seem
    // to own the new result.
    _matchResultMatchUid.clear();
    DataEvents::OnMatchResultDataChangedInvoke(_matchResultData);
}

void PlayerData::SetPlayerOnboardData(std::shared_ptr<PlayerOnboardData> value) {
    _playerOnboardData = std::move(value);
    DataEvents::OnPlayerOnboardedDataChangedInvoke(_playerOnboardData);
}

void PlayerData::SetAlienData(std::shared_ptr<AlienData> value) {
    _alienData = std::move(value);
    DataEvents::OnAlienDataChangedInvoke(_alienData);
}

void PlayerData::SetEggData(std::shared_ptr<EggData> value) {
    _eggData = std::move(value);
    DataEvents::OnEggDataChangedInvoke(_eggData);
}

void PlayerData::SetPlayerProfileData(std::shared_ptr<PlayerProfileData> value) {
    _playerProfileData = std::move(value);
    DataEvents::OnPlayerProfileDataChangedInvoke(_playerProfileData);
}

void PlayerData::SetUserDetails(std::shared_ptr<UserDetails> value) { _userDetails = std::move(value); }

void PlayerData::SetMatchResultData(std::shared_ptr<MatchResultData> value, std::string matchUid) {
    _matchResultData = std::move(value);
    _matchResultMatchUid = std::move(matchUid);
    DataEvents::OnMatchResultDataChangedInvoke(_matchResultData);
}

bool PlayerData::HasSurrenderResultOf(const std::string& matchUid) const {
    // The record can be null after a setter call. The empty-id test matters because a result
    // stored without an id leaves _matchResultMatchUid empty, and "" would equal "".
    return _matchResultData && _matchResultData->Surrender && !matchUid.empty() &&
           _matchResultMatchUid == matchUid;
}

}  // namespace vxc
