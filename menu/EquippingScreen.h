#pragma once
// EquippingScreen: the alien pick, one class for two templates: GameScreenType EquippingOne (the
// challenger picks first) and EquippingTwo (the opponent second, shown the challenger's alien).
//
// At start: one tile per eligible alien (healthy, not in a match; BattleArenaAlienSlot with the
// equipping flag), then empty tiles up to MaxAliens; the first tile is selected and its stats
// shown; the pick countdown runs in real time ("<color=purple>{i}s</color>", the pick button
// blinking over the last ten seconds) and surrenders for the player at 0. In an arena match a
// tile whose alien no arena lists cannot be picked: the button reads "CANNOT BE <br> SELECTED" and
// is off, the countdown text hidden.
//
// SelectAlien sends the selected alien; with none selected nothing is sent and the Error popup
// says so. The pick button stays off from the pick until its outcome, whatever tile is clicked
// meanwhile. A pick the server refuses (an error reply) or that fails shows the Error popup and
// makes the button usable again; only an accepted pick starts the wait for the document to show
// it, then the waiting screen opens and this one goes. A surrender state (either side's) stops
// everything and fetches the match result (an error: main menu, Error popup, screen destroyed);
// the surrender result opens the match result popup over the screen, whose close button closes
// the screen (to the main menu). A turn state seen while picking (the match went on without this
// screen) switches to the combat scene.
//
// Templates "EquippingScreenOne" and "EquippingScreenTwo": "Slots/Content/Grid" (the tiles),
// "TimeToSelect", "AlienStats", "AlienIcon", "SurrenderButton", "PickAlienButton" (label
// "Label"); the second also "EnemyAlienName", "EnemyAlienStats", "EnemyAlienIcon". The result
// popup is created from IMatchResultPopup::TEMPLATE_NAME.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/assets/Sprite.h"
#include "core/match/MatchData.h"
#include "core/records/MatchResultData.h"
#include "core/screens/BaseScreen.h"
#include "core/widgets/AlienStats.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menu/BattleArenaAlienSlot.h"

namespace vxc {

class EquippingScreen : public BaseScreen {
public:
    static constexpr char TEMPLATE_NAME_ONE[] = "EquippingScreenOne";
    static constexpr char TEMPLATE_NAME_TWO[] = "EquippingScreenTwo";
    static constexpr char PICK_ALIEN_BUTTON_TEXT_AVAILABLE[] = "SELECT";
    static constexpr char PICK_ALIEN_BUTTON_TEXT_UNAVAILABLE[] = "CANNOT BE <br> SELECTED";
    static constexpr char NO_ALIEN_SELECTED[] = "Select an alien to fight with.";
    static constexpr int BLINK_SECONDS = 10;

    struct Widgets {
        engine::GameObject* slotSpawnTransform = nullptr;
        engine::GameObject* contentTransform = nullptr;
        engine::Text* timeToSelect = nullptr;
        AlienStats* alienStats = nullptr;
        engine::Image* alienIcon = nullptr;
        engine::Text* enemyAlienName = nullptr;
        AlienStats* enemyAlienStats = nullptr;
        engine::Image* enemyAlienIcon = nullptr;
        engine::Button* surrenderButton = nullptr;
        engine::Button* pickAlienButton = nullptr;
        engine::Image* pickAlienButtonGraphic = nullptr;
        engine::Text* pickAlienButtonText = nullptr;
    };
    void SetWidgets(const Widgets& widgets);
    void SetOccupiedSprite(std::optional<Sprite> sprite) { _occupiedSprite = std::move(sprite); }

    void SelectAlien();
    void Surrender();
    void OnSlotClicked(AlienSlot& slot);
    void OnMatchDataChanged(const std::shared_ptr<MatchData>& data);
    void OnMatchResultDataChanged(const std::shared_ptr<MatchResultData>& data);

    std::vector<BattleArenaAlienSlot*> Slots() const;
    BattleArenaAlienSlot* CurrentSlot() const { return _currentSlot.Get(); }

    static void RegisterTemplates();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void BuildSlots(const std::vector<OwnedAlien>& aliens);
    void ShowStats(BattleArenaAlienSlot* slot);
    void SetPickButton(bool available);
    void PaintPickButton(bool white);
    engine::Routine StartTimeToSelect();
    engine::Routine Pick(std::string alienUid);
    engine::Routine WaitForPick();
    engine::Routine FetchResult();
    engine::Routine ShowEnemyAlien();

    engine::Ref<engine::GameObject> _slotSpawnTrasnform;
    engine::Ref<engine::GameObject> _contentTrasnform;
    engine::Ref<engine::Text> _timeToSelect;
    engine::Ref<AlienStats> _alienStats;
    engine::Ref<engine::Image> _alienIcon;
    engine::Ref<engine::Text> _enemyAlienName;
    engine::Ref<AlienStats> _enemyAlienStats;
    engine::Ref<engine::Image> _enemyAlienIcon;
    engine::Ref<engine::Button> _surrenderButton;
    engine::Ref<engine::Button> _pickAlienButton;
    engine::Ref<engine::Image> _pickAlienButtonGraphic;
    engine::Ref<engine::Text> _pickAlienButtonText;
    std::optional<Sprite> _occupiedSprite = Sprite{"occupied_slot"};
    std::vector<engine::Ref<BattleArenaAlienSlot>> _alienSlots;
    std::vector<engine::SubscriptionId> _slotSubscriptions;
    engine::Ref<BattleArenaAlienSlot> _currentSlot;
    engine::RoutineHandle _startTimeToSelectCo;
    engine::Subscription _matchDataChanged;
    engine::Subscription _matchResultDataChanged;
    bool _leaving = false;
    // A pick is on its way or waits for the document.
    bool _picking = false;
};

}  // namespace vxc
