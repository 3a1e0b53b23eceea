/*
 * Registers the builder for the egg grid screen and passes a chosen egg to a newly created hatch
 * popup. The builder runs per instantiation, creating the object tree and handing the grid,
 * content and scroll view to the screen. If the popup object or its component is missing, choosing
 * an egg has no effect.
 */
#include "collection/incubator/IncubatorScreen.h"

#include "collection/incubator/EggHatchPopup.h"
#include "core/screens/ScreenTemplates.h"
#include "engine/RectTransform.h"
#include "engine/Templates.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ScrollRect.h"

namespace vxc {

void IncubatorScreen::OnEggSelected(const Egg& egg, EggSelectSlot&) {
    engine::GameObject* object = engine::Templates::Instantiate(_eggHatchPopup, &gameObject());
    if (auto* popup = object ? object->GetComponent<EggHatchPopup>() : nullptr) popup->Init(egg);
}

void IncubatorScreen::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& screen = root.AddComponent<IncubatorScreen>();
        screen.GameScreenType = vxc::GameScreenType::Incubator;
        // The callback keeps a Ref and tests it at the tap, so it does not depend on the screen
        // still existing.
        engine::Ref<IncubatorScreen> target(screen);
        ScreenTemplates::AddButton(root, "BackButton", "BACK", [target] {
            if (target) target->CloseScreen();
        });
        auto& scroll = engine::GameObject::Create("Scroll", &root, true);
        auto& scrollRect = scroll.AddComponent<engine::ScrollRect>();
        auto& content = engine::GameObject::Create("Content", &scroll, true);
        // Four columns fit this width: 4 x 100 plus 3 gaps of 10 is 430, while five would need
        // 540.
        content.rectTransform()->SetSizeDelta({440.0f, 0.0f});
        auto& grid = content.AddComponent<engine::GridLayoutGroup>();
        grid.SetCellSize({100.0f, 120.0f});
        grid.SetSpacing({10.0f, 10.0f});
        screen.SetGridLayout(&grid);
        screen.SetContentRect(&content);
        screen.SetScrollRect(&scrollRect);
        return root;
    });
}

}  // namespace vxc
