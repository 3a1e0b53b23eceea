/*
 * Shows one boon round and carries the player's choice from the click to the combat engine. Init
 * fills the panel from the match record, preselects the first boon and subscribes to the record
 * and the timer; from then on a click, the timer reaching zero or a record change drives it. These
 * routes meet in Settle, where _settled lets the result out once per Init. The timer uses the same
 * confirm method as the button, so both obey the same checks. OnDisable drops the subscriptions
 * and the tutorial hook.
 */
#include "combat/BoonsPanelController.h"

#include <cmath>

#include "client/api/APIManager.h"
#include "combat/CombatEngine.h"
#include "combat/CombatEvents.h"
#include "combat/TutorialManager.h"
#include "core/screens/ScreenManager.h"
#include "core/state/DataEvents.h"
#include "core/state/LocalDataStorage.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"

namespace vxc {

void BoonsPanelController::Init(std::shared_ptr<MatchData> matchData, bool isTutorial) {
    _matchData = matchData ? std::move(matchData) : std::make_shared<MatchData>();
    _isTutorial = isTutorial;
    _settled = false;
    const LocalDataStorage* storage = LocalDataStorage::Instance();
    const auto& time = storage && storage->GameData ? storage->GameData->GetTimeData() : nullptr;
    _timeRemaining = time ? (isTutorial ? time->TutorialTurnTimeout : time->TurnTimeout) : 0;
    ShowTime();

    // The record stores both sides as challenger and opponent; player one is the challenger. Each
    // pair below is swapped for player two so that the local side lands in the `my` fields.
    const bool playerOne = _matchData->IsPlayerOne();
    const auto& mine = playerOne ? _matchData->AlienChallengerData : _matchData->AlienOpponentData;
    const auto& theirs = playerOne ? _matchData->AlienOpponentData : _matchData->AlienChallengerData;
    if (_myStats && mine) _myStats->Init(mine);
    if (_enemyStats && theirs) _enemyStats->Init(theirs);
    PlayerAlienInfoPanel::SetAllInfoPanels(_myInfoPanel, _enemyInfoPanel, *_matchData, nullptr);
    _myInfoPanel.SetHealthBar();
    _enemyInfoPanel.SetHealthBar();
    auto picture = [this](const std::shared_ptr<OwnedAlien>& alien) -> std::string {
        if (!alien || !_alienSprites) return "";
        const auto sprite = _alienSprites->GetSprite(alien->Name, SpriteSize::Default);
        return sprite ? sprite->Name : "";
    };
    if (_enemyAlienImage) _enemyAlienImage->SetSprite(picture(theirs));
    if (_myAlienImage) _myAlienImage->SetSprite(picture(mine));
    FillSelectedBoons(_mySelectedBoonsContent.Get(),
                      playerOne ? _matchData->UpgradesChallenger : _matchData->UpgradesOpponent);
    FillSelectedBoons(_enemySelectedBoonsContent.Get(),
                      playerOne ? _matchData->UpgradesOpponent : _matchData->UpgradesChallenger);

    if (isTutorial) {
        _availableBoons = CombatEngine::TutorialBoons();
    } else {
        const auto& offered = playerOne ? _matchData->BoonsChallenger : _matchData->BoonsOpponent;
        _availableBoons = offered.value_or(std::vector<Boon>{});
    }
    for (std::size_t i = 0; i < _boonsPanel.Boons.size(); ++i) {
        if (i >= _availableBoons.size()) {
            // Fewer boons than slots: the slot is shown empty.
            _boonsPanel.Boons[i].SetBoonInfo("", "");
            continue;
        }
        const Boon& boon = _availableBoons[i];
        const auto icon = _boonTypeIconStorage && boon.IsKnownType()
                              ? _boonTypeIconStorage->GetIcon(boon.Type)
                              : std::optional<Sprite>();
        if (icon) _boonsPanel.Boons[i].SetBoonInfo(icon->Name, boon.Title);
    }
    // Needs _availableBoons, so it comes after the fill. With the first boon preselected, a timer
    // that runs out still has a choice to confirm.
    OnClick_SetSelectedBoon(0);
    if (_confirmBtn) _confirmBtn->SetInteractable(true);
    for (const auto& highlight : _btnHoverHighlights) {
        if (highlight) highlight->SetActive(false);
    }

    _matchDataSubscription =
        engine::Subscription(DataEvents::OnMatchDataChanged,
                             [this](const std::shared_ptr<MatchData>& data) { OnMatchDataChanged(data); });
    auto followTimer = [this] {
        _timeSubscription =
            engine::Subscription(CombatEvents::OnTimeChanged, [this](float t) { OnTimeChanged(t); });
    };
    if (!isTutorial) {
        followTimer();
        return;
    }
    // BoonFirst is due before BoonSecond, one per Init. While an overlay is due the timer is not
    // followed yet; OnTutorialEnded starts that. With both played there is nothing to wait for, so
    // the timer is followed at once.
    TutorialManager* tutorials = TutorialManager::Instance();
    std::optional<TutorialID> overlay;
    if (!tutorials->HasTutorialBeenPlayed(TutorialID::BoonFirst)) {
        overlay = TutorialID::BoonFirst;
    } else if (!tutorials->HasTutorialBeenPlayed(TutorialID::BoonSecond)) {
        overlay = TutorialID::BoonSecond;
    }
    if (!overlay) {
        followTimer();
        return;
    }
    tutorials->InstantiateTutorial(*overlay, false);
    if (_tutorialDelayRoutine.IsRunning()) StopCoroutine(_tutorialDelayRoutine);
    _tutorialDelayRoutine = StartCoroutine(TutorialDelayRoutine(*overlay));
}

// Colours the pressed button and stores the Uid behind it. The index is checked against the offer
// on its own: with two boons offered, index 2 colours the third button but clears the selection,
// so a live confirmation then sends nothing.
void BoonsPanelController::OnClick_SetSelectedBoon(int index) {
    for (std::size_t i = 0; i < _boonButtons.size(); ++i) {
        engine::Button* button = _boonButtons[i].Get();
        if (!button || !button->targetGraphic()) continue;
        button->targetGraphic()->SetColor(static_cast<int>(i) == index ? _boonPressedBtnColor
                                                                       : engine::Color::White());
    }
    const bool offered = index >= 0 && static_cast<std::size_t>(index) < _availableBoons.size();
    _selectedBoonUID = offered ? _availableBoons[static_cast<std::size_t>(index)].Uid : "";
}

engine::Task<void> BoonsPanelController::OnClick_ConfirmBoon() {
    if (_settled) co_return;
    if (_isTutorial) {
        if (_confirmBtn) _confirmBtn->SetInteractable(false);
        const auto& boons = CombatEngine::TutorialBoons();
        // Without a matching selection the first boon is taken, so the tutorial round can still
        // move on.
        std::size_t chosen = 0;
        for (std::size_t i = 0; i < boons.size(); ++i) {
            if (boons[i].Uid == _selectedBoonUID) chosen = i;
        }
        // The engine appends both sides' boons and titles (the bot's drawn from its source).
        if (CombatEngine* engine = _combatEngine.Get()) engine->ChooseTutorialBoon(boons[chosen]);
        // Comes after ChooseTutorialBoon: the engine's handler of this event applies health boons
        // from the lists that call has just extended.
        Settle();
        co_return;
    }
    // Never an empty request: without a boon the server ends the round itself.
    if (_selectedBoonUID.empty()) co_return;
    if (_confirmBtn) _confirmBtn->SetInteractable(false);
    const LocalDataStorage* storage = LocalDataStorage::Instance();
    std::string matchId = storage && storage->CachedAPIData ? storage->CachedAPIData->MatchUid : "";
    engine::Ref<BoonsPanelController> self(this);
    // The callbacks are made in a statement of their own, so no temporary of theirs
    // lives across the wait.
    auto request = APIManager::PostSelectBoonRequest(
        std::move(matchId), _selectedBoonUID,
        [self] {
            if (self) self->OnSuccess();
        },
        [self](const std::string& error) {
            if (self) self->OnError(error);
        });
    co_await request;
}

void BoonsPanelController::OnSuccess() { Settle(); }

void BoonsPanelController::OnError(const std::string& errorMessage) {
    if (_confirmBtn && !_settled) _confirmBtn->SetInteractable(true);
    ScreenManager::ShowError(errorMessage);
}

// Shows whole seconds rounded down, so 12.9 reads 12. At zero the timer subscription is dropped
// first, so no later tick confirms again, and the current selection is confirmed as if clicked.
void BoonsPanelController::OnTimeChanged(float turnTime) {
    _timeRemaining = static_cast<int>(std::floor(turnTime));
    ShowTime();
    if (turnTime > 0) return;
    _timeSubscription.Reset();
    OnClick_ConfirmBoon();
}

void BoonsPanelController::OnMatchDataChanged(const std::shared_ptr<MatchData>& data) {
    if (!data || data->State != MatchState::Challenger_Choose_Attack) return;
    if (_confirmBtn) _confirmBtn->SetInteractable(false);
    Settle();
}

void BoonsPanelController::Settle() {
    if (_settled) return;
    // Set before the event is raised, so a handler that leads back here is turned away. The
    // seconds passed on set how long the engine waits before it asks the server to end the round.
    _settled = true;
    CombatEvents::OnBoonSelectionConfirmedInvoke(_timeRemaining);
}

void BoonsPanelController::ShowTime() {
    if (_turnTimeField) _turnTimeField->SetText("(" + std::to_string(_timeRemaining) + "s)");
}

void BoonsPanelController::FillSelectedBoons(engine::GameObject* content,
                                             const std::optional<std::vector<std::string>>& titles) {
    if (!content) return;
    // Runs from the last child to the first, so the indices still to come stay right even if a
    // destroyed child leaves the list at once.
    for (int i = content->childCount() - 1; i >= 0; --i) engine::Object::Destroy(&content->GetChild(i));
    if (!titles) return;
    for (const auto& title : *titles) {
        engine::GameObject* line = engine::Templates::Instantiate(SELECTED_BOON_TEMPLATE, content);
        if (auto* text = line ? line->GetComponent<engine::Text>() : nullptr) text->SetText(title);
    }
}

// Waits until the overlay asked for is the current one, as it may not be when InstantiateTutorial
// returns, then subscribes to its end. An earlier hook is dropped first, so at most one is held.
engine::Routine BoonsPanelController::TutorialDelayRoutine(TutorialID shown) {
    co_await engine::WaitUntil([] { return TutorialManager::Instance()->CurrentTutorial() != nullptr; });
    co_await engine::WaitUntil([shown] {
        TutorialPlayer* current = TutorialManager::Instance()->CurrentTutorial();
        return current && current->TutorialID == shown;
    });
    UnhookTutorial();
    TutorialPlayer* current = TutorialManager::Instance()->CurrentTutorial();
    _hookedTutorial = current;
    _tutorialEndSubscription =
        current->OnTutorialEnd.Subscribe([this](TutorialID id) { OnTutorialEnded(id); });
}

void BoonsPanelController::OnTutorialEnded(TutorialID tutorialID) {
    UnhookTutorial();
    if (tutorialID == TutorialID::BoonFirst || tutorialID == TutorialID::BoonSecond) {
        _timeSubscription =
            engine::Subscription(CombatEvents::OnTimeChanged, [this](float t) { OnTimeChanged(t); });
    }
}

// The handle reads as none when the tutorial player was destroyed, and then there is nothing to
// unsubscribe from.
void BoonsPanelController::UnhookTutorial() {
    if (TutorialPlayer* hooked = _hookedTutorial.Get())
        hooked->OnTutorialEnd.Unsubscribe(_tutorialEndSubscription);
    _hookedTutorial = nullptr;
    _tutorialEndSubscription = 0;
}

void BoonsPanelController::OnDisable() {
    if (_tutorialDelayRoutine.IsRunning()) StopCoroutine(_tutorialDelayRoutine);
    UnhookTutorial();
    _timeSubscription.Reset();
    _matchDataSubscription.Reset();
}

// FillSelectedBoons creates its lines from this template by name and looks for the text on the
// line itself, so the template must be registered before a panel shows chosen boons and keep its
// Text on the root.
void BoonsPanelController::RegisterTemplates() {
    engine::Templates::Register(
        SELECTED_BOON_TEMPLATE, [](engine::GameObject& holder) -> engine::GameObject& {
            auto& line = engine::GameObject::Create(SELECTED_BOON_TEMPLATE, &holder, true);
            line.AddComponent<engine::Text>();
            return line;
        });
}

}  // namespace vxc
