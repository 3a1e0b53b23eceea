#pragma once
// SetFirstAlienPanel: the choice of the first alien. When it shows it asks the server for the
// starter aliens until it has them (an error shows in the Error popup; showing the panel again,
// or its continue button, asks again) and puts their pictures on the slots. A
// slot's button chooses its alien (name and description shown); an index without a starter alien
// is logged and changes nothing. Nothing chosen: the move fails silently; else the server saves the
// choice (its error in the Error popup) and, with its reply, the account record is marked
// onboarded and the flow moves on.
//
// Widgets under the panel: "Alien0", "Alien1", "Alien2" (buttons with the picture), "Name",
// "Description", "ContinueButton".

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/AuthCondition.h"
#include "core/assets/SpriteStorage.h"
#include "core/records/Alien.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vxc {

class AuthScreen;

class SetFirstAlienPanel : public AuthCondition {
public:
    static constexpr int STARTER_SLOTS = 3;
    static constexpr char SPRITE_STORAGE[] = "AlienIconStorage";

    void SetWidgets(std::vector<engine::Image*> alienImages, engine::Text* name, engine::Text* description);
    void SetSpriteStorage(std::shared_ptr<const SpriteStorage> storage) {
        _spriteStorage = std::move(storage);
    }

    engine::Task<bool> AreConditionsMet() override;
    engine::Task<bool> CheckServerAuth() override;
    void SetFirstAlien(int alienIndex);

    // The chosen alien's name in lower case, "" until chosen.
    const std::string& SelectedFirstAlien() const { return _selectedFirstAlien; }
    const std::optional<std::string>& Response() const { return _response; }

    static void Build(engine::GameObject& panel, AuthScreen& screen);

protected:
    void OnEnable() override;

private:
    engine::Task<void> LoadOnboardingAliens();
    engine::Task<bool> SetServerFirstAlien();
    void SetPictures();

    std::string _selectedFirstAlien;
    engine::Ref<engine::Text> _alienNameField;
    engine::Ref<engine::Text> _alienDescriptionField;
    std::vector<engine::Ref<engine::Image>> _alienImages;
    std::shared_ptr<const SpriteStorage> _spriteStorage;
    std::shared_ptr<std::vector<Alien>> _onboardingAliens;
    std::optional<std::string> _response;
    bool _loading = false;
};

}  // namespace vxc
