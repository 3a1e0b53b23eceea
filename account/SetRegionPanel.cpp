/*
 * Lists the regions in a drop-down, turns the picked text into the server's name for it and sends
 * that on continue. The pick travels through the caption label: the drop-down's change event leads
 * to OnRegionSelected, which reads the label's text and stores the wire name in _selectionRegion.
 * That string is both what is sent and what OnEnable compares against to restore the pick when the
 * panel shows again.
 */
#include "account/SetRegionPanel.h"

#include <cctype>
#include <exception>
#include <vector>

#include "account/AuthScreen.h"
#include "client/api/APIManager.h"
#include "core/common/RegionConverter.h"
#include "core/screens/ScreenManager.h"
#include "core/screens/ScreenTemplates.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace vxc {
namespace {

// The region's member name in lower case, as the server takes it: "NORTH AMERICA" is north_america.
std::string WireName(GlobalConstants::Region region) {
    std::string name = RegionConverter::ToText(region);
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values.
    for (char& c : name) c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

}  // namespace

void SetRegionPanel::SetWidgets(engine::Dropdown* regions, engine::Text* placeholder, engine::Text* label) {
    _regionsDropDown = regions;
    _placeholderText = placeholder;
    _labelText = label;
}

void SetRegionPanel::OnEnable() {
    engine::Dropdown* regions = _regionsDropDown.Get();
    if (!regions) return;
    // Nothing shows as chosen until the player picks, so the first region is a pick like any other.
    regions->SetAllowNothingChosen(true);
    // OnEnable runs at each show, so without this the regions would be listed twice the second
    // time.
    regions->ClearOptions();
    std::vector<std::string> options;
    // Stays -1, meaning nothing chosen, unless an earlier pick matches an entry.
    int chosen = -1;
    for (const auto& entry : RegionConverter::Regions()) {
        // The size is read before the entry is added, so it equals the entry's own index: 2 for
        // the third region.
        if (!_selectionRegion.empty() && WireName(entry.Value) == _selectionRegion)
            chosen = static_cast<int>(options.size());
        options.emplace_back(entry.Text);
    }
    // The options go in before the value that indexes them. The value is set without notifying, so
    // restoring does not run the pick handler and its label lookup.
    regions->AddOptions(options);
    // Shown again: the earlier pick stays on show.
    regions->SetValueWithoutNotify(chosen);
}

void SetRegionPanel::OnRegionSelected(engine::Text* label) {
    if (!label) return;
    try {
        // FromText throws for an unknown text before the assignment happens, which is how the
        // earlier choice survives.
        _selectionRegion = WireName(RegionConverter::FromText(label->text()));
    } catch (const std::exception& error) {
        const std::string message = std::string(LOG_SELECT_ERROR) + error.what();
        engine::Debug::LogError(message);
        ScreenManager::ShowError(message);
    }
}

void SetRegionPanel::SetPlaceHolderTextInactive() {
    if (engine::Text* placeholder = _placeholderText.Get()) placeholder->SetEnabled(false);
}

void SetRegionPanel::SetLabelTextActive() {
    if (engine::Text* label = _labelText.Get()) label->SetEnabled(true);
}

engine::Task<bool> SetRegionPanel::AreConditionsMet() {
    if (_selectionRegion.empty()) return engine::Task<bool>::FromResult(false);
    return CheckServerAuth();
}

engine::Task<bool> SetRegionPanel::CheckServerAuth() { return SetServerRegion(); }

engine::Task<bool> SetRegionPanel::SetServerRegion() {
    const engine::LifetimeToken lifetime = Lifetime();
    APIManager::OnResult<UserSetRegion> onSuccess = [](const std::shared_ptr<UserSetRegion>&) {};
    APIManager::OnError onError = ScreenManager::ShowError;
    engine::Task<std::shared_ptr<UserSetRegion>> request =
        APIManager::SetRegion(_selectionRegion, onSuccess, onError);
    // A null reply means the region was not set; the popup callback has the error, so nothing more
    // is reported here.
    _response = co_await request.BoundTo(lifetime);
    co_return _response != nullptr;
}

void SetRegionPanel::Build(engine::GameObject& object, AuthScreen& screen) {
    auto& panel = object.AddComponent<SetRegionPanel>();
    engine::Ref<SetRegionPanel> self(panel);
    engine::Ref<AuthScreen> target(screen);
    ScreenTemplates::AddText(object, "Title", "WHERE DO YOU PLAY FROM?");
    auto& regionsObject = engine::GameObject::Create("Regions", &object, true);
    auto& regions = regionsObject.AddComponent<engine::Dropdown>();
    auto& placeholder = ScreenTemplates::AddText(regionsObject, "Placeholder", "SELECT YOUR REGION");
    auto& label = ScreenTemplates::AddText(regionsObject, "Label");
    // Hidden until the first pick, so that it does not share the space with the placeholder.
    label.SetEnabled(false);
    // Makes this label the drop-down's caption, the text that OnRegionSelected reads back as the
    // pick.
    regions.SetCaptionText(engine::Ref<engine::Text>(&label));
    engine::Ref<engine::Text> labelRef(label);
    // The index is ignored because the region is looked up by its text.
    regions.onValueChanged.Subscribe([self, labelRef](int) {
        if (!self) return;
        self->SetPlaceHolderTextInactive();
        self->SetLabelTextActive();
        self->OnRegionSelected(labelRef.Get());
    });
    auto& next = ScreenTemplates::AddButton(object, "ContinueButton", "CONTINUE", [target, self] {
        if (target && self) engine::DropResult(target->OnClick_MoveToSetReferral(self.Get()));
    });
    panel.SetWidgets(&regions, &placeholder, &label);
    panel.SetContinueButton(&next);
}

}  // namespace vxc
