#pragma once
// The designer table of base prices by payment kind (asset "BaseTransactionPrice").

#include <tuple>

#include "core/assets/DesignerTable.h"
#include "core/common/GlobalConstants.h"
#include "platform/json/Field.h"

namespace vxc {

class BaseTransactionPrice {
public:
    static constexpr char ASSET_NAME[] = "BaseTransactionPrice";
    static constexpr float NO_PRICE = -1.0f;

    DesignerTable<GlobalConstants::TransactionType, float> TransactionTypePrice;

    // Throws AssetError when the asset cannot be read.
    static BaseTransactionPrice Load();

    // The kind's price; NO_PRICE (-1) when the table lacks it.
    float GetPrice(GlobalConstants::TransactionType key) const;

    static constexpr auto Fields() {
        return std::tuple{
            platform::json::Field("TransactionTypePrice", &BaseTransactionPrice::TransactionTypePrice)};
    }
};

}  // namespace vxc
