#pragma once
// CoinPackRewardPopup: the coins of the packs just bought: multiplier x the pack's amount,
// formatted, then " GLIMB-X". It sends nothing.
//
// Template "CoinPackRewardPopup": root "CoinPackRewardPopup" with "CoinsAmount" and "CloseButton".

#include "core/gamedata/CoinPackItem.h"
#include "core/screens/Popup.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

namespace vxc {

class CoinPackRewardPopup : public Popup {
public:
    static constexpr char TEMPLATE_NAME[] = "CoinPackRewardPopup";
    static constexpr char COINS_SUFFIX[] = " GLIMB-X";

    void Init(const CoinPackItem& coinPackItem, int multiplier);

    static void RegisterTemplate();

private:
    engine::Ref<engine::Text> _coinsAmount;
};

}  // namespace vxc
