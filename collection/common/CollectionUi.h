#pragma once
// Small helpers the collection screens share: icon lookups, colour tags and the number forms the
// captions use. Main thread only.

#include <string>
#include <string_view>

#include "core/assets/SpriteSize.h"
#include "engine/GameObject.h"
#include "engine/ui/Color.h"

namespace vxc {

class CollectionUi final {
public:
    CollectionUi() = delete;

    // The sprite name IconStorage gives for the key, or "" when it has none.
    static std::string IconName(std::string_view key, SpriteSize size = SpriteSize::Default);
    // Six upper-case hex digits RRGGBB of the colour (no "#").
    static std::string Rgb(const engine::Color& color);
    // Eight digits RRGGBBAA.
    static std::string Rgba(const engine::Color& color);
    // The shortest general form of a float ("5", "2.5", "12.25").
    static std::string FormatFloat(float value);
    // A whole number made only of an optional sign and digits; anything else gives false.
    static bool ParseWholeNumber(std::string_view text, long long& value);
    // Destroys every child of the object, last first.
    static void DestroyChildren(engine::GameObject& parent);
};

}  // namespace vxc
