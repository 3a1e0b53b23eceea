#pragma once
// EggSelectSlot: the tile of one available egg: the egg picture (species Name + "_egg"), the
// species name in upper case, and a tap that raises OnEggSelected. Wheel scrolling over the tile
// goes to the grid's scroll view. A disabled slot drops its click listeners. Main thread only.
#include <optional>

#include "core/records/Egg.h"
#include "core/widgets/BaseSlot.h"
#include "core/widgets/PassScrollToParent.h"
#include "engine/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace vxc {

class EggSelectSlot : public BaseSlot {
public:
    static constexpr char EGG_ICON_SUFFIX[] = "_egg";
    static constexpr engine::Color HIGHLIGHT_COLOR{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr engine::Color DEFAULT_COLOR{1.0f, 1.0f, 1.0f, 1.0f};

    engine::Event<const Egg&, EggSelectSlot&> OnEggSelected;

    using BaseSlot::Init;
    // Shows the egg; a tap raises OnEggSelected once per tap, however often Init ran.
    void Init(const Egg& egg, engine::ScrollRect* scrollRect);
    // Tints the slot icon red / white.
    void Highlight();
    void Unhighlight();
    const std::optional<vxc::Egg>& GetEgg() const { return _egg; }

    // Designer set-up.
    void SetEventTrigger(engine::Component* eventTrigger) { _eventTrigger = eventTrigger; }
    void SetEggName(engine::Text* eggName) { _eggName = eggName; }
    void SetButton(engine::Button* button) { _button = button; }
    void SetPassScrollToParent(PassScrollToParent* pass) { _passScrollToParent = pass; }

protected:
    void OnDisable() override;

private:
    engine::Ref<engine::Component> _eventTrigger;
    engine::Ref<engine::Text> _eggName;
    engine::Ref<engine::Button> _button;
    engine::Ref<PassScrollToParent> _passScrollToParent;
    std::optional<vxc::Egg> _egg;
};

}  // namespace vxc
