/*
 * Shows the picture and species name of the player's stored egg, then refreshes the egg data from
 * the server. Enabling the object starts Show; Build sets up the widgets on an existing object and
 * sends the button's tap to the AuthScreen.
 */
#include "account/ReferralCompletedPopup.h"

#include <memory>
#include <string>

#include "account/AuthScreen.h"
#include "client/api/APIManager.h"
#include "core/assets/IconStorage.h"
#include "core/common/GlobalConstants.h"
#include "core/common/Helpers.h"
#include "core/screens/ScreenManager.h"
#include "core/screens/ScreenTemplates.h"
#include "core/state/LocalDataStorage.h"
#include "engine/GameObject.h"

namespace vxc {

void ReferralCompletedPopup::SetWidgets(engine::Text* eggText, engine::Image* eggImage,
                                        engine::Button* closeButton) {
    _eggText = eggText;
    _eggImage = eggImage;
    _closeButton = closeButton;
}

void ReferralCompletedPopup::OnEnable() { engine::DropResult(Show()); }

engine::Task<void> ReferralCompletedPopup::Show() {
    const engine::LifetimeToken lifetime = Lifetime();
    LocalDataStorage* storage = LocalDataStorage::Instance();
    const std::shared_ptr<EggData> eggs =
        storage && storage->PlayerData ? storage->PlayerData->GetEggData() : nullptr;
    // The widgets are filled from data already stored; if any link is missing they keep what they
    // showed before.
    if (eggs && eggs->EggWrapper && eggs->EggWrapper->Egg) {
        const std::string& species = eggs->EggWrapper->Egg->Alien.Name;
        if (engine::Image* image = _eggImage.Get()) {
            IconStorage* icons = IconStorage::Instance();
            auto sprite = icons ? icons->GetIcon(species + GlobalConstants::IconStorage::EGG_STORAGE_SUFFIX,
                                                 SpriteSize::Default)
                                : std::nullopt;
            // With no icon storage or no icon for the key, the sprite name becomes empty.
            image->SetSprite(sprite ? sprite->Name : "");
        }
        if (engine::Text* text = _eggText.Get()) {
            // The first six hex digits keep the colour and drop an alpha part: FF8800FF would be
            // cut to FF8800.
            text->SetText(std::string(EGG_TEXT_PREFIX) + "<color=#" +
                          Helpers::ToHexString(_textColor).substr(0, 6) + ">" +
                          ScreenTemplates::ToUpper(species) + EGG_TEXT_SUFFIX + "</color>");
        }
    }
    APIManager::OnResult<EggData> onSuccess = [](const std::shared_ptr<EggData>&) {};
    APIManager::OnError onError = ScreenManager::ShowError;
    // Runs after the widgets are set, and its success handler does nothing, so fresh data is not
    // drawn until the next enable.
    engine::Task<void> refresh = APIManager::FetchEggs(onSuccess, onError);
    co_await refresh.BoundTo(lifetime);
}

void ReferralCompletedPopup::Build(engine::GameObject& object, AuthScreen& screen) {
    auto& popup = object.AddComponent<ReferralCompletedPopup>();
    // Build adds to an object it was given, so closing must not destroy it.
    popup.SetDestroyOnClose(false);
    engine::Ref<AuthScreen> target(screen);
    auto& image = ScreenTemplates::AddImage(object, "EggImage");
    auto& text = ScreenTemplates::AddText(object, "EggText");
    auto& close = ScreenTemplates::AddButton(object, "CloseButton", "CONTINUE", [target] {
        if (target) target->OnClick_MoveToSelectFirstAlien();
    });
    popup.SetWidgets(&text, &image, &close);
}

}  // namespace vxc
