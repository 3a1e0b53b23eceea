#pragma once
// FirestoreData: the live match state fed by the cloud documents. One instance under
// LocalDataStorage, replaced whole at sign-out. Its MatchData is never replaced, only changed
// in place; the other setters store, then raise their DataEvents event with the stored value,
// on every assignment, equal value or not.

#include <memory>
#include <optional>
#include <vector>

#include "core/match/BattleArenaModeData.h"
#include "core/match/MatchData.h"
#include "core/match/ReactionData.h"
#include "core/match/WaitlistData.h"

namespace vxc {

class FirestoreData {
public:
    // A new arena-mode record (flag false), a blank match, a blank waiting list; no reactions.
    FirestoreData();

    const std::shared_ptr<BattleArenaModeData>& GetBattleArenaModeData() const {
        return _battleArenaModeData;
    }
    // Raises OnBattleArenaModeDataChanged.
    void SetBattleArenaModeData(std::shared_ptr<BattleArenaModeData> value);

    const std::shared_ptr<MatchData>& GetMatchData() const { return _matchData; }

    const std::optional<std::vector<ReactionData>>& GetReactionData() const { return _reactionData; }
    // Raises OnReactionDataChanged.
    void SetReactionData(std::optional<std::vector<ReactionData>> value);

    const std::shared_ptr<WaitlistData>& GetWaitlistData() const { return _waitlistData; }
    // Raises OnWaitlistDataChanged.
    void SetWaitlistData(std::shared_ptr<WaitlistData> value);

private:
    std::shared_ptr<BattleArenaModeData> _battleArenaModeData;
    std::shared_ptr<MatchData> _matchData;
    std::optional<std::vector<ReactionData>> _reactionData;
    std::shared_ptr<WaitlistData> _waitlistData;
};

}  // namespace vxc
