#pragma once
// A designer list of texts with a description, e.g. the tutorial narrator's lines (asset
// "TutorialMainTexts"). In designer data: {"Description": ..., "Strings": [...]}. Set only by
// the asset.

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/json/Field.h"

namespace vxc {

class StringStorage {
public:
    // Throws AssetError when the asset cannot be read.
    static StringStorage Load(std::string_view assetName);

    const std::string& Description() const { return _description; }
    const std::vector<std::string>& Strings() const { return _strings; }

    // The text at index; none for a negative index or one not below the number of texts.
    std::optional<std::string> GetString(int index) const;

    static constexpr auto Fields() {
        using platform::json::Field;
        return std::tuple{Field("Description", &StringStorage::_description),
                          Field("Strings", &StringStorage::_strings)};
    }

private:
    std::string _description;
    std::vector<std::string> _strings;
};

}  // namespace vxc
