/*
 * Builds the tutorial overlays in code from a list asset. Register stores one builder per overlay
 * under its template name, the same name TutorialManager later instantiates, so it has to run
 * before the first spawn. A builder makes the parts common to the overlays, then lets the
 * TutorialID decide which action and buttons are added, and hands the action to the TutorialPlayer
 * that will start it.
 */
#include "combat/TutorialTemplates.h"

#include "combat/TutorialAction.h"
#include "combat/TutorialActionCombat.h"
#include "combat/TutorialPlayer.h"
#include "core/assets/Assets.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vxc {
namespace {

// Wraps the list because the asset's top level is a JSON object with the array inside it.
struct OverlayList {
    std::vector<TutorialTemplates::Overlay> Overlays;

    static constexpr auto Fields() {
        return std::tuple{platform::json::Field("Overlays", &OverlayList::Overlays)};
    }
};

engine::Text& AddText(engine::GameObject& parent, const char* name, const std::string& text) {
    auto& object = engine::GameObject::Create(name, &parent, true);
    auto& widget = object.AddComponent<engine::Text>();
    widget.SetText(text);
    return widget;
}

// The label becomes a child of the button's object. The Button itself is returned so that callers
// can subscribe to its click directly.
engine::Button& AddButton(engine::GameObject& parent, const char* name, const char* label) {
    auto& object = engine::GameObject::Create(name, &parent, true);
    object.AddComponent<engine::Image>();
    auto& button = object.AddComponent<engine::Button>();
    AddText(object, "Label", label);
    return button;
}

}  // namespace

std::vector<TutorialTemplates::Overlay> TutorialTemplates::Overlays() {
    return Assets::Load<OverlayList>(ASSET_NAME).Overlays;
}

void TutorialTemplates::Register() {
    // Both assets are read before the first registration, so a failed load leaves none of these
    // templates registered.
    const StringStorage texts = StringStorage::Load(TEXTS_ASSET_NAME);
    for (const Overlay& overlay : Overlays()) {
        // The builder holds its own copies of overlay and texts, since the originals are gone once
        // Register returns and the builder can run after that.
        engine::Templates::Register(
            overlay.Template, [overlay, texts](engine::GameObject& holder) -> engine::GameObject& {
                auto& root = engine::GameObject::Create(overlay.Template, &holder, true);
                auto& player = root.AddComponent<TutorialPlayer>();
                player.TutorialID = overlay.TutorialID;
                player.DarkenBackground = overlay.DarkenBackground;
                player.MainTexts = texts;
                // TutorialPlayer makes this the current index in Start. The combat overlay then
                // steps on by one, so its two texts must be neighbours: from 3, page one shows
                // text 3 and page two text 4.
                player.SetStartingTextIndex(overlay.StartingTextIndex);
                auto& background = engine::GameObject::Create("Background", &root, true);
                auto& backdrop = background.AddComponent<engine::Image>();
                backdrop.SetColor(engine::Color{0, 0, 0, 1});
                player.BgImage = &backdrop;
                player.Text = &AddText(root, "NarratorText", "");
                // A new TutorialID needs a case here. Without an action, Start returns early, so
                // no narrator text appears and no widget ends the overlay.
                switch (overlay.TutorialID) {
                    case TutorialID::Combat: {
                        auto& action = root.AddComponent<TutorialActionCombat>();
                        auto& next = AddText(root, "NextText", NEXT_TEXT);
                        auto& amount = AddText(root, "AmountText", FIRST_PAGE_AMOUNT);
                        auto& close = AddButton(root, "CloseButton", CLOSE_LABEL);
                        close.onClick.Subscribe([&action] { action.OnClickClose(); });
                        close.gameObject().SetActive(false);
                        action.SetWidgets(&close.gameObject(), &next, &amount);
                        player.TutorialAction = &action;
                        break;
                    }
                    case TutorialID::GameRules: {
                        auto& action = root.AddComponent<TutorialActionGameRules>();
                        AddButton(root, "ConfirmButton", CONFIRM_LABEL).onClick.Subscribe([&action] {
                            action.Confirm();
                        });
                        player.TutorialAction = &action;
                        break;
                    }
                    case TutorialID::BoonFirst:
                    case TutorialID::BoonSecond: {
                        // One base reference serves both types, as the second adds nothing to the
                        // first, and lets them share the button set-up below.
                        TutorialActionBoonFirst& action =
                            overlay.TutorialID == TutorialID::BoonFirst
                                ? root.AddComponent<TutorialActionBoonFirst>()
                                : static_cast<TutorialActionBoonFirst&>(
                                      root.AddComponent<TutorialActionBoonSecond>());
                        // Pressing this button also counts as a click in the action's Update, so
                        // the action may report its end twice; TutorialPlayer acts on the first
                        // report.
                        AddButton(root, "ConfirmButton", CONFIRM_LABEL).onClick.Subscribe([&action] {
                            action.Confirm();
                        });
                        player.TutorialAction = &action;
                        break;
                    }
                }
                return root;
            });
    }
}

}  // namespace vxc
