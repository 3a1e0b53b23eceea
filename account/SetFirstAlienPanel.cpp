/*
 * Fetches the starter aliens, puts their pictures on the slot images and sends the chosen name to
 * the server. The fetched list ties the steps together: entry i belongs to slot i, both for the
 * picture and for the tap, so nothing can be chosen before it arrives. Both requests are awaited
 * through the panel's lifetime token, because the code after each await writes members.
 */
#include "account/SetFirstAlienPanel.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "account/AuthScreen.h"
#include "client/api/APIManager.h"
#include "core/screens/ScreenManager.h"
#include "core/screens/ScreenTemplates.h"
#include "core/state/LocalDataStorage.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace vxc {
namespace {

// Lowers ASCII letters and passes bytes from 0x80 up unchanged, so multi-byte UTF-8 characters
// stay intact. The lambda takes unsigned char because std::tolower is undefined for negative
// values other than EOF.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return c < 0x80 ? static_cast<char>(std::tolower(c)) : static_cast<char>(c);
    });
    return text;
}

}  // namespace

void SetFirstAlienPanel::SetWidgets(std::vector<engine::Image*> alienImages, engine::Text* name,
                                    engine::Text* description) {
    _alienImages.clear();
    for (engine::Image* image : alienImages) _alienImages.emplace_back(image);
    _alienNameField = name;
    _alienDescriptionField = description;
}

// Each time the panel shows until the list came: a failed load is not the last word.
void SetFirstAlienPanel::OnEnable() {
    if (!_onboardingAliens) engine::DropResult(LoadOnboardingAliens());
}

engine::Task<void> SetFirstAlienPanel::LoadOnboardingAliens() {
    // Showing the panel and tapping continue can both ask while a request is out. The second call
    // ends here, before Done exists, so it cannot clear the first call's flag.
    if (_loading) co_return;
    const engine::LifetimeToken lifetime = Lifetime();
    _loading = true;
    // Cleared whichever way the request ends, also when the panel goes first.
    struct Done {
        // A Ref and not a plain pointer: the destructor may run after the panel is gone, and Get()
        // is then null.
        engine::Ref<SetFirstAlienPanel> panel;
        ~Done() {
            if (SetFirstAlienPanel* p = panel.Get()) p->_loading = false;
        }
    } done{engine::Ref<SetFirstAlienPanel>(*this)};
    APIManager::OnResult<std::vector<Alien>> onSuccess = [](const std::shared_ptr<std::vector<Alien>>&) {};
    APIManager::OnError onError = ScreenManager::ShowError;
    engine::Task<std::shared_ptr<std::vector<Alien>>> request =
        APIManager::GetOnboardingAliens(onSuccess, onError);
    std::shared_ptr<std::vector<Alien>> aliens = co_await request.BoundTo(lifetime);
    // _onboardingAliens stays null here, which is what lets the next show or continue tap load
    // again.
    if (!aliens) co_return;
    _onboardingAliens = std::move(aliens);
    SetPictures();
}

void SetFirstAlienPanel::SetPictures() {
    if (!_onboardingAliens) return;
    // The shorter side sets the range: with 3 images and 2 aliens, slots 0 and 1 are set and slot
    // 2 is left as it was.
    const std::size_t count = std::min(_alienImages.size(), _onboardingAliens->size());
    for (std::size_t i = 0; i < count; ++i) {
        engine::Image* image = _alienImages[i].Get();
        if (!image) continue;
        auto sprite = _spriteStorage
                          ? _spriteStorage->GetSprite((*_onboardingAliens)[i].Name, SpriteSize::Default)
                          : std::nullopt;
        image->SetSprite(sprite ? sprite->Name : "");
    }
}

void SetFirstAlienPanel::SetFirstAlien(int alienIndex) {
    // Covers a tap before the list came as well as a slot past a short list: with 2 aliens, index
    // 2 is refused and an earlier choice stays.
    if (!_onboardingAliens || alienIndex < 0 || alienIndex >= static_cast<int>(_onboardingAliens->size())) {
        engine::Debug::LogError("[SetFirstAlienPanel] SetFirstAlien: no starter alien at index " +
                                std::to_string(alienIndex));
        return;
    }
    const Alien& alien = (*_onboardingAliens)[static_cast<std::size_t>(alienIndex)];
    _selectedFirstAlien = Lower(alien.Name);
    if (engine::Text* name = _alienNameField.Get()) name->SetText(alien.Name);
    if (engine::Text* description = _alienDescriptionField.Get()) description->SetText(alien.Description);
}

engine::Task<bool> SetFirstAlienPanel::AreConditionsMet() {
    // No list to choose from yet: the continue button asks for it again.
    if (!_onboardingAliens) engine::DropResult(LoadOnboardingAliens());
    // A choice needs the list, so a tap that had to start the load ends here with false; the load
    // is not awaited.
    if (_selectedFirstAlien.empty()) return engine::Task<bool>::FromResult(false);
    return CheckServerAuth();
}

engine::Task<bool> SetFirstAlienPanel::CheckServerAuth() { return SetServerFirstAlien(); }

engine::Task<bool> SetFirstAlienPanel::SetServerFirstAlien() {
    const engine::LifetimeToken lifetime = Lifetime();
    std::function<void()> onSuccess = [] {};
    APIManager::OnError onError = ScreenManager::ShowError;
    engine::Task<std::optional<std::string>> request =
        APIManager::SetFirstAlien(_selectedFirstAlien, onSuccess, onError);
    _response = co_await request.BoundTo(lifetime);
    if (!_response) co_return false;
    LocalDataStorage* storage = LocalDataStorage::Instance();
    // Marking the account is optional: without storage or a record it is skipped and the move
    // still succeeds.
    if (storage && storage->PlayerData) {
        if (const std::shared_ptr<PlayerOnboardData> account = storage->PlayerData->GetPlayerOnboardData()) {
            account->UpdateOnboardStatus(true);
            // Kept as the stored record too, which the sign-in screen reads.
            PlayerOnboardData::SavePlayerOnboardData(*account);
        }
    }
    co_return true;
}

void SetFirstAlienPanel::Build(engine::GameObject& object, AuthScreen& screen) {
    auto& panel = object.AddComponent<SetFirstAlienPanel>();
    engine::Ref<SetFirstAlienPanel> self(panel);
    engine::Ref<AuthScreen> target(screen);
    ScreenTemplates::AddText(object, "Title", "CHOOSE YOUR FIRST ALIEN");
    std::vector<engine::Image*> images;
    for (int i = 0; i < STARTER_SLOTS; ++i) {
        // The index is captured by value, so "Alien1" keeps choosing entry 1. The images are
        // pushed in the same order, which SetPictures relies on.
        auto& slot = ScreenTemplates::AddButton(object, "Alien" + std::to_string(i), "", [self, i] {
            if (self) self->SetFirstAlien(i);
        });
        images.push_back(&slot.gameObject().AddComponent<engine::Image>());
    }
    auto& name = ScreenTemplates::AddText(object, "Name");
    auto& description = ScreenTemplates::AddText(object, "Description");
    auto& next = ScreenTemplates::AddButton(object, "ContinueButton", "CONTINUE", [target, self] {
        if (target && self) engine::DropResult(target->OnClick_MoveToMainMenu(self.Get()));
    });
    panel.SetWidgets(std::move(images), &name, &description);
    panel.SetContinueButton(&next);
    // A storage that fails to load costs the pictures, not the panel: _spriteStorage stays null,
    // which SetPictures allows for.
    try {
        panel.SetSpriteStorage(std::make_shared<const SpriteStorage>(SpriteStorage::Load(SPRITE_STORAGE)));
    } catch (const std::exception& error) {
        engine::Debug::LogError(std::string("[SetFirstAlienPanel] Build: ") + error.what());
    }
}

}  // namespace vxc
