#pragma once
// The live match: one instance under FirestoreData, changed in place by SetMatchData so that
// every holder sees the latest state. So far it carries the match id and the challenger's
// name; the other document fields come with the match document.

#include <memory>
#include <optional>
#include <string>

namespace vxc {

class MatchData : public std::enable_shared_from_this<MatchData> {
public:
    std::optional<std::string> NameChallenger;

    const std::string& GetUid() const { return _uid; }
    // Ignores an empty id; otherwise stores it and makes it the current match id
    // (LocalDataStorage.CachedAPIData.MatchUid).
    void SetUid(const std::string& uid);

    // Makes this record equal to `matchData`: its fields are copied, its id through SetUid (so
    // an empty id keeps this record's). Then, when this record has an id, raises
    // DataEvents.OnMatchDataChanged with it. A null source throws std::invalid_argument
    // ("matchData") and changes nothing.
    void SetMatchData(const std::shared_ptr<const MatchData>& matchData);

private:
    std::string _uid;
};

}  // namespace vxc
