#pragma once
// The store configuration: the purchasing module and the products to sell.

#include <string>
#include <vector>

#include "platform/purchasing/Product.h"

namespace vxc::platform::purchasing {

// The standard module: the device's own app store.
struct StandardPurchasingModule {};

class ConfigurationBuilder {
public:
    static ConfigurationBuilder Instance(StandardPurchasingModule) { return ConfigurationBuilder(); }

    ConfigurationBuilder& AddProduct(std::string id, ProductType type) {
        _products.push_back(ProductDefinition{std::move(id), type});
        return *this;
    }
    const std::vector<ProductDefinition>& Products() const { return _products; }

private:
    ConfigurationBuilder() = default;
    std::vector<ProductDefinition> _products;
};

}  // namespace vxc::platform::purchasing
