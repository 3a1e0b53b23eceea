/*
 * Draws one match from a shared record and turns combat events into changes of the scene's
 * widgets. Init stores the record and either fills the scene from it or, when a player name is
 * missing, fetches the finished match's result. After that the event handlers reread the same
 * record, so new health or state shows up only when that object itself is updated. Sides are
 * converted from challenger and opponent to mine and theirs through IsPlayerOne. A surrender leads
 * to the result fetch, and the stored result then arrives as a separate event that opens the
 * popup. The flags _surrenderSeen and _popupShown keep these last two steps from running again,
 * even after the component is disabled and enabled.
 */
#include "combat/CombatVisualsController.h"

#include <cmath>
#include <utility>

#include "combat/BoonsPanelController.h"
#include "combat/CombatEvents.h"
#include "combat/CombatSceneExit.h"
#include "combat/MatchResultFetch.h"
#include "combat/SurrenderPopup.h"
#include "combat/TutorialManager.h"
#include "core/match/BattleArenaModeData.h"
#include "core/match/WaitlistData.h"
#include "core/state/DataEvents.h"
#include "core/state/LocalDataStorage.h"
#include "engine/Templates.h"

namespace vxc {
namespace {

LocalDataStorage* Storage() { return LocalDataStorage::Instance(); }

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

// Without an icon the sprite name is set to empty, so a picture from an earlier call does not stay
// on the button.
void ActionButton::SetActionButton(const std::string& actionName, const std::optional<Sprite>& actionIcon) {
    if (_actionNameField) _actionNameField->SetText(actionName);
    if (_actionTypeIcon) _actionTypeIcon->SetSprite(actionIcon ? actionIcon->Name : "");
}

void ActionsPanel::SetActionPanel(const std::string& attackOneName, AttackType attackOneType,
                                  const std::string& attackTwoName, AttackType attackTwoType,
                                  const std::string& specialAttackName, AttackType specialAttackType,
                                  const std::string& defenseActionName,
                                  const AttackTypeIconStorage* attackTypeIconStorage) {
    // A null storage gives the same result as a type without an icon, so the buttons still get
    // their names.
    auto icon = [attackTypeIconStorage](AttackType type) {
        return attackTypeIconStorage ? attackTypeIconStorage->GetIcon(type) : std::optional<Sprite>();
    };
    _attackOneAction.SetActionButton(attackOneName, icon(attackOneType));
    _attackTwoAction.SetActionButton(attackTwoName, icon(attackTwoType));
    _specialAction.SetActionButton(specialAttackName, icon(specialAttackType));
    _defenseAction.SetActionButton(defenseActionName, std::nullopt);
}

// Either damage event refreshes both health bars, since UpdateHealthBars rereads the whole record.
// The subscriptions capture this and are kept in members, so they must be released in OnDisable.
void CombatVisualsController::OnEnable() {
    _challengerDamage =
        engine::Subscription(CombatEvents::OnChallengerDamageReceived, [this] { UpdateHealthBars(); });
    _boonRound = engine::Subscription(CombatEvents::OnBeginBoonSelectionRound,
                                      [this] { OnBeginBoonSelectionRound(); });
    _boonConfirmed = engine::Subscription(CombatEvents::OnBoonSelectionConfirmed, [this](int timeRemaining) {
        OnBoonSelectionConfirmed(timeRemaining);
    });
    _opponentDamage =
        engine::Subscription(CombatEvents::OnOpponentDamageReceived, [this] { UpdateHealthBars(); });
    _challengerTurn =
        engine::Subscription(CombatEvents::OnBeginChallengerTurn, [this] { OnBeginTurn(true); });
    _opponentTurn = engine::Subscription(CombatEvents::OnBeginOpponentTurn, [this] { OnBeginTurn(false); });
    _timeChanged = engine::Subscription(CombatEvents::OnTimeChanged, [this](float t) { OnTimeChanged(t); });
    // Each of these ends at its first use and does not come back.
    if (!_surrenderSeen) {
        _matchDataChanged = engine::Subscription(
            DataEvents::OnMatchDataChanged,
            [this](const std::shared_ptr<MatchData>& data) { OnMatchDataChanged(data); });
    }
    if (!_popupShown) {
        _matchResultChanged = engine::Subscription(
            DataEvents::OnMatchResultDataChanged,
            [this](const std::shared_ptr<MatchResultData>& data) { OnMatchResultDataChanged(data); });
    }
}

// Only the subscriptions are dropped here. The record and the two flags stay, so OnEnable can
// restore the listeners that still have work to do.
void CombatVisualsController::OnDisable() {
    _challengerDamage.Reset();
    _boonRound.Reset();
    _boonConfirmed.Reset();
    _opponentDamage.Reset();
    _challengerTurn.Reset();
    _opponentTurn.Reset();
    _timeChanged.Reset();
    _matchDataChanged.Reset();
    _matchResultChanged.Reset();
}

engine::Task<void> CombatVisualsController::Init(std::shared_ptr<MatchData> matchData, bool isTutorial,
                                                 bool hasPlayedCombatTutorial) {
    const LocalDataStorage* storage = Storage();
    // Missing storage, missing stored data or missing mode data all end as a null mode, which
    // selects the open universe background below.
    const auto& mode =
        storage && storage->FirestoreData ? storage->FirestoreData->GetBattleArenaModeData() : nullptr;
    if (_background)
        _background->SetSprite(mode && mode->BattleArenaMode ? _battleArenaSprite : _openUniverseSprite);
    if (_waitingForEnemyTextField) _waitingForEnemyTextField->SetText("");
    // Both renderers stay off until SetUpScene has given them their sprites. On the path that
    // fetches a result they are not switched on again.
    if (_challengerAlienSprite) _challengerAlienSprite->SetEnabled(false);
    if (_opponentAlienSprite) _opponentAlienSprite->SetEnabled(false);
    _matchData = std::move(matchData);

    // Both names must be present and non-empty. A record with only the challenger's name, for
    // example, takes the result path, as does a null record.
    const bool named = _matchData && _matchData->NameOpponent && !_matchData->NameOpponent->empty() &&
                       _matchData->NameChallenger && !_matchData->NameChallenger->empty();
    if (named) {
        SetUpScene();
    } else {
        // The match is over already: its stored result opens the popup.
        auto fetch = FetchResult();
        co_await fetch;
    }
    // Set only after the set-up or the awaited fetch, so IsTutorial() and the value ShowPanel
    // hands to the boons panel are false until this point.
    _isTutorial = isTutorial;
    if (_isTutorial && !hasPlayedCombatTutorial) {
        if (TutorialManager* tutorials = TutorialManager::Instance()) {
            tutorials->InstantiateTutorial(TutorialID::Combat, false);
        }
    }
}

bool CombatVisualsController::IsMine(bool challengerSide) const {
    // True when the given side is the local player's: player one matches the challenger side (true
    // == true), the other player matches the opponent side (false == false). Without a record the
    // answer is false for both sides, so a turn event then shows the enemy's turn.
    return _matchData && _matchData->IsPlayerOne() == challengerSide;
}

// Needs a non-null record, which Init checks before calling. The challenger renderer and its
// labels take the local player's alien even when that player is the opponent in the record.
void CombatVisualsController::SetUpScene() {
    const bool playerOne = _matchData->IsPlayerOne();
    const auto& mine = playerOne ? _matchData->AlienChallengerData : _matchData->AlienOpponentData;
    const auto& theirs = playerOne ? _matchData->AlienOpponentData : _matchData->AlienChallengerData;
    auto picture = [this](const std::shared_ptr<OwnedAlien>& alien, SpriteSize size) {
        return alien && _alienSprites ? _alienSprites->GetSprite(alien->Name, size) : std::optional<Sprite>();
    };
    // The two aliens use different picture sizes: Unique for the player's own, Default for the
    // enemy's.
    const std::optional<Sprite> mySprite = picture(mine, SpriteSize::Unique);
    const std::optional<Sprite> theirSprite = picture(theirs, SpriteSize::Default);
    if (_challengerAlienSprite) _challengerAlienSprite->SetSprite(mySprite ? mySprite->Name : "");
    if (_opponentAlienSprite) _opponentAlienSprite->SetSprite(theirSprite ? theirSprite->Name : "");
    // The animation controller receives the optionals themselves, so it can tell a missing picture
    // from a present one.
    if (_animationController) _animationController->SetUpBaseSprites(mySprite, theirSprite);
    if (_challengerAlienSprite) _challengerAlienSprite->SetEnabled(true);
    if (_opponentAlienSprite) _opponentAlienSprite->SetEnabled(true);

    // Without alien data a default OwnedAlien supplies the labels, so the panel is still filled.
    const OwnedAlien alien = mine ? *mine : OwnedAlien{};
    const AttackTypeIconStorage* icons = _attackTypeIconStorage ? &*_attackTypeIconStorage : nullptr;
    _challengerActionsPanel.SetActionPanel(
        alien.FirstAttackName, alien.FirstAttackType, alien.SecondAttackName, alien.SecondAttackType,
        alien.SpecialAttackName, alien.SpecialAttackType, alien.DefenseAttackName, icons);
    PlayerAlienInfoPanel::SetAllInfoPanels(_myInfoPanel, _enemyInfoPanel, *_matchData, icons);
    UpdateHealthBars();
    // No turn has been announced yet, so neither arrow is lit until OnBeginTurn.
    SetTurnArrows(false, false);
}

void CombatVisualsController::UpdateHealthBars() {
    if (!_matchData) return;
    const bool playerOne = _matchData->IsPlayerOne();
    const MatchData& match = *_matchData;
    auto update = [this](PlayerAlienInfoPanel& panel, float health, float maxHealth) {
        // The routine reads the new value one frame later and shows the difference.
        StartCoroutine(panel.UpdateHealthBarRoutine(panel.CurrentHealth()));
        panel.SetCurrentHealth(health);
        panel.SetMaxHealth(maxHealth);
    };
    // For a player who is not player one, with HealthChallenger 40 and HealthOpponent 70, my panel
    // gets 70 and the enemy panel 40. The maximum values are swapped the same way.
    update(_myInfoPanel, static_cast<float>(playerOne ? match.HealthChallenger : match.HealthOpponent),
           static_cast<float>(playerOne ? match.MaxHealthChallenger : match.MaxHealthOpponent));
    update(_enemyInfoPanel, static_cast<float>(playerOne ? match.HealthOpponent : match.HealthChallenger),
           static_cast<float>(playerOne ? match.MaxHealthOpponent : match.MaxHealthChallenger));
}

void CombatVisualsController::SetTurnArrows(bool mine, bool theirs) {
    if (engine::Image* arrow = _myInfoPanel.TurnArrowIcon()) arrow->SetEnabled(mine);
    if (engine::Image* arrow = _enemyInfoPanel.TurnArrowIcon()) arrow->SetEnabled(theirs);
}

// Switches the panels as one exclusive choice. NONE leaves the combat panel visible with both of
// its inner panels hidden, which is the empty state used after a boon confirmation.
void CombatVisualsController::ShowPanel(PanelType panelType) {
    if (panelType == PanelType::BOONS) {
        // The panel is activated before its controller is initialised with the current record.
        SetShown(_boonsPanel, true);
        if (_boonsPanel) {
            if (auto* boons = _boonsPanel->GetComponent<BoonsPanelController>())
                boons->Init(_matchData, _isTutorial);
        }
        SetShown(_combatPanel, false);
        SetShown(_actionsPanel, false);
        SetShown(_waitingForEnemyPanel, false);
        return;
    }
    SetShown(_boonsPanel, false);
    SetShown(_combatPanel, true);
    if (panelType == PanelType::WAITING_FOR_ENEMY && _waitingForEnemyTextField) {
        _waitingForEnemyTextField->SetText(WAITING_FOR_ENEMY_TEXT);
    }
    SetShown(_actionsPanel, panelType == PanelType::ACTIONS);
    SetShown(_waitingForEnemyPanel, panelType == PanelType::WAITING_FOR_ENEMY);
}

void CombatVisualsController::SetBottomPanel(bool isMyTurn) {
    ShowPanel(isMyTurn ? PanelType::ACTIONS : PanelType::WAITING_FOR_ENEMY);
}

void CombatVisualsController::OnBeginTurn(bool challengerSide) {
    const bool mine = IsMine(challengerSide);
    SetTurnArrows(mine, !mine);
    SetBottomPanel(mine);
}

void CombatVisualsController::OnTimeChanged(float turnTime) {
    // Rounds down to whole seconds, so 9.8 shows as "9s" and 0.4 as "0s". Both timers get the
    // text, so whichever panel is shown next is already up to date.
    const std::string text = std::to_string(static_cast<int>(std::floor(turnTime))) + "s";
    if (_actionsTimerField) _actionsTimerField->SetText(text);
    if (_waitingForEnemyTimerField) _waitingForEnemyTimerField->SetText(text);
}

void CombatVisualsController::OnBeginBoonSelectionRound() {
    SetTurnArrows(false, false);
    ShowPanel(PanelType::BOONS);
}

void CombatVisualsController::OnBoonSelectionConfirmed(int) {
    _afterBoonCo = StartCoroutine(AfterBoonConfirmedRoutine());
}

engine::Routine CombatVisualsController::AfterBoonConfirmedRoutine() {
    ShowPanel(PanelType::NONE);
    // The null check sits in the condition, so the code after the wait can use the record
    // directly. The condition polls the stored record and does not depend on a turn event.
    co_await engine::WaitUntil(
        [this] { return _matchData && _matchData->State == MatchState::Challenger_Choose_Attack; });
    UpdateHealthBars();
    // In the awaited state the challenger is choosing, so player one gets the action buttons and
    // the other player the waiting panel.
    SetBottomPanel(_matchData->IsPlayerOne());
}

// The incoming record is only examined for a surrender and does not replace _matchData. A null
// record can still lead to a fetch through the stored surrender result, which is ignored in the
// tutorial scene.
void CombatVisualsController::OnMatchDataChanged(const std::shared_ptr<MatchData>& data) {
    const LocalDataStorage* storage = Storage();
    const bool surrendered = data && (data->State == MatchState::Challenger_Surrender ||
                                      data->State == MatchState::Opponent_Surrender);
    const bool storedSurrender = !_tutorialScene && storage && storage->PlayerData &&
                                 storage->PlayerData->HasSurrenderResultOf(MatchId());
    if (!surrendered && !storedSurrender) return;
    // Set before the fetch starts, so a later OnEnable does not subscribe again.
    _surrenderSeen = true;
    _matchDataChanged.Reset();
    (void)FetchResult();
}

engine::Task<void> CombatVisualsController::FetchResult() {
    MatchResultFetch& fetch = MatchResultFetch::On(*this);
    auto task = fetch.Fetch();
    // The component can be destroyed while the fetch is pending, so it is held through a Ref that
    // is tested after the await, before anything else of it is used.
    engine::Ref<CombatVisualsController> self(this);
    const std::shared_ptr<MatchResultData> result = co_await task;
    // A successful result needs nothing more here, because the popup is opened by
    // OnMatchResultDataChanged.
    if (result || !self) co_return;
    MatchResultFetch& failed = MatchResultFetch::On(*self);
    // The report has to be claimed first, so a failure already claimed elsewhere does not start a
    // second exit.
    if (failed.ClaimErrorReport()) self->OnError(failed.ErrorMessage());
}

// The cached match id wins when it is not empty, and the record's own id is the fallback. The
// result is empty when neither source exists, which callers must handle.
std::string CombatVisualsController::MatchId() const {
    const LocalDataStorage* storage = Storage();
    if (storage && storage->CachedAPIData && !storage->CachedAPIData->MatchUid.empty()) {
        return storage->CachedAPIData->MatchUid;
    }
    return _matchData ? _matchData->GetUid() : "";
}

void CombatVisualsController::OnMatchResultDataChanged(const std::shared_ptr<MatchResultData>& data) {
    if (_popupShown || !data || _tutorialScene) return;
    // Only a result fetched for this match: never the empty one a closed popup leaves, nor
    // a leftover of an earlier match.
    const LocalDataStorage* storage = Storage();
    // Three things must agree: a known match id, the very object now held in storage (compared by
    // pointer, not by content), and the id that result was stored under.
    const std::string matchId = MatchId();
    if (!storage || !storage->PlayerData || matchId.empty() ||
        storage->PlayerData->GetMatchResultData() != data ||
        storage->PlayerData->GetMatchResultMatchUid() != matchId) {
        return;
    }
    // Marked before the popup is created, so a further result event during the steps below returns
    // at the top.
    _popupShown = true;
    _matchResultChanged.Reset();
    engine::GameObject* object = engine::Templates::Instantiate(_surrenderPopup, _spawnTransform.Get());
    // The waitlist and arena mode data are deleted even if the popup could not be created, because
    // the null check comes afterwards.
    WaitlistData::DeleteWaitlistData();
    BattleArenaModeData::DeleteBattleArenaModeData();
    if (!object) return;
    // Multiplies the template's own scale, so a template at 1.0 ends at 0.7 and one at 2.0 at 1.4.
    object->transform().SetLocalScale(object->transform().localScale() * POPUP_SCALE);
    auto* popup = object->GetComponent<SurrenderPopup>();
    if (!popup) return;
    engine::Ref<CombatVisualsController> self(this);
    const bool tutorialScene = _tutorialScene;
    if (popup->CloseButton) {
        // The handler holds a Ref instead of this, so a press after the component is gone does
        // nothing.
        popup->CloseButton->onClick.Subscribe([self, tutorialScene] {
            if (self) CombatSceneExit::Leave(*self.Get(), tutorialScene);
        });
    }
    popup->Init();
}

void CombatVisualsController::OnError(const std::string& errorMessage) {
    // The exit depends on _tutorialScene, which the scene sets, and not on the _isTutorial value
    // passed to Init.
    StartCoroutine(CombatSceneExit::LeaveWithError(*this, _tutorialScene, errorMessage));
}

}  // namespace vxc
