/*
 * Turns the asset's list of effects into templates the engine can instantiate by name. Register()
 * loads the list and hands each entry to the other overload, which builds the entry's controller
 * through ClipOf and stores a factory for the object.
 */
#include "combat/AttackEffectTemplates.h"

#include <fmt/format.h>

#include "combat/AttackAnimation.h"
#include "core/assets/Assets.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/ui/Animator.h"
#include "engine/ui/AnimatorController.h"
#include "engine/ui/SpriteRenderer.h"

namespace vxc {
namespace {

struct EffectList {
    std::vector<AttackEffectTemplates::Effect> Effects;

    static constexpr auto Fields() {
        return std::tuple{platform::json::Field("Effects", &EffectList::Effects)};
    }
};

// Idle loops until the trigger arrives, then the attack clip runs with its end event at its own
// length: 0.8 gives a clip of 0.8 with the event at 0.8. Doubled braces are fmt's escape for one.
std::shared_ptr<const engine::AnimatorController> ClipOf(float length) {
    return engine::AnimatorController::Parse(
        fmt::format(R"({{"defaultState":"{0}","parameters":[{{"name":"{1}","type":"trigger"}}],)"
                    R"("states":[{{"name":"{0}","length":1.0,"loop":true}},)"
                    R"({{"name":"{1}","length":{2},"events":[{{"time":{2},"name":"{3}"}}]}}],)"
                    R"("transitions":[{{"from":"{0}","to":"{1}","conditions":[{{"param":"{1}"}}]}}]}})",
                    AttackEffectTemplates::STATE_IDLE, AttackEffectTemplates::STATE_ATTACK, length,
                    AttackAnimation::EVENT_DESTROY_SELF));
}

}  // namespace

void AttackEffectTemplates::Register() {
    for (const Effect& effect : Assets::Load<EffectList>(ASSET_NAME).Effects) Register(effect);
}

void AttackEffectTemplates::Register(const Effect& effect) {
    auto controller = ClipOf(effect.ClipLength);
    const std::string name = effect.Name;
    // Name and controller are captured by value because the factory outlives `effect`; instances
    // share the one controller.
    engine::Templates::Register(name, [name, controller](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(name, &holder);
        root.AddComponent<engine::SpriteRenderer>().SetSprite(name);
        auto& animator = root.AddComponent<engine::Animator>();
        animator.SetController(controller);
        root.AddComponent<AttackAnimation>().SetAnimator(&animator);
        return root;
    });
}

}  // namespace vxc
