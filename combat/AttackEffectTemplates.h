#pragma once
// The templates of the attack effects (asset "AttackEffectTemplates": {"Effects": [{"Name",
// "ClipLength"}]}). Each effect is a root object named after its template with a sprite of the
// same name, an animator whose "Attack" trigger plays the effect's clip of ClipLength seconds,
// ending with the "DestroySelf" event, and the AttackAnimation that ends the effect there.

#include <string>
#include <tuple>
#include <vector>

#include "platform/json/Field.h"

namespace vxc {

class AttackEffectTemplates final {
public:
    AttackEffectTemplates() = delete;

    static constexpr char ASSET_NAME[] = "AttackEffectTemplates";
    static constexpr char STATE_IDLE[] = "Idle";
    static constexpr char STATE_ATTACK[] = "Attack";

    struct Effect {
        std::string Name;
        float ClipLength = 0;

        static constexpr auto Fields() {
            using platform::json::Field;
            return std::tuple{Field("Name", &Effect::Name), Field("ClipLength", &Effect::ClipLength)};
        }
    };

    // Registers every effect of the asset with the current engine; throws AssetError when the
    // asset cannot be read.
    static void Register();
    // Registers one effect template.
    static void Register(const Effect& effect);
};

}  // namespace vxc
