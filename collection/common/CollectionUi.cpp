#include "collection/common/CollectionUi.h"

#include <charconv>
#include <cstdio>
#include <limits>

#include "core/assets/IconStorage.h"
#include "core/common/Helpers.h"

namespace vxc {

std::string CollectionUi::IconName(std::string_view key, SpriteSize size) {
    IconStorage* icons = IconStorage::Instance();
    auto sprite = icons ? icons->GetIcon(key, size) : std::nullopt;
    return sprite ? sprite->Name : "";
}

std::string CollectionUi::Rgb(const engine::Color& color) { return Helpers::ToHexString(color).substr(0, 6); }

std::string CollectionUi::Rgba(const engine::Color& color) { return Helpers::ToHexString(color); }

std::string CollectionUi::FormatFloat(float value) {
    // Shortest text that reads back as the same float.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

bool CollectionUi::ParseWholeNumber(std::string_view text, long long& value) {
    std::size_t start = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        start = 1;
    }
    std::string_view digits = text.substr(start);
    if (digits.empty()) return false;
    long long parsed = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
    if (error != std::errc() || end != digits.data() + digits.size()) return false;
    value = negative ? -parsed : parsed;
    return true;
}

void CollectionUi::DestroyChildren(engine::GameObject& parent) {
    for (int i = parent.childCount() - 1; i >= 0; --i) engine::Object::Destroy(&parent.GetChild(i));
}

}  // namespace vxc
