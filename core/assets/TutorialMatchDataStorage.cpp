/*
 * Keeps the tutorial's match as JSON and parses it anew for each record. Load parses it once just
 * to reject a bad asset early.
 */
#include "core/assets/TutorialMatchDataStorage.h"

#include "core/assets/Assets.h"

namespace vxc {

TutorialMatchDataStorage TutorialMatchDataStorage::Load() {
    auto storage = Assets::Load<TutorialMatchDataStorage>(ASSET_NAME);
    auto read = MatchData::ReadJson(storage._tutorialMatchData);
    if (read.Failed() || !read.HasValue()) {
        throw AssetError(std::string("[Assets] Load: \"") + ASSET_NAME +
                         "\" holds no match: " + (read.Failed() ? read.Error() : "empty"));
    }
    return storage;
}

std::shared_ptr<MatchData> TutorialMatchDataStorage::GetMatchData() const {
    auto read = MatchData::ReadJson(_tutorialMatchData);
    // A storage not made by Load may hold no readable match; a default record then stands in.
    auto match = read.HasValue() ? read.Value() : std::make_shared<MatchData>();
    // Each alien is copied into a new object that belongs to the record.
    if (_alienChallengerData)
        match->AlienChallengerData = std::make_shared<OwnedAlien>(*_alienChallengerData);
    if (_alienOpponentData) match->AlienOpponentData = std::make_shared<OwnedAlien>(*_alienOpponentData);
    return match;
}

}  // namespace vxc
