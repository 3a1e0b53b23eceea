/*
 * Keeps at most one egg chosen and hands it to the wheel on confirmation. OnEggSelected changes
 * the egg copy and its slot together, so the highlight and the choice agree; SelectEgg then reads
 * the copy alone. RegisterTemplate gives the base class the grid, content and scroll parts it
 * works with.
 */
#include "store/EggInsertScreen.h"

#include "core/screens/ScreenTemplates.h"
#include "engine/Templates.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "store/LuckyWheelScreen.h"

namespace vxc {

// Taps are compared by slot, not by egg. Tapping A, then B, then B again selects A, moves the
// highlight to B, then leaves nothing selected.
void EggInsertScreen::OnEggSelected(const Egg& egg, EggSelectSlot& slot) {
    if (_errorText) _errorText->gameObject().SetActive(false);
    if (_selectedSlot == &slot) {
        slot.Unhighlight();
        _selectedEgg.reset();
        _selectedSlot = nullptr;
        return;
    }
    if (_selectedSlot) _selectedSlot->Unhighlight();
    _selectedEgg = egg;
    _selectedSlot = &slot;
    slot.Highlight();
}

void EggInsertScreen::SelectEgg() {
    if (!_selectedEgg) {
        if (_errorText) {
            _errorText->SetText(ERROR_NO_EGG);
            _errorText->gameObject().SetActive(true);
        }
        return;
    }
    // Copied before closing, so the egg handed over does not depend on what CloseScreen does to
    // this screen's state.
    const Egg egg = *_selectedEgg;
    CloseScreen();
    if (auto* wheel = engine::GameObject::FindFirstObjectByType<LuckyWheelScreen>()) wheel->SetEgg(egg);
}

void EggInsertScreen::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& screen = root.AddComponent<EggInsertScreen>();
        screen.GameScreenType = GameScreenType::EggInsert;
        auto& error = ScreenTemplates::AddText(root, "ErrorText");
        error.gameObject().SetActive(false);
        screen._errorText = &error;
        auto& scroll = engine::GameObject::Create("Scroll", &root, true);
        auto& content = engine::GameObject::Create("Content", &scroll, true);
        auto& grid = content.AddComponent<engine::GridLayoutGroup>();
        screen.SetGridLayout(&grid);
        screen.SetContentRect(&content);
        screen.SetScrollRect(&scroll.AddComponent<engine::ScrollRect>());
        engine::Ref<EggInsertScreen> target(screen);
        ScreenTemplates::AddButton(root, "SelectButton", "CONFIRM", [target] {
            if (target) target->SelectEgg();
        });
        ScreenTemplates::AddButton(root, "BackButton", "BACK", [target] {
            if (target) target->CloseScreen();
        });
        return root;
    });
}

}  // namespace vxc
