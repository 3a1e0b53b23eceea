/*
 * Animates a pipe between skill nodes from empty to full.
 */
#include "collection/skilltree/TreePipe.h"

#include "core/screens/ScreenTemplates.h"
#include "engine/Templates.h"
#include "engine/ui/Ease.h"
#include "engine/ui/Tween.h"

namespace vxc {

void TreePipe::Fill() {
    if (!_fill) return;
    // Runs toward 1.0 from the current amount, fast at first and slowing at the end.
    engine::Tween::Fill(*_fill, 1.0f, _fillDuration).SetEase(engine::Ease::OutCubic);
}

void TreePipe::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        root.rectTransform()->SetSizeDelta({20.0f, 40.0f});
        auto& pipe = root.AddComponent<TreePipe>();
        auto& fill = ScreenTemplates::AddImage(root, "Fill");
        // Starts empty, which gives Fill the whole range to animate.
        fill.SetFillAmount(0.0f);
        pipe.SetFill(&fill);
        return root;
    });
}

}  // namespace vxc
