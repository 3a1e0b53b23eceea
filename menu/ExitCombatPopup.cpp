/*
 * Tells the player that a found match was called off, with a sound and two texts to suit the side
 * that failed. RegisterTemplate makes the object with its texts and close button but fills in no
 * reason; Init does that by choosing the sound and reason and passing the reason on to SetTexts.
 * The text table is loaded on first use and then kept by the popup.
 */
#include "menu/ExitCombatPopup.h"

#include "core/audio/AudioManager.h"
#include "core/screens/ScreenTemplates.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "menu/MainMenuAudioHandler.h"

namespace vxc {

void ExitCombatPopup::Init(bool accepted) {
    MainMenuAudioHandler::StopSound(SoundType::MusicMatch);
    if (AudioManager* audio = AudioManager::Instance())
        audio->Play(accepted ? SoundType::SFXEndWin : SoundType::SFXEndLoss);
    SetTexts(accepted ? GlobalConstants::ExitCombatPopupReason::OPPONENT_FAILED_ACCEPT
                      : GlobalConstants::ExitCombatPopupReason::CHALLENGER_FAILED_ACCEPT);
}

void ExitCombatPopup::SetTexts(GlobalConstants::ExitCombatPopupReason reason) {
    // A failed load is logged and a default table is kept instead, so the optional holds a value
    // below and later calls do not repeat the load.
    if (!_exitCombatPopupInfo) {
        try {
            _exitCombatPopupInfo = ExitCombatPopupInfo::Load();
        } catch (const std::exception& error) {
            engine::Debug::LogError(error.what());
            _exitCombatPopupInfo = ExitCombatPopupInfo{};
        }
    }
    const ExitCombatPopupTexts texts = _exitCombatPopupInfo->GetDescription(reason);
    if (engine::Text* heading = _headingTextField.Get()) heading->SetText(texts.headingText());
    if (engine::Text* info = _infoTextField.Get()) info->SetText(texts.infoText());
}

void ExitCombatPopup::Close() { engine::Object::Destroy(&gameObject()); }

void ExitCombatPopup::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& popup = root.AddComponent<ExitCombatPopup>();
        popup.SetTextFields(&ScreenTemplates::AddText(root, "HeadingText"),
                            &ScreenTemplates::AddText(root, "InfoText"));
        // The press handler keeps a Ref, so a press after the popup is destroyed finds null and
        // does nothing.
        engine::Ref<ExitCombatPopup> target(popup);
        popup.CloseButton = &ScreenTemplates::AddButton(root, "CloseButton", "OK", [target] {
            if (ExitCombatPopup* self = target.Get()) self->Close();
        });
        return root;
    });
}

}  // namespace vxc
