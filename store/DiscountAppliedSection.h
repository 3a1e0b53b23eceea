#pragma once
// DiscountAppliedSection: the part of the discount popup that shows a discount already applied:
// its points and the price it gives.
//
// Built inside the "DiscountLootboxPopup" template as "DiscountAppliedSection" with
// "DiscountPoints" and "DiscountedPrice".

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

namespace vxc {

class DiscountAppliedSection : public engine::Component {
public:
    static constexpr char DISCOUNT_POINTS_SUFFIX[] = " STAKING POINTS";
    static constexpr char DISCOUNTED_PRICE_PREFIX[] = "YOUR CURRENT PRICE: ";

    void Init(double points, float discountedPrice);

    static DiscountAppliedSection& Build(engine::GameObject& parent);

private:
    engine::Ref<engine::Text> _discountPoints;
    engine::Ref<engine::Text> _discountedPrice;
};

}  // namespace vxc
