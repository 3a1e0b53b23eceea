#pragma once
// Resistence: one resistance row of the stats panel: the attack type's icon and the amount as
// "{0}%" (whole amounts without decimals).
#include <optional>
#include <string>

#include "core/assets/Sprite.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vxc {

class Resistence : public engine::Component {
public:
    static constexpr char AMOUNT_FORMAT[] = "{0}%";

    // No sprite shows no picture.
    void Init(const std::optional<Sprite>& sprite, float amount);
    static std::string FormatAmount(float amount);

    // Designer set-up.
    void SetWidgets(engine::Image* icon, engine::Text* amount);

private:
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Text> _amount;
};

}  // namespace vxc
