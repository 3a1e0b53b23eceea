#pragma once
// The match-history tab of the profile and its rows. The system has no source of past matches,
// so the rows are designer content: a day's block (DayMatchHistory) holds one MatchField per
// match of that day; the panel itself is a full-screen ProfilePanel and does nothing more.
//
// Templates: "MatchField" (texts "YourName", "EnemyName", "DateTime", "MatchResult", images
// "YourAlienImage", "EnemyAlienImage"); "DayMatchHistory" (its rows go under "Matches").

#include <string>

#include "collection/profile/ProfilePanel.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vxc {

class MatchField : public engine::Component {
public:
    static constexpr char TEMPLATE_NAME[] = "MatchField";

    engine::Text* YourName() const { return _yourName.Get(); }
    engine::Text* EnemyName() const { return _enemyName.Get(); }
    engine::Image* YourAlienImage() const { return _yourAlienImage.Get(); }
    engine::Image* EnemyAlienImage() const { return _enemyAlienImage.Get(); }
    engine::Text* DateTime() const { return _dateTime.Get(); }
    engine::Text* MatchResult() const { return _matchResult.Get(); }

    static void RegisterTemplate();

private:
    engine::Ref<engine::Text> _yourName;
    engine::Ref<engine::Text> _enemyName;
    engine::Ref<engine::Image> _yourAlienImage;
    engine::Ref<engine::Image> _enemyAlienImage;
    engine::Ref<engine::Text> _dateTime;
    engine::Ref<engine::Text> _matchResult;
};

class DayMatchHistory : public engine::Component {
public:
    static constexpr char TEMPLATE_NAME[] = "DayMatchHistory";

    const std::string& MatchTemplate() const { return _matchTemplate; }
    engine::GameObject* MatchSpawnTransform() const { return _matchSpawnTransform.Get(); }

    static void RegisterTemplate();

private:
    std::string _matchTemplate = MatchField::TEMPLATE_NAME;
    engine::Ref<engine::GameObject> _matchSpawnTransform;
};

class MatchHistoryPanel : public ProfilePanel {
public:
    const std::string& DayMatchHistoryTemplate() const { return _dayMatchHistoryTemplate; }
    engine::GameObject* DayMatchHistorySpawnTransform() const { return _dayMatchHistorySpawnTransform.Get(); }

    // Designer set-up: where the day blocks go.
    void SetDayMatchHistorySpawnTransform(engine::GameObject* spawn) {
        _dayMatchHistorySpawnTransform = spawn;
    }

private:
    std::string _dayMatchHistoryTemplate = DayMatchHistory::TEMPLATE_NAME;
    engine::Ref<engine::GameObject> _dayMatchHistorySpawnTransform;
};

}  // namespace vxc
