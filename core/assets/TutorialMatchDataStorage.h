#pragma once
// The match the tutorial starts from (asset "TutorialMatchDataStorage"): the match document's
// fields under "_tutorialMatchData" (names, healths, species of both sides), and the two sides'
// aliens, which a document does not carry, under "_alienChallengerData" and "_alienOpponentData".

#include <memory>
#include <optional>
#include <tuple>

#include "core/match/MatchData.h"
#include "core/records/OwnedAlien.h"
#include "platform/json/Field.h"
#include "platform/json/Json.h"

namespace vxc {

class TutorialMatchDataStorage {
public:
    static constexpr char ASSET_NAME[] = "TutorialMatchDataStorage";

    // Throws AssetError when the asset cannot be read or its match is no match document.
    static TutorialMatchDataStorage Load();

    // A new record of the stored match with its two aliens (absent ones stay null); every call
    // gives a record of its own, so the tutorial never changes the template.
    std::shared_ptr<MatchData> GetMatchData() const;

    static constexpr auto Fields() {
        using platform::json::Field;
        using T = TutorialMatchDataStorage;
        return std::tuple{Field("_tutorialMatchData", &T::_tutorialMatchData),
                          Field("_alienChallengerData", &T::_alienChallengerData),
                          Field("_alienOpponentData", &T::_alienOpponentData)};
    }

private:
    platform::json::Json _tutorialMatchData;
    std::optional<OwnedAlien> _alienChallengerData;
    std::optional<OwnedAlien> _alienOpponentData;
};

}  // namespace vxc
