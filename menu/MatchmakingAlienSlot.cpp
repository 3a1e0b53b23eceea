/*
 * Shows one side's alien in a slot that can exist before the alien is known. Build creates the
 * images, text and wheel and wires them up; Init then fills them, once without an alien if need be
 * and again when it arrives.
 */
#include "menu/MatchmakingAlienSlot.h"

#include "core/assets/IconStorage.h"
#include "core/screens/ScreenTemplates.h"
#include "engine/GameObject.h"

namespace vxc {

void MatchmakingAlienSlot::Init(const std::optional<Sprite>& slotSprite,
                                const std::optional<OwnedAlien>& alien) {
    _alien = alien;
    IconStorage* icons = IconStorage::Instance();
    std::optional<Sprite> icon =
        alien && icons ? icons->GetIcon(alien->Name, SpriteSize::Default) : std::optional<Sprite>();
    // The single icon entry matches the single additional image Build registers; it is empty while
    // no alien is known.
    BaseSlot::Init(slotSprite, {icon});
    // Only an alien stops the wheel: a later Init without one neither restarts it nor clears the
    // name.
    if (alien) {
        if (LoadingWheel* wheel = _loadingWheel.Get()) {
            wheel->SetEnabled(false);
            wheel->Reset();
        }
    }
    if (alien && !alien->Name.empty()) {
        if (engine::Text* text = _slotText.Get()) text->SetText(ScreenTemplates::ToUpper(alien->Name));
    }
}

MatchmakingAlienSlot& MatchmakingAlienSlot::Build(engine::GameObject& parent, const std::string& name) {
    auto& root = engine::GameObject::Create(name, &parent, true);
    auto& slot = root.AddComponent<MatchmakingAlienSlot>();
    slot.SetSlotIcon(&ScreenTemplates::AddImage(root, "SlotIcon"));
    auto& picture = ScreenTemplates::AddImage(root, "Picture");
    slot.SetAdditionalImages({&picture});
    auto& wheel = picture.gameObject().AddComponent<LoadingWheel>();
    wheel.SetRectTransform(&picture.gameObject());
    slot.SetWidgets(&wheel, &ScreenTemplates::AddText(root, "SlotText"));
    return slot;
}

}  // namespace vxc
