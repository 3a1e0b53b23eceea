#pragma once
// SetRegionPanel: the region panel. When it shows, the drop-down lists the regions in order
// ("AFRICA" ... "SOUTH AMERICA") with nothing chosen until the player picks (so the first region is
// a pick like the others; shown again, an earlier pick stays on show); a pick shows the label in
// place of the placeholder and keeps the region as the server names it (africa ...
// south_america). A label that names no region is logged and shown in the Error popup, and the
// choice stays as it was. Nothing chosen: the move fails silently; else the server sets the region
// (its error in the Error popup) and the panel moves on only with its reply.
//
// Widgets under the panel: "Regions" (drop-down, with "Placeholder" and "Label"), "ContinueButton".

#include <memory>
#include <string>

#include "account/AuthCondition.h"
#include "client/records/UserSetRegion.h"
#include "engine/Ref.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"

namespace vxc {

class AuthScreen;

class SetRegionPanel : public AuthCondition {
public:
    static constexpr char LOG_SELECT_ERROR[] =
        "[OnRegionSelected] - Exception error while selecting region: ";

    void SetWidgets(engine::Dropdown* regions, engine::Text* placeholder, engine::Text* label);

    engine::Task<bool> AreConditionsMet() override;
    engine::Task<bool> CheckServerAuth() override;
    void OnRegionSelected(engine::Text* label);
    void SetPlaceHolderTextInactive();
    void SetLabelTextActive();

    // The chosen region as sent, "" until chosen.
    const std::string& SelectionRegion() const { return _selectionRegion; }
    const std::shared_ptr<UserSetRegion>& Response() const { return _response; }

    static void Build(engine::GameObject& panel, AuthScreen& screen);

protected:
    void OnEnable() override;

private:
    engine::Task<bool> SetServerRegion();

    std::string _selectionRegion;
    engine::Ref<engine::Dropdown> _regionsDropDown;
    engine::Ref<engine::Text> _placeholderText;
    engine::Ref<engine::Text> _labelText;
    std::shared_ptr<UserSetRegion> _response;
};

}  // namespace vxc
