#pragma once
// Small helpers the collection screens share: icon lookups, colour tags and the number forms the
// captions use. Main thread only.

#include <string>
#include <string_view>

#include "client/records/DynamicTimePriceResponse.h"
#include "core/assets/SpriteSize.h"
#include "core/assets/VXCSettings.h"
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
    // The price rule of a coin payment for waiting time (a revive, a hatch-time boost): it buys the
    // whole minutes of the last price reply, each at the reply's price of one minute in coins. The
    // caption shows these two numbers, the payment sends the minutes as its multiplier, and the
    // server charges minutes x that price: the player pays what the caption says.
    static int PaidMinutes(const DynamicTimePriceResponse& price);
    static float PaidCoins(const DynamicTimePriceResponse& price);
    // "<minutes>m = <coins>" of that rule.
    static std::string TimePriceCaption(const DynamicTimePriceResponse& price);
    // The game's web site as an absolute secure address without a trailing "/": the settings'
    // GameWebsiteUrl (a bare host, or an "http://" one, becomes "https://"), else the current
    // environment's web domain; "" when neither is set.
    static std::string WebsiteAddress(const VXCSettings& settings);
    // The same from the settings asset; "" (logged) when it cannot be read.
    static std::string WebsiteAddress();
    // Destroys every child of the object, last first.
    static void DestroyChildren(engine::GameObject& parent);
};

}  // namespace vxc
