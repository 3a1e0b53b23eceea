/*
 * Answers what the groups above an object allow by walking from it to the root. The three queries
 * share WalkGroups and differ only in the visitor: the two permissions end at the first refusal,
 * while the alpha multiplies through.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace vxc::engine {
namespace {

// Visits the enabled groups from `object` up, until one ignores its parents; stops early
// when `visit` returns false.
template <class Visit>
bool WalkGroups(const GameObject& object, Visit visit) {
    for (const GameObject* node = &object; node; node = node->parent()) {
        bool stop = false;
        for (CanvasGroup* group : node->GetComponents<CanvasGroup>()) {
            // A disabled group is skipped entirely, so its ignoreParentGroups does not end the
            // walk either.
            if (!group->IsEnabled()) continue;
            if (!visit(*group)) return false;
            // Only noted here, so that the object's other groups still count before the walk ends.
            stop = stop || group->ignoreParentGroups();
        }
        if (stop) break;
    }
    return true;
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha) { _alpha = std::clamp(alpha, 0.0f, 1.0f); }

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    return WalkGroups(object, [](const CanvasGroup& group) { return group.interactable(); });
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
    return WalkGroups(object, [](const CanvasGroup& group) { return group.blocksRaycasts(); });
}

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float alpha = 1.0f;
    WalkGroups(object, [&alpha](const CanvasGroup& group) {
        // Alphas of 0.5 on the object and 0.5 on its parent give 0.25.
        alpha *= group.alpha();
        return true;
    });
    return alpha;
}

}  // namespace vxc::engine
