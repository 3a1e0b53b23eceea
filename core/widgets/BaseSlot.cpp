/*
 * Copies sprite names onto whichever images have been set, skipping gaps on either side, so a
 * missing sprite leaves an image as it was rather than clearing it.
 */
#include "core/widgets/BaseSlot.h"

#include <algorithm>

namespace vxc {

void BaseSlot::Init(const std::optional<Sprite>& slotSprite,
                    const std::vector<std::optional<Sprite>>& additionalSprites) {
    if (slotSprite) SetUpSlotSprite(*slotSprite);
    if (!additionalSprites.empty() && !_additionalImages.empty()) SetUpAdditionalSprites(additionalSprites);
}

void BaseSlot::SetUpAdditionalSprites(const std::vector<std::optional<Sprite>>& additionalSprites) {
    // Three sprites for two images fill both images and ignore the third sprite.
    std::size_t count = std::min(additionalSprites.size(), _additionalImages.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (additionalSprites[i] && _additionalImages[i])
            _additionalImages[i]->SetSprite(additionalSprites[i]->Name);
    }
}

void BaseSlot::SetUpSlotSprite(const Sprite& slotSprite) {
    if (_slotIcon) _slotIcon->SetSprite(slotSprite.Name);
}

void BaseSlot::SetAdditionalImages(std::vector<engine::Image*> images) {
    // The new list replaces the old one, and null entries keep their index.
    _additionalImages.clear();
    for (engine::Image* image : images) _additionalImages.emplace_back(image);
}

// Null covers both an index past the end and an unset image, so callers need one check.
engine::Image* BaseSlot::AdditionalImage(std::size_t index) const {
    return index < _additionalImages.size() ? _additionalImages[index].Get() : nullptr;
}

}  // namespace vxc
