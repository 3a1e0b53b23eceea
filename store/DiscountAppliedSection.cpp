/*
 * Writes the points and the price of a discount into two texts, and builds the section's objects
 * under a given parent.
 */
#include "store/DiscountAppliedSection.h"

#include <fmt/format.h>

#include "core/screens/ScreenTemplates.h"

namespace vxc {

void DiscountAppliedSection::Init(double points, float discountedPrice) {
    // Points are not rounded: 12.5 shows as "12.5 STAKING POINTS".
    if (_discountPoints) _discountPoints->SetText(fmt::format("{}", points) + DISCOUNT_POINTS_SUFFIX);
    if (_discountedPrice)
        _discountedPrice->SetText(DISCOUNTED_PRICE_PREFIX + fmt::format("{}", discountedPrice));
}

// Built straight into the parent, not registered as a template to spawn by name.
DiscountAppliedSection& DiscountAppliedSection::Build(engine::GameObject& parent) {
    auto& root = engine::GameObject::Create("DiscountAppliedSection", &parent, true);
    auto& section = root.AddComponent<DiscountAppliedSection>();
    section._discountPoints = &ScreenTemplates::AddText(root, "DiscountPoints");
    section._discountedPrice = &ScreenTemplates::AddText(root, "DiscountedPrice");
    return section;
}

}  // namespace vxc
