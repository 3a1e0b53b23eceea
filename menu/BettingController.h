#pragma once
// BettingController: the betting panel of the match-start countdown. SetUpBetting shows the
// offer "Do you wanna bet {0} coins on your victory" and "COINS: {0}" from the stored bet
// details and user details, and disables the toggle when the local player may not bet (that
// reason wins) or the other player may not. AcceptBetting and DeclineBetting flip the toggle and
// send the choice (an error shows the Error popup; the toggle keeps the side). The server takes
// one answer: from the choice on both buttons stay off, and come back only when its request
// fails. Decisions the match document reports move the borders (bottom: the local player, top:
// the other), unless the toggle is disabled.
//
// LocalChoice is the player's own choice from the moment it is made, before the document shows
// it, so the countdown's automatic decline never overrules a pending accept; a choice whose
// request failed counts as none.
//
// Template part "Betting" (built by Build): "CoinsText", "WannaBetText", "Toggle" (BetToggle).

#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Text.h"
#include "menu/BetToggle.h"

namespace vxc {

class BettingController : public engine::Component {
public:
    static constexpr char WANNA_BET_STRING[] = "Do you wanna bet {0} coins on your victory";
    static constexpr char COINS_STRING[] = "COINS: {0}";

    void SetWidgets(BetToggle* betToggle, engine::Text* coinsText, engine::Text* wannaBetText);
    BetToggle* Toggle() const { return _betToggle.Get(); }

    void SetUpBetting();
    void AcceptBetting();
    void DeclineBetting();
    std::optional<bool> LocalChoice() const { return _localChoice; }

    // The panel under `parent`, named "Betting".
    static BettingController& Build(engine::GameObject& parent);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Send(bool accept);

    engine::Ref<BetToggle> _betToggle;
    engine::Ref<engine::Text> _coinsText;
    engine::Ref<engine::Text> _wannaBetText;
    std::optional<bool> _localChoice;
    int _choiceGeneration = 0;
    engine::Subscription _challengerBet;
    engine::Subscription _opponentBet;
};

}  // namespace vxc
