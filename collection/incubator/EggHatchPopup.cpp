/*
 * Shows one available egg and starts its incubation. Init copies the egg and fills the widgets;
 * the start button runs StartIncubation, whose success callback leads to OnStartIncubatingSuccess.
 * That method first edits the stored egg lists and only then closes the popup and raises the
 * screen event, so listeners to the event find the new state. Init must come before the button is
 * used, since the request sends the UID of the copied egg.
 */
#include "collection/incubator/EggHatchPopup.h"

#include "client/api/APIManager.h"
#include "collection/common/CollectionUi.h"
#include "core/common/GlobalConstants.h"
#include "core/common/TimeUtils.h"
#include "core/screens/ScreenManager.h"
#include "core/screens/ScreenTemplates.h"
#include "core/state/LocalDataStorage.h"
#include "core/state/ScreenEvents.h"
#include "engine/Templates.h"

namespace vxc {

void EggHatchPopup::Init(const Egg& egg) {
    _egg = egg;
    if (_eggImage) {
        _eggImage->SetSprite(
            CollectionUi::IconName(egg.Alien.Name + GlobalConstants::IconStorage::EGG_STORAGE_SUFFIX));
    }
    if (_alienNameText) _alienNameText->SetText(ScreenTemplates::ToUpper(egg.Alien.Name));
    if (_incubatingText) {
        // TimeToIncubate is in hours while the formatter takes seconds: 2 hours are passed on as
        // 7200.
        _incubatingText->SetText(
            INCUBATING_TIME_PREFIX +
            TimeUtils::GetFormattedTimeFromSeconds(TimeUtils::HoursToSeconds(egg.Alien.TimeToIncubate)));
    }
    if (_hatchChanceText) {
        _hatchChanceText->SetText(HATCH_CHANCE_PREFIX + std::to_string(egg.HatchingChance) +
                                  HATCH_CHANCE_SUFFIX);
    }
}

engine::Task<void> EggHatchPopup::StartIncubation() {
    // Off before the request goes out, so a second tap cannot start the same egg twice while the
    // reply is pending.
    if (_startIncubatingButton) _startIncubatingButton->SetInteractable(false);
    engine::Ref<EggHatchPopup> self(this);
    auto onSuccess = [self](const std::shared_ptr<Egg>& incubated) {
        if (self && incubated) self->OnStartIncubatingSuccess(*incubated);
    };
    auto onError = [self](const std::string& message) {
        // Only the button depends on the popup still being there; the message is shown even if the
        // popup has gone.
        if (self && self->_startIncubatingButton) self->_startIncubatingButton->SetInteractable(true);
        ScreenManager::ShowError(message);
    };
    // The returned egg is handled in onSuccess, so DropResult reduces the task to one that is
    // merely awaited.
    engine::Task<void> start = engine::DropResult(APIManager::StartIncubating(_egg.UID, onSuccess, onError));
    co_await start.BoundTo(Lifetime());
}

void EggHatchPopup::OnStartIncubatingSuccess(const Egg& incubated) {
    _incubatedEgg = incubated;
    LocalDataStorage* storage = LocalDataStorage::Instance();
    std::shared_ptr<EggData> data =
        storage && storage->PlayerData ? storage->PlayerData->GetEggData() : nullptr;
    // Without stored egg data there is nothing to move, but the popup still closes and the event
    // is still raised.
    if (data) {
        if (data->EggsAvailable) {
            auto& available = *data->EggsAvailable;
            // The available list is searched by the UID of the egg that was shown, the progress
            // list below by the UID in the server's reply.
            auto chosen = std::find_if(available.begin(), available.end(),
                                       [&](const Egg& candidate) { return candidate.UID == _egg.UID; });
            if (chosen != available.end()) available.erase(chosen);
        }
        // The list is optional and may be absent before the first incubation, so it is created on
        // demand.
        if (!data->EggsProgress) data->EggsProgress.emplace();
        auto& progress = *data->EggsProgress;
        // Guards against a duplicate entry when the stored list already contains the incubated
        // egg.
        bool held = std::any_of(progress.begin(), progress.end(),
                                [&](const Egg& candidate) { return candidate.UID == incubated.UID; });
        if (!held) progress.push_back(incubated);
        // The lists were edited in place through the shared pointer; handing the same record back
        // is what announces the change.
        storage->PlayerData->SetEggData(data);
    }
    Close();
    ScreenEvents::OnGameScreenClosedInvoke(GameScreenType::Incubator);
}

void EggHatchPopup::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& popup = root.AddComponent<EggHatchPopup>();
        popup._eggImage = &ScreenTemplates::AddImage(root, "EggImage");
        popup._alienNameText = &ScreenTemplates::AddText(root, "AlienNameText");
        popup._incubatingText = &ScreenTemplates::AddText(root, "IncubatingText");
        popup._hatchChanceText = &ScreenTemplates::AddText(root, "HatchChanceText");
        engine::Ref<EggHatchPopup> target(popup);
        popup._startIncubatingButton =
            &ScreenTemplates::AddButton(root, "StartButton", "START INCUBATING", [target] {
                if (target) target->StartIncubation();
            });
        ScreenTemplates::AddButton(root, "CloseButton", "CLOSE", [target] {
            if (target) target->Close();
        });
        return root;
    });
}

}  // namespace vxc
