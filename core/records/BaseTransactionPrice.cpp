/*
 * Loads the price table from its asset and answers price lookups by payment kind.
 */
#include "core/records/BaseTransactionPrice.h"

#include "core/assets/Assets.h"

namespace vxc {

BaseTransactionPrice BaseTransactionPrice::Load() { return Assets::Load<BaseTransactionPrice>(ASSET_NAME); }

float BaseTransactionPrice::GetPrice(GlobalConstants::TransactionType key) const {
    // A null pointer means no entry, so a listed price of 0 comes back as 0 and not as NO_PRICE.
    const float* price = FindEntry(TransactionTypePrice, key);
    return price != nullptr ? *price : NO_PRICE;
}

}  // namespace vxc
