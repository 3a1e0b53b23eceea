#pragma once
// BaseSlot: a tile of a grid (aliens, eggs, incubator places): a slot icon and a few additional
// pictures, the first of which shows the alien or egg. Widgets left unset are skipped.
#include <optional>
#include <vector>

#include "core/assets/Sprite.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"

namespace vxc {

class BaseSlot : public engine::Component {
public:
    // A present slotSprite becomes the slot icon; the additional sprites go to the additional
    // images by index (see SetUpAdditionalSprites). An empty list changes no picture.
    virtual void Init(const std::optional<Sprite>& slotSprite,
                      const std::vector<std::optional<Sprite>>& additionalSprites);
    // For each index present in both lists, a present sprite is shown by a present image.
    void SetUpAdditionalSprites(const std::vector<std::optional<Sprite>>& additionalSprites);
    void SetUpSlotSprite(const Sprite& slotSprite);

    // Designer set-up.
    void SetSlotIcon(engine::Image* slotIcon) { _slotIcon = slotIcon; }
    void SetAdditionalImages(std::vector<engine::Image*> images);
    engine::Image* SlotIcon() const { return _slotIcon.Get(); }
    // The image at that index, or null.
    engine::Image* AdditionalImage(std::size_t index) const;

protected:
    engine::Ref<engine::Image> _slotIcon;
    std::vector<engine::Ref<engine::Image>> _additionalImages;
};

}  // namespace vxc
