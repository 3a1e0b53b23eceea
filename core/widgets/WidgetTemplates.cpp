/*
 * Builds the object trees of the alien and egg tiles in code and registers the builders by
 * template name. Each builder creates the root under the holder, adds the components, then creates
 * the children and hands them to the slot through its setters. The slot finds its widgets through
 * those setters, so a new child also needs its setter call here.
 */
#include "core/widgets/WidgetTemplates.h"

#include "core/screens/ScreenTemplates.h"
#include "core/timers/AlienHealProgressBar.h"
#include "core/timers/TimerDisplay.h"
#include "core/widgets/AlienSlot.h"
#include "core/widgets/ButtonHighlight.h"
#include "core/widgets/EggSelectSlot.h"
#include "core/widgets/PassScrollToParent.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/ui/Button.h"

namespace vxc {

namespace {

// Each name serves both as the template's key and as the name of the root object it builds.
constexpr char ALIEN_SLOT[] = "AlienSlot";
constexpr char EGG_SELECT_SLOT[] = "EggSelectSlot";

engine::GameObject& BuildPlainAlienSlot(engine::GameObject& holder) {
    // The lambda captures nothing, which lets it convert to the plain function pointer that
    // BuildAlienSlot takes.
    return WidgetTemplates::BuildAlienSlot(holder, ALIEN_SLOT, [](engine::GameObject& root) -> AlienSlot& {
        return root.AddComponent<AlienSlot>();
    });
}

}  // namespace

engine::GameObject& WidgetTemplates::BuildAlienSlot(engine::GameObject& holder, const char* name,
                                                    AlienSlot& (*addSlot)(engine::GameObject& root)) {
    auto& root = engine::GameObject::Create(name, &holder, true);
    auto& button = root.AddComponent<engine::Button>();
    auto& highlight = root.AddComponent<ButtonHighlight>();
    // Runs once the root has its Button and ButtonHighlight, but before any child exists, so
    // addSlot can't rely on the children.
    AlienSlot& slot = addSlot(root);
    auto& highlightObject = engine::GameObject::Create("Highlight", &root, true);
    // Starts hidden; ButtonHighlight shows it on HighlightButton.
    highlightObject.SetActive(false);
    highlight.SetHighlight(&highlightObject);

    slot.SetSlotIcon(&ScreenTemplates::AddImage(root, "SlotIcon"));
    slot.SetAdditionalImages({&ScreenTemplates::AddImage(root, "Picture")});
    slot.SetAlienShadow(&ScreenTemplates::AddImage(root, "Shadow"));
    slot.SetSlotText(&ScreenTemplates::AddText(root, "SlotText"));

    auto& healTimeText = ScreenTemplates::AddText(root, "HealTime");
    // The timer sits on the same object as the text it writes, so hiding that object hides both.
    auto& healTime = healTimeText.gameObject().AddComponent<TimerDisplay>();
    healTime.SetTimerText(&healTimeText);
    slot.SetHealTime(&healTime);

    auto& healBarObject = engine::GameObject::Create("HealBar", &root, true);
    auto& healBar = healBarObject.AddComponent<AlienHealProgressBar>();
    // The fill is a child of the bar's object, not of the root.
    healBar.SetFilledBar(&ScreenTemplates::AddImage(healBarObject, "Fill"));
    slot.SetProgressBar(&healBar);

    slot.SetHighlight(&highlight);
    slot.SetButton(&button);
    slot.SetMaterials(WidgetTemplates::GRAYSCALE_MATERIAL, "");
    slot.SetLockedImage(Sprite{WidgetTemplates::LOCKED_SPRITE});
    return root;
}

namespace {

// The egg tile sets no event trigger, so EggSelectSlot::Init skips that step for tiles built here.
engine::GameObject& BuildEggSelectSlot(engine::GameObject& holder) {
    auto& root = engine::GameObject::Create(EGG_SELECT_SLOT, &holder, true);
    auto& button = root.AddComponent<engine::Button>();
    auto& pass = root.AddComponent<PassScrollToParent>();
    auto& slot = root.AddComponent<EggSelectSlot>();
    slot.SetSlotIcon(&ScreenTemplates::AddImage(root, "SlotIcon"));
    // One additional image, as EggSelectSlot::Init passes one picture.
    slot.SetAdditionalImages({&ScreenTemplates::AddImage(root, "Picture")});
    slot.SetEggName(&ScreenTemplates::AddText(root, "EggName"));
    slot.SetButton(&button);
    // No scroll view is set on the component yet: EggSelectSlot::Init supplies it, or the
    // component's own Start searches the ancestors.
    slot.SetPassScrollToParent(&pass);
    return root;
}

}  // namespace

// Only stores the builders under their names; no tile is laid out by this function itself.
void WidgetTemplates::Register() {
    engine::Templates::Register(ALIEN_SLOT, BuildPlainAlienSlot);
    engine::Templates::Register(EGG_SELECT_SLOT, BuildEggSelectSlot);
}

}  // namespace vxc
