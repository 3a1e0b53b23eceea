/*
 * Paints one skill tree node from a boon, the alien's points and whether the node can be reached,
 * and reports a press of its buy button by event. Init stores its inputs as well as drawing them,
 * so Restore can repeat the drawing after a purchase did not go through. The node never changes
 * ownership itself: after a purchase, its owner has to call Init with the updated boon.
 */
#include "collection/skilltree/EnhanceBoonUI.h"

#include "collection/common/CollectionUi.h"
#include "core/screens/ScreenTemplates.h"
#include "engine/Log.h"
#include "engine/Templates.h"

namespace vxc {
namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void EnhanceBoonUI::SetWidgets(const Widgets& widgets) {
    _boonIcon = widgets.boonIcon;
    _boonTitle = widgets.boonTitle;
    _boonDescription = widgets.boonDescription;
    _ownedImage = widgets.ownedImage;
    _ownedText = widgets.ownedText;
    _lockedBlock = widgets.lockedBlock;
    _buyButton = widgets.buyButton;
}

// May be called repeatedly, and widgets or a pipe that are null are skipped. The icon and title
// are written only for a reachable node, so a locked one keeps whatever they held before.
void EnhanceBoonUI::Init(const EnhanceBoon& enhanceBoon, int skillPoints, TreePipe* treePipe,
                         bool available) {
    _enhanceBoon = enhanceBoon;
    _treePipe = treePipe;
    _skillPoints = skillPoints;
    _available = available;
    const bool applied = enhanceBoon.IsApplied;

    Show(_lockedBlock, !available);
    Show(_ownedImage, applied);
    if (_ownedText) _ownedText->gameObject().SetActive(applied || available);
    if (_boonDescription) _boonDescription->SetText(enhanceBoon.Description);

    if (available) {
        // Having exactly the price is enough: at a price of 3, an alien with 3 points can buy and
        // one with 2 cannot.
        if (_buyButton) _buyButton->SetInteractable(!applied && skillPoints >= enhanceBoon.Price);
        if (_boonIcon) {
            auto icon = _boonTypeIconStorage.GetIcon(enhanceBoon.Type);
            _boonIcon->SetSprite(icon ? icon->Name : "");
        }
        if (_ownedText) {
            // The prefix is made a string first because two character arrays cannot be joined with
            // +.
            _ownedText->SetText(std::string(AVAILABLE_TEXT_PREFIX) + "<color=#" +
                                CollectionUi::Rgb(_spColor) + ">" + std::to_string(enhanceBoon.Price) +
                                "</color>");
        }
        if (_boonTitle) {
            // A DiffPriority of 5 reads "DROP CHANCE 5%".
            _boonTitle->SetText(DROP_CHANCE_PREFIX + std::to_string(enhanceBoon.DiffPriority) +
                                DROP_CHANCE_SUFFIX);
        }
    } else if (_buyButton) {
        _buyButton->SetInteractable(false);
    }

    // Runs after the block above on purpose, so that "OWNED" replaces the price text written
    // there.
    if (applied) {
        if (_treePipe) _treePipe->Fill();
        if (_ownedText) _ownedText->SetText(OWNED_TEXT);
    }
}

// The button goes off before the event is raised, so a second press cannot send the uid again, and
// a listener that calls Restore at once is not overruled.
void EnhanceBoonUI::Buy() {
    if (_buyButton) _buyButton->SetInteractable(false);
    OnSkillBought.Invoke(_enhanceBoon.Uid);
}

// Uses the points of the last Init, so a changed balance needs a new Init. The copy keeps the
// argument separate from the member that Init assigns.
void EnhanceBoonUI::Restore() {
    EnhanceBoon boon = _enhanceBoon;
    Init(boon, _skillPoints, _treePipe.Get(), _available);
}

void EnhanceBoonUI::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        root.rectTransform()->SetSizeDelta({200.0f, 120.0f});
        auto& node = root.AddComponent<EnhanceBoonUI>();
        // Icons are optional: if loading throws, the node keeps its default storage and is still
        // built, with only a warning logged.
        try {
            node.SetBoonTypeIconStorage(BoonTypeIconStorage::Load());
        } catch (const std::exception& error) {
            engine::Debug::LogWarning(std::string("[EnhanceBoonUI] RegisterTemplate: no boon icons: ") +
                                      error.what());
        }
        Widgets widgets;
        widgets.boonIcon = &ScreenTemplates::AddImage(root, "BoonIcon");
        widgets.boonTitle = &ScreenTemplates::AddText(root, "BoonTitle");
        widgets.boonDescription = &ScreenTemplates::AddText(root, "BoonDescription");
        widgets.ownedImage = &ScreenTemplates::AddImage(root, "OwnedImage").gameObject();
        widgets.ownedText = &ScreenTemplates::AddText(root, "OwnedText");
        widgets.lockedBlock = &ScreenTemplates::AddImage(root, "LockedBlock").gameObject();
        engine::Ref<EnhanceBoonUI> target(node);
        widgets.buyButton = &ScreenTemplates::AddButton(root, "BuyButton", "BUY", [target] {
            if (target) target->Buy();
        });
        node.SetWidgets(widgets);
        return root;
    });
}

}  // namespace vxc
