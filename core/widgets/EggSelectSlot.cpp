/*
 * Init stores a copy of the egg, fills the base slot with its picture and wires the button. The
 * click handler reads the stored egg at tap time, so it reports the egg of the latest Init. Since
 * OnDisable clears the handler, a slot needs Init again before taps raise the event.
 */
#include "core/widgets/EggSelectSlot.h"

#include "core/assets/IconStorage.h"
#include "core/screens/ScreenTemplates.h"

namespace vxc {

void EggSelectSlot::Init(const vxc::Egg& egg, engine::ScrollRect* scrollRect) {
    _egg = egg;
    IconStorage* icons = IconStorage::Instance();
    // The species "Zor" looks up "Zor_egg"; without an icon storage the picture stays empty.
    std::optional<Sprite> picture =
        icons ? icons->GetIcon(egg.Alien.Name + EGG_ICON_SUFFIX, SpriteSize::Default) : std::nullopt;
    BaseSlot::Init(std::nullopt, {picture});
    if (_eggName) {
        _eggName->SetText(ScreenTemplates::ToUpper(egg.Alien.Name));
        _eggName->SetAlpha(1.0f);
    }
    if (_eventTrigger) _eventTrigger->SetEnabled(true);
    if (_button) {
        // A second Init must not make one tap select twice.
        _button->onClick.Clear();
        _button->onClick.Subscribe([this] {
            if (_egg) OnEggSelected.Invoke(*_egg, *this);
        });
    }
    // Replaces any earlier target, even with null.
    if (_passScrollToParent) _passScrollToParent->SetScrollRect(engine::Ref<engine::ScrollRect>(scrollRect));
}

void EggSelectSlot::Highlight() {
    if (_slotIcon) _slotIcon->SetColor(HIGHLIGHT_COLOR);
}

void EggSelectSlot::Unhighlight() {
    if (_slotIcon) _slotIcon->SetColor(DEFAULT_COLOR);
}

void EggSelectSlot::OnDisable() {
    if (_button) _button->onClick.Clear();
}

}  // namespace vxc
