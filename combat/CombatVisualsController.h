#pragma once
// CombatVisualsController: draws a match on the combat scene. The local player is always shown
// on "my" side (the challenger renderer, my info panel, the action labels), whichever side of
// the record the player holds. It follows the engine's events (turn arrows, the bottom panel:
// actions on the own turn, the waiting panel on the other's, the boons panel in a boon round;
// health bars; the timer texts), and ends the match with the result popup.
//
// - Init sets up the scene from the record; a record without both player names is a match that
//   is over already: the result is fetched instead (one fetch per scene, MatchResultFetch).
// - A snapshot in a surrender state, or a stored surrender result of this match, fetches the
//   result once; the stored result of this match opens the result popup once (scaled to 0.7,
//   its close button leaving through the scene's one exit). A result of another match, or the
//   empty one a closed popup leaves, opens nothing.
// - After a boon confirmation the bottom panel stays empty until the record is back in
//   Challenger_Choose_Attack.
// - A species without a picture, an attack type without an icon, an unset widget: shown empty.
// Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "combat/AnimationController.h"
#include "combat/PlayerAlienInfoPanel.h"
#include "core/assets/AttackTypeIconStorage.h"
#include "core/assets/Sprite.h"
#include "core/assets/SpriteStorage.h"
#include "core/common/AttackType.h"
#include "core/common/IAPICallback.h"
#include "core/match/MatchData.h"
#include "core/records/MatchResultData.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Task.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

namespace vxc {

// One action button's label and attack-type icon (the defence button has no icon).
struct ActionButton {
    engine::Ref<engine::Text> _actionNameField;
    engine::Ref<engine::Image> _actionTypeIcon;

    void SetActionButton(const std::string& actionName, const std::optional<Sprite>& actionIcon);
};

// The labels of the four action buttons.
struct ActionsPanel {
    ActionButton _attackOneAction;
    ActionButton _attackTwoAction;
    ActionButton _specialAction;
    ActionButton _defenseAction;

    void SetActionPanel(const std::string& attackOneName, AttackType attackOneType,
                        const std::string& attackTwoName, AttackType attackTwoType,
                        const std::string& specialAttackName, AttackType specialAttackType,
                        const std::string& defenseActionName,
                        const AttackTypeIconStorage* attackTypeIconStorage);
};

class CombatVisualsController : public engine::Component, public IAPICallback {
public:
    static constexpr char WAITING_FOR_ENEMY_TEXT[] = "ENEMY'S TURN";
    static constexpr float POPUP_SCALE = 0.7f;

    enum class PanelType : int { NONE = 0, BOONS = 1, ACTIONS = 2, WAITING_FOR_ENEMY = 3 };

    // Designer set-up.
    engine::Ref<engine::SpriteRenderer> _background;
    std::string _openUniverseSprite;
    std::string _battleArenaSprite;
    engine::Ref<engine::SpriteRenderer> _challengerAlienSprite;
    ActionsPanel _challengerActionsPanel;
    PlayerAlienInfoPanel _myInfoPanel;
    engine::Ref<engine::SpriteRenderer> _opponentAlienSprite;
    PlayerAlienInfoPanel _enemyInfoPanel;
    engine::Ref<engine::GameObject> _combatPanel;
    engine::Ref<engine::GameObject> _boonsPanel;
    engine::Ref<engine::GameObject> _actionsPanel;
    engine::Ref<engine::GameObject> _waitingForEnemyPanel;
    std::optional<SpriteStorage> _alienSprites;
    std::optional<AttackTypeIconStorage> _attackTypeIconStorage;
    engine::Ref<engine::Text> _actionsTimerField;
    engine::Ref<engine::Text> _waitingForEnemyTimerField;
    engine::Ref<engine::Text> _waitingForEnemyTextField;
    std::string _surrenderPopup;
    engine::Ref<engine::GameObject> _spawnTransform;
    engine::Ref<AnimationController> _animationController;
    // Set by the scene: leaving goes through the tutorial scene's exit.
    bool _tutorialScene = false;

    // Called once by the scene start-up.
    engine::Task<void> Init(std::shared_ptr<MatchData> matchData, bool isTutorial,
                            bool hasPlayedCombatTutorial);
    // Opens the result popup once, for a stored result of this match.
    void OnMatchResultDataChanged(const std::shared_ptr<MatchResultData>& data);
    void ShowPanel(PanelType panelType);
    void SetBottomPanel(bool isMyTurn);

    // IAPICallback: OnSuccess does nothing; OnError shows the message, then after 2 s of game
    // time leaves for the menu.
    void OnSuccess() override {}
    void OnError(const std::string& errorMessage) override;

    const std::shared_ptr<MatchData>& Match() const { return _matchData; }
    bool IsTutorial() const { return _isTutorial; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool IsMine(bool challengerSide) const;
    void SetUpScene();
    void UpdateHealthBars();
    void SetTurnArrows(bool mine, bool theirs);
    // The turn of the challenger's side, or of the opponent's.
    void OnBeginTurn(bool challengerSide);
    void OnTimeChanged(float turnTime);
    void OnBeginBoonSelectionRound();
    void OnBoonSelectionConfirmed(int timeRemaining);
    engine::Routine AfterBoonConfirmedRoutine();
    void OnMatchDataChanged(const std::shared_ptr<MatchData>& data);
    // The scene's one result fetch; a failure leaves for the menu.
    engine::Task<void> FetchResult();
    // The id of the match shown: the record's, else the current match's.
    std::string MatchId() const;

    bool _isTutorial = false;
    std::shared_ptr<MatchData> _matchData;
    bool _surrenderSeen = false;
    bool _popupShown = false;
    engine::RoutineHandle _afterBoonCo;
    engine::Subscription _challengerDamage;
    engine::Subscription _boonRound;
    engine::Subscription _boonConfirmed;
    engine::Subscription _opponentDamage;
    engine::Subscription _challengerTurn;
    engine::Subscription _opponentTurn;
    engine::Subscription _timeChanged;
    engine::Subscription _matchDataChanged;
    engine::Subscription _matchResultChanged;
};

}  // namespace vxc
