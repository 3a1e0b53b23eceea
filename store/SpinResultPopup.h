#pragma once
// SpinResultPopup: the prize of a spin: the won or the lost section, the amount ("<value> $GLIMB",
// " PTS", " XP"; the bare value otherwise; none for an egg), or the won egg's lootbox picture. It
// refreshes the daily tasks. Closing it raises OnClosed, except for an egg: then it opens a
// LootboxRewardPopup with that egg (raising OnLootboxPopupInited), whose closing ends the turn. An
// egg reply without its egg shows the won section and opens no reward popup.
//
// Template "SpinResultPopup": "WonSection", "LostSection", "Amount", "LootboxImage", "CloseButton".

#include <memory>
#include <optional>

#include "client/records/WheelSpinResponse.h"
#include "core/assets/SpriteStorage.h"
#include "core/records/Egg.h"
#include "core/screens/Popup.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vxc {

class LootboxRewardPopup;

class SpinResultPopup : public Popup {
public:
    static constexpr char TEMPLATE_NAME[] = "SpinResultPopup";
    static constexpr char REWARD_XP[] = " XP";
    static constexpr char REWARD_PTS[] = " PTS";
    static constexpr char REWARD_GLIMB[] = " $GLIMB";
    static constexpr char LOOTBOX_PREFIX[] = "LOOTBOX ";

    engine::Event<LootboxRewardPopup&> OnLootboxPopupInited;
    engine::Event<> OnClosed;

    engine::Task<void> Init(bool won, const WheelSpinResponse& response);
    void Close() override;

    static void RegisterTemplate();

private:
    engine::Ref<engine::GameObject> _wonSection;
    engine::Ref<engine::GameObject> _lostSection;
    engine::Ref<engine::Text> _amount;
    std::string _lootboxRewardPopup;
    engine::Ref<engine::Image> _lootboxImage;
    SpriteStorage _shopItemIconStorage;
    WheelSpinResponse _wheelSpinResponse;
    std::optional<Egg> _egg;
    bool _won = false;
};

}  // namespace vxc
