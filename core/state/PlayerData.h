#pragma once
// PlayerData: the signed-in player's records. Every member starts as an empty record, so a reader
// before the first fetch finds defaults, never null (a setter may still store null). Each setter
// stores the value, then raises its DataEvents event with the stored value; UserDetails raises
// nothing. Records are shared: a setter replaces the reference, holders of the old record keep
// it, stale but valid. A subscriber's exception reaches the setter's caller.

#include <memory>
#include <string>

#include "core/records/AlienData.h"
#include "core/records/EggData.h"
#include "core/records/MatchResultData.h"
#include "core/records/PlayerOnboardData.h"
#include "core/records/PlayerProfileData.h"
#include "core/records/UserDetails.h"

namespace vxc {

class PlayerData {
public:
    PlayerData();

    const std::shared_ptr<MatchResultData>& GetMatchResultData() const { return _matchResultData; }
    // Raises OnMatchResultDataChanged.
    void SetMatchResultData(std::shared_ptr<MatchResultData> value);

    const std::shared_ptr<PlayerOnboardData>& GetPlayerOnboardData() const { return _playerOnboardData; }
    // Raises OnPlayerOnboardedDataChanged.
    void SetPlayerOnboardData(std::shared_ptr<PlayerOnboardData> value);

    const std::shared_ptr<AlienData>& GetAlienData() const { return _alienData; }
    // Raises OnAlienDataChanged.
    void SetAlienData(std::shared_ptr<AlienData> value);

    const std::shared_ptr<EggData>& GetEggData() const { return _eggData; }
    // Raises OnEggDataChanged.
    void SetEggData(std::shared_ptr<EggData> value);

    const std::shared_ptr<PlayerProfileData>& GetPlayerProfileData() const { return _playerProfileData; }
    // Raises OnPlayerProfileDataChanged.
    void SetPlayerProfileData(std::shared_ptr<PlayerProfileData> value);

    const std::shared_ptr<UserDetails>& GetUserDetails() const { return _userDetails; }
    // Raises nothing.
    void SetUserDetails(std::shared_ptr<UserDetails> value);

    // The match the stored result belongs to: the id it was fetched with, empty for a result
    // stored without one. A surrender result counts only for its own match.
    const std::string& GetMatchResultMatchUid() const { return _matchResultMatchUid; }
    // Stores the result with its match id, then raises OnMatchResultDataChanged.
    void SetMatchResultData(std::shared_ptr<MatchResultData> value, std::string matchUid);
    // The stored result is a surrender of the match `matchUid` (never for an empty id).
    bool HasSurrenderResultOf(const std::string& matchUid) const;

private:
    std::shared_ptr<MatchResultData> _matchResultData;
    std::shared_ptr<PlayerOnboardData> _playerOnboardData;
    std::shared_ptr<AlienData> _alienData;
    std::shared_ptr<EggData> _eggData;
    std::shared_ptr<PlayerProfileData> _playerProfileData;
    std::shared_ptr<UserDetails> _userDetails;
    std::string _matchResultMatchUid;
};

}  // namespace vxc
