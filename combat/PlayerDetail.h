#pragma once
// PlayerDetail: the popup with one alien of the match: its stats, portrait and name, and the
// boons its side chose so far (refreshed from every match-record change while it is open). The
// record is the tutorial's while the tutorial match runs, else the live one. With `enemy` it
// shows the other player's alien under "OPPONENT", else the local one under "MY ALIEN".
//
// Template "PlayerDetail": root "PlayerDetail" with "Header", "AlienName", "AlienIcon",
// "ActiveBoons", "Stats" (the AlienStats widget, laid out by BuildStats) and "CloseButton".

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/match/MatchData.h"
#include "core/screens/Popup.h"
#include "core/widgets/AlienStats.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vxc {

class PlayerDetail : public Popup {
public:
    static constexpr char TEMPLATE_NAME[] = "PlayerDetail";
    static constexpr char HEADER_OPPONENT[] = "OPPONENT";
    static constexpr char HEADER_MY_ALIEN[] = "MY ALIEN";
    static constexpr char BOONS_SEPARATOR[] = ", ";

    struct Widgets {
        AlienStats* alienStats = nullptr;
        engine::Text* activeBoons = nullptr;
        engine::Image* alienIcon = nullptr;
        engine::Text* alienName = nullptr;
        engine::Text* header = nullptr;
    };
    void SetWidgets(const Widgets& widgets);

    void Init(bool enemy);
    void SetAlienDetail(const std::shared_ptr<OwnedAlien>& alien);
    void SetBoonsText(const std::optional<std::vector<std::string>>& upgrades);
    void OnMatchDataChanged(const std::shared_ptr<MatchData>& data);

    static void RegisterTemplate();

    // Lays out an alien's stats panel under `parent`: texts "SkillLevel", "AttackOneDamage",
    // "AttackTwoDamage", "AttackSpecialDamage", "Defense", "Health", images "AttackOneType",
    // "AttackTwoType", "AttackSpecialType", and resistance rows "Resistance0".."Resistance3"
    // (each "Icon" and "Amount"), with the shipped attack-type icons when they can be read.
    static AlienStats& BuildStats(engine::GameObject& parent, const std::string& name);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static std::shared_ptr<MatchData> Record();

    engine::Ref<AlienStats> _alienStats;
    engine::Ref<engine::Text> _activeBoons;
    engine::Ref<engine::Image> _alienIcon;
    engine::Ref<engine::Text> _alienName;
    engine::Ref<engine::Text> _header;
    bool _challenger = false;
    engine::Subscription _matchDataSubscription;
};

}  // namespace vxc
