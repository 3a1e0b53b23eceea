/*
 * Connects the bet switch to the match data and the server. A press goes through AcceptBetting or
 * DeclineBetting to Send, which locks the switch and posts the answer; a failed request unlocks
 * it. The borders follow the betting events from DataEvents, not the press itself. _localChoice
 * blocks a second answer while one is pending or held, and _choiceGeneration ties an error to the
 * request it belongs to.
 */
#include "menu/BettingController.h"

#include <fmt/format.h>

#include "client/api/APIManager.h"
#include "core/screens/ScreenManager.h"
#include "core/screens/ScreenTemplates.h"
#include "core/state/DataEvents.h"
#include "core/state/LocalDataStorage.h"
#include "menu/MatchFlow.h"

namespace vxc {

void BettingController::SetWidgets(BetToggle* betToggle, engine::Text* coinsText,
                                   engine::Text* wannaBetText) {
    _betToggle = betToggle;
    _coinsText = coinsText;
    _wannaBetText = wannaBetText;
}

// Missing bet details or user details show as 0. Without bet details the switch is left as it is,
// since nothing says who may bet.
void BettingController::SetUpBetting() {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    const auto bet = storage && storage->GameData ? storage->GameData->GetBetDetails() : nullptr;
    const auto user = storage && storage->PlayerData ? storage->PlayerData->GetUserDetails() : nullptr;
    if (engine::Text* offer = _wannaBetText.Get())
        offer->SetText(fmt::format(fmt::runtime(WANNA_BET_STRING), bet ? bet->BetAmount : 0));
    if (engine::Text* coins = _coinsText.Get())
        coins->SetText(fmt::format(fmt::runtime(COINS_STRING), user ? user->Coins : 0));
    BetToggle* toggle = _betToggle.Get();
    if (toggle == nullptr || !bet) return;
    // The player's own bar is tested first, so if neither side can bet the player reads the reason
    // that concerns them.
    if (!bet->UserCanBet) {
        toggle->ChallengerDisabled();
    } else if (!bet->OpponentCanBet) {
        toggle->OpponentDisabled();
    }
}

void BettingController::AcceptBetting() {
    // Tests whether an answer exists, not its value: an earlier "no" blocks as firmly as a "yes".
    if (_localChoice) return;  // the server takes one answer; a second would be refused
    if (BetToggle* toggle = _betToggle.Get()) toggle->ToggleYes();
    Send(true);
}

void BettingController::DeclineBetting() {
    if (_localChoice) return;
    if (BetToggle* toggle = _betToggle.Get()) toggle->ToggleNo();
    Send(false);
}

void BettingController::Send(bool accept) {
    _localChoice = accept;
    // Must follow the ToggleYes or ToggleNo of the caller, which has just switched the opposite
    // button on.
    if (BetToggle* toggle = _betToggle.Get()) toggle->HoldAnswer();
    // If the first answer has generation 1 and fails, the next gets 2; an error that still arrives
    // for 1 then finds 2 and leaves the newer answer alone.
    const int generation = ++_choiceGeneration;
    engine::Ref<BettingController> self(*this);
    APIManager::OnError onError = [self, generation, accept](const std::string& error) {
        ScreenManager::ShowError(error);
        // The server holds no choice of this request; the player may answer again.
        BettingController* panel = self.Get();
        // The error popup is shown before this test, so the player sees it even when the panel is
        // gone.
        if (panel == nullptr || panel->_choiceGeneration != generation) return;
        panel->_localChoice.reset();
        if (BetToggle* toggle = panel->_betToggle.Get()) accept ? toggle->ToggleYes() : toggle->ToggleNo();
    };
    const std::string matchUid = MatchFlow::MatchUid();
    // The request runs on without being awaited, and there is no success callback: on success
    // _localChoice stays set and the buttons stay held.
    engine::DropResult(accept ? APIManager::SendBetAcceptRequest(matchUid, nullptr, onError)
                              : APIManager::SendBetDeclineRequest(matchUid, nullptr, onError));
}

void BettingController::OnEnable() {
    _challengerBet =
        engine::Subscription(DataEvents::OnChallengerBettingStateChanged, [this](std::optional<bool> bet) {
            // A disabled switch keeps its Disabled borders whatever decision arrives. An event
            // without a value sets the border back to Thinking.
            if (BetToggle* toggle = _betToggle.Get(); toggle && !toggle->IsDisabled())
                toggle->SetBottomBorderState(BetToggle::GetStateFromNullBool(bet));
        });
    _opponentBet =
        engine::Subscription(DataEvents::OnOpponentBettingStateChanged, [this](std::optional<bool> bet) {
            if (BetToggle* toggle = _betToggle.Get(); toggle && !toggle->IsDisabled())
                toggle->SetTopBorderState(BetToggle::GetStateFromNullBool(bet));
        });
}

// Both handlers capture this, so they must not outlive the enabled state.
void BettingController::OnDisable() {
    _challengerBet.Reset();
    _opponentBet.Reset();
}

BettingController& BettingController::Build(engine::GameObject& parent) {
    auto& root = engine::GameObject::Create("Betting", &parent, true);
    auto& controller = root.AddComponent<BettingController>();
    auto& coins = ScreenTemplates::AddText(root, "CoinsText");
    auto& offer = ScreenTemplates::AddText(root, "WannaBetText");
    auto& toggleObject = engine::GameObject::Create("Toggle", &root, true);
    auto& toggle = toggleObject.AddComponent<BetToggle>();
    // The buttons reach the controller through a Ref, so a press after its destruction is ignored.
    engine::Ref<BettingController> target(controller);
    BetToggle::Widgets widgets;
    widgets.toggleImage = &ScreenTemplates::AddImage(toggleObject, "ToggleImage");
    widgets.noButton = &ScreenTemplates::AddButton(toggleObject, "NoButton", "NO", [target] {
        if (BettingController* self = target.Get()) self->DeclineBetting();
    });
    widgets.yesButton = &ScreenTemplates::AddButton(toggleObject, "YesButton", "YES", [target] {
        if (BettingController* self = target.Get()) self->AcceptBetting();
    });
    widgets.disabledText = &ScreenTemplates::AddText(toggleObject, "DisabledText");
    // Hidden until DisableToggle has an explanation to show.
    widgets.disabledText->gameObject().SetActive(false);
    widgets.topBorderImage = &ScreenTemplates::AddImage(toggleObject, "TopBorder");
    widgets.topBorderText = &ScreenTemplates::AddText(toggleObject, "TopBorderText", "THINKING");
    widgets.bottomBorderImage = &ScreenTemplates::AddImage(toggleObject, "BottomBorder");
    widgets.bottomBorderText = &ScreenTemplates::AddText(toggleObject, "BottomBorderText", "THINKING");
    toggle.SetWidgets(widgets);
    // Build only wires the parts; the amounts and the check of who may bet come from SetUpBetting,
    // which has to be called separately.
    controller.SetWidgets(&toggle, &coins, &offer);
    return controller;
}

}  // namespace vxc
