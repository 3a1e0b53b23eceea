#pragma once
// CanvasGroup: alpha, interactivity and pointer blocking for a whole subtree. A group that
// is not interactable makes every selectable below it (its own object included) not
// interactable; one that does not block raycasts lets no pointer event reach its subtree.
// A group with ignoreParentGroups stops the walk up: groups above it do not count. Only
// enabled groups count.

#include "engine/Component.h"

namespace vxc::engine {

class GameObject;

class CanvasGroup : public Component {
public:
    float alpha() const { return _alpha; }
    void SetAlpha(float alpha);
    bool interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    bool blocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { _blocksRaycasts = value; }
    bool ignoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { _ignoreParentGroups = value; }

    // The groups over `object` (itself first, up to the root) allow interaction.
    static bool AllowsInteraction(const GameObject& object);
    // ... and let pointer events through.
    static bool AllowsRaycasts(const GameObject& object);
    // The product of the alphas of the groups over `object`.
    static float EffectiveAlpha(const GameObject& object);

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

}  // namespace vxc::engine
