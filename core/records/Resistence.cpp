/*
 * Fills one resistance row through two widget references that may each be unset, so a row lacking
 * its icon or its text still updates the other.
 */
#include "core/records/Resistence.h"

#include <fmt/format.h>

namespace vxc {

void Resistence::SetWidgets(engine::Image* icon, engine::Text* amount) {
    _icon = icon;
    _amount = amount;
}

std::string Resistence::FormatAmount(float amount) {
    // fmt prints the shortest form: 15 for 15.0, 12.5 for 12.5.
    return fmt::format(AMOUNT_FORMAT, amount);
}

void Resistence::Init(const std::optional<Sprite>& sprite, float amount) {
    if (_icon) _icon->SetSprite(sprite ? sprite->Name : "");
    if (_amount) _amount->SetText(FormatAmount(amount));
}

}  // namespace vxc
