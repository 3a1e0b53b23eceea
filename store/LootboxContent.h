#pragma once
// LootboxContent: one line of what a lootbox holds: count, picture and name.
//
// Template "LootboxContent": root "LootboxContent" with "LootboxAmount", "EggImage" and "LootboxName".

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vxc {

class LootboxContent : public engine::Component {
public:
    static constexpr char TEMPLATE_NAME[] = "LootboxContent";

    void Init(const std::string& sprite, const std::string& amount, const std::string& name);

    static void RegisterTemplate();

private:
    engine::Ref<engine::Text> _lootboxAmount;
    engine::Ref<engine::Image> _eggImage;
    engine::Ref<engine::Text> _lootboxName;
};

}  // namespace vxc
