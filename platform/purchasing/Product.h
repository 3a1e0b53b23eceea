#pragma once
// What the purchasing framework knows of one product: its definition, the store's localized
// metadata and, once it was bought, the receipt envelope and the framework's transaction id.

#include <string>

namespace vxc::platform::purchasing {

enum class ProductType { Consumable, NonConsumable, Subscription };

struct ProductDefinition {
    // The store id ("currency_pack_60").
    std::string Id;
    ProductType Type = ProductType::Consumable;
};

struct ProductMetadata {
    std::string LocalizedTitle;
    std::string LocalizedDescription;
    // The store's own price text ("$0.99").
    std::string LocalizedPriceString;
    // The price as an amount in the store's currency.
    double LocalizedPrice = 0;
    std::string IsoCurrencyCode;
};

struct Product {
    ProductDefinition Definition;
    ProductMetadata Metadata;
    bool AvailableToPurchase = true;
    // The receipt envelope of the purchase being delivered ({"Store","TransactionID","Payload"}),
    // empty when the product carries none. A secret: never logged.
    std::string Receipt;
    // The framework's id of that purchase.
    std::string TransactionId;

    bool HasReceipt() const { return !Receipt.empty(); }
};

}  // namespace vxc::platform::purchasing
