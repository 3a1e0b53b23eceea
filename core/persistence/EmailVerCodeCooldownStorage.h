#pragma once
// The designer table of e-mail verification cooldowns: send attempt (1 to 8) to penalty
// seconds. Asset "EmailVerCodeCooldownStorage".

#include <string>
#include <tuple>

#include "core/assets/DesignerTable.h"
#include "platform/json/Field.h"

namespace vxc {

class EmailVerCodeCooldownStorage {
public:
    static constexpr char ASSET_NAME[] = "EmailVerCodeCooldownStorage";

    DesignerTable<int, int> EmailCodeCooldownStorage;

    // The asset read from the assets folder; throws AssetError when it cannot be read.
    static EmailVerCodeCooldownStorage Load();

    bool Contains(int key) const;
    // The penalty seconds of that attempt. A missing entry, or one equal to INVALID_PENALTY,
    // logs "[EmailVerCodeCooldownStorage <asset name>] Trying to get time penalty with attempt
    // <key>, but it does not exist!" as an error and gives INVALID_PENALTY.
    int GetPenalty(int key) const;

    const std::string& AssetName() const { return _assetName; }
    void SetAssetName(std::string name) { _assetName = std::move(name); }

    static constexpr auto Fields() {
        return std::tuple{platform::json::Field("EmailCodeCooldownStorage",
                                                &EmailVerCodeCooldownStorage::EmailCodeCooldownStorage)};
    }

private:
    static constexpr int INVALID_PENALTY = -99;

    std::string _assetName;
};

}  // namespace vxc
