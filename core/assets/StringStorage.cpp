/*
 * Loads a list of texts and gives copies of them by index.
 */
#include "core/assets/StringStorage.h"

#include "core/assets/Assets.h"

namespace vxc {

StringStorage StringStorage::Load(std::string_view assetName) {
    return Assets::Load<StringStorage>(assetName);
}

std::optional<std::string> StringStorage::GetString(int index) const {
    // With three texts, indexes 0 to 2 answer and 3 gives none.
    if (index < 0 || static_cast<std::size_t>(index) >= _strings.size()) return std::nullopt;
    return _strings[static_cast<std::size_t>(index)];
}

}  // namespace vxc
