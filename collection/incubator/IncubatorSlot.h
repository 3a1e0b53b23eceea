#pragma once
// IncubatorSlot: one tile of the incubator. Locked (a slot to buy: "LOCKED", a tap raises
// OnSlotPurchase), unlocked (empty: "START" and "EMPTY", a tap opens the incubator screen),
// hatching (the egg with its countdown and progress; a tap raises OnHatchBoost) and hatching done
// (the egg, "CLAIM" in orange, a full bar; a tap raises OnEggClaim). A hatching or finished egg
// that is not claimable shows its lock and cannot be tapped; one without a claimable flag has no
// tap action. The third and later tiles have the golden frame while unlocked or hatching.
//
// The bar shows the share of the incubation done by the egg record as last fetched: it moves
// when the eggs are refetched, not with the countdown. Once the egg's hatch timer is gone or has
// run out, the tile raises OnEggHatched and turns to hatching done by itself.
//
// Template "IncubatorSlot": root "IncubatorSlot" (Button, IncubatorSlot) with "SlotIcon",
// "Picture" (the egg), "Frame", "SlotText", "TimerText", "ProgressBar" (its fill on
// "ProgressBar/Fill"), "InsideText", "Background" and "LockedImage".

#include <map>
#include <optional>
#include <string>

#include "collection/incubator/IncubatorSlotType.h"
#include "core/assets/Sprite.h"
#include "core/records/Egg.h"
#include "core/timers/EggHatchProgressBar.h"
#include "core/timers/Timer.h"
#include "core/timers/TimerDisplay.h"
#include "core/widgets/BaseSlot.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vxc {

class IncubatorSlot : public BaseSlot {
public:
    static constexpr char TEMPLATE_NAME[] = "IncubatorSlot";
    static constexpr char EMPTY_TEXT[] = "EMPTY";
    static constexpr char UPDATE_PROGRESS_BAR[] = "UpdateProgressBar";
    static constexpr char DEFAULT_FRAME_SPRITE[] = "incubator_frame";
    static constexpr char GOLDEN_FRAME_SPRITE[] = "incubator_frame_golden";
    static constexpr char TRANSPARENT_SPRITE[] = "transparent";
    static constexpr engine::Color DEFAULT_TEXT_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr engine::Color ORANGE_TEXT_COLOR{1.0f, 0.55f, 0.0f, 1.0f};

    engine::Event<> OnSlotPurchase;
    engine::Event<const Egg&> OnHatchBoost;
    engine::Event<const Egg&> OnEggClaim;
    engine::Event<IncubatorSlot&, const Egg&> OnEggHatched;

    IncubatorSlot();

    void Init(IncubatorSlotType slotType, std::optional<Egg> egg);
    void UpdateProgressBar();

    IncubatorSlotType SlotType() const { return _slotType; }
    const std::optional<Egg>& SlotEgg() const { return _egg; }
    // A busy tile cannot be tapped; not busy, it takes its state's button again.
    void SetBusy(bool busy);
    int SlotIndex() const { return _slotIndex; }

    // Designer set-up.
    struct Widgets {
        TimerDisplay* timerDisplay = nullptr;
        engine::Text* slotText = nullptr;
        engine::Button* button = nullptr;
        EggHatchProgressBar* progressBar = nullptr;
        engine::Image* frame = nullptr;
        engine::Text* insideTextField = nullptr;
        engine::GameObject* lockedImage = nullptr;
        engine::GameObject* background = nullptr;
    };
    void SetWidgets(const Widgets& widgets);

    static void RegisterTemplate();

protected:
    void OnDestroy() override;

private:
    void SetUpEggPicture();
    void SetUpText();
    void SetUpButton();
    void SetUpProgressBar();

    engine::Ref<TimerDisplay> _timerDisplay;
    engine::Ref<engine::Text> _slotText;
    engine::Ref<engine::Button> _button;
    Sprite _transparentSprite{TRANSPARENT_SPRITE};
    engine::Ref<EggHatchProgressBar> _progressBar;
    engine::Ref<engine::Image> _frame;
    Sprite _defaultFrameSprite{DEFAULT_FRAME_SPRITE};
    Sprite _goldenFrameSprite{GOLDEN_FRAME_SPRITE};
    engine::Color _defaultTextColor = DEFAULT_TEXT_COLOR;
    engine::Color _orangeTextColor = ORANGE_TEXT_COLOR;
    engine::Ref<engine::Text> _insideTextField;
    engine::Ref<engine::GameObject> _lockedImage;
    engine::Ref<engine::GameObject> _background;
    std::map<IncubatorSlotType, std::string> _slotTexts = {{IncubatorSlotType::Locked, "LOCKED"},
                                                           {IncubatorSlotType::Unlocked, "START"},
                                                           {IncubatorSlotType::HatchingDone, "CLAIM"}};
    IncubatorSlotType _slotType = IncubatorSlotType::Locked;
    std::optional<Egg> _egg;
    engine::Ref<Timer> _timer;
    int _slotIndex = 0;
};

}  // namespace vxc
