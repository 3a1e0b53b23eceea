/*
 * Presents the result of a claimed egg and refreshes the stored records before it goes away. Init
 * picks picture, texts and button action from the egg's Success value. The button then runs
 * AddToAliens for a hatched egg or Continue for a failed one. Both await their requests one after
 * another and close the popup when the last has finished, so the refetches are over by the time
 * the popup closes.
 */
#include "collection/incubator/EggHatchedPopup.h"

#include "client/api/APIManager.h"
#include "collection/common/CollectionUi.h"
#include "core/common/GlobalConstants.h"
#include "core/screens/ScreenManager.h"
#include "core/screens/ScreenTemplates.h"
#include "engine/Templates.h"
#include "engine/Transform.h"

namespace vxc {

void EggHatchedPopup::Init(const Egg& egg) {
    _egg = egg;
    // Success is optional; a missing value is treated as not hatched.
    const bool hatched = egg.Success.value_or(false);
    const std::string name = ScreenTemplates::ToUpper(egg.Alien.Name);
    if (_loadingWheel) {
        // Reset as well as hidden, so the wheel starts from the same angle whenever it is shown
        // again.
        _loadingWheel->transform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
        _loadingWheel->SetActive(false);
    }
    if (_alienImage) {
        _alienImage->SetSprite(
            hatched
                ? CollectionUi::IconName(egg.Alien.Name +
                                         GlobalConstants::IconStorage::ALIEN_FIGHT_STORAGE_SUFFIX)
                : CollectionUi::IconName(egg.Alien.Name + GlobalConstants::IconStorage::EGG_STORAGE_SUFFIX,
                                         SpriteSize::Unique));
    }
    if (_upperText) _upperText->SetText(hatched ? HATCH_SUCCESS : HATCH_FAIL);
    // The suffixes begin with a space, so SCRAT becomes "SCRAT HATCHED" or "SCRAT DID NOT HATCH".
    if (_lowerText) _lowerText->SetText(name + (hatched ? HATCH_SUCCESS_SUFFIX : HATCH_FAIL_SUFFIX));
    if (_buttonText) _buttonText->SetText(hatched ? HATCH_SUCCESS_BUTTON : HATCH_FAIL_BUTTON);
    if (_button) {
        // Removes the template's empty action and the handler of an earlier Init; otherwise one
        // tap would run several chains, perhaps for different results.
        _button->onClick.Clear();
        engine::Ref<EggHatchedPopup> self(this);
        // The result is captured by value, so the button acts on the egg it was set up for.
        _button->onClick.Subscribe([self, hatched] {
            if (!self) return;
            if (hatched) {
                self->AddToAliens();
            } else {
                self->Continue();
            }
        });
    }
}

// Refetches four record sets in sequence, each request starting after the previous one has
// finished. No success callback is passed because the popup itself does nothing with the records.
engine::Task<void> EggHatchedPopup::AddToAliens() {
    if (_button) _button->SetInteractable(false);
    engine::Ref<EggHatchedPopup> self(this);
    auto onError = [self](const std::string& message) {
        if (self && self->_button) self->_button->SetInteractable(true);
        ScreenManager::ShowError(message);
    };
    engine::Task<void> aliens = APIManager::FetchAliens(nullptr, onError);
    co_await aliens.BoundTo(Lifetime());
    engine::Task<void> arenas = APIManager::GetBattleArenaData(nullptr, onError);
    co_await arenas.BoundTo(Lifetime());
    engine::Task<void> eggs = APIManager::FetchEggs(nullptr, onError);
    co_await eggs.BoundTo(Lifetime());
    engine::Task<void> tasks = engine::DropResult(APIManager::GetDailyTasks(nullptr, onError));
    co_await tasks.BoundTo(Lifetime());
    Close();
}

// The shorter chain for an egg that did not hatch: no alien was gained, so the aliens and arenas
// are not fetched.
engine::Task<void> EggHatchedPopup::Continue() {
    // Off while its refetches run, as for AddToAliens: one chain per popup.
    if (_button) _button->SetInteractable(false);
    engine::Ref<EggHatchedPopup> self(this);
    auto onError = [self](const std::string& message) {
        if (self && self->_button) self->_button->SetInteractable(true);
        ScreenManager::ShowError(message);
    };
    engine::Task<void> eggs = APIManager::FetchEggs(nullptr, onError);
    co_await eggs.BoundTo(Lifetime());
    engine::Task<void> tasks = engine::DropResult(APIManager::GetDailyTasks(nullptr, onError));
    co_await tasks.BoundTo(Lifetime());
    Close();
}

void EggHatchedPopup::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& popup = root.AddComponent<EggHatchedPopup>();
        popup._alienImage = &ScreenTemplates::AddImage(root, "AlienImage");
        popup._upperText = &ScreenTemplates::AddText(root, "UpperText");
        popup._lowerText = &ScreenTemplates::AddText(root, "LowerText");
        // Caption and action are placeholders until Init sets both.
        popup._button = &ScreenTemplates::AddButton(root, "Button", "", [] {});
        // Relies on AddButton giving the button a child named "Label" that has a Text: the lookup
        // is dereferenced at once.
        popup._buttonText = popup._button->gameObject().FindChild("Label")->GetComponent<engine::Text>();
        popup._loadingWheel = &ScreenTemplates::AddImage(root, "LoadingWheel").gameObject();
        return root;
    });
}

}  // namespace vxc
