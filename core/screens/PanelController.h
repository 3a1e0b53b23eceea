#pragma once
// PanelController<TPanel, TToggler>: a group of togglers (TToggler, a ButtonToggler<TPanel>)
// that selects one panel at a time. While enabled it listens to the OnButtonPressed of each
// toggler of its list as the list was when it was enabled (a toggler added later is heard only
// after the controller is disabled and enabled again). A press selects that panel's visual and
// unselects the others, in list order, then raises OnPanelSwitched with the panel.

#include <type_traits>
#include <vector>

#include "core/widgets/ButtonToggler.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"

namespace vxc {

template <class TPanel, class TToggler>
class PanelController : public engine::Component {
    static_assert(std::is_base_of_v<ButtonToggler<TPanel>, TToggler>,
                  "TToggler must be a ButtonToggler<TPanel>");

public:
    engine::Event<TPanel> OnPanelSwitched;

    // The designer's list of togglers; empty at construction.
    std::vector<engine::Ref<TToggler>>& ButtonTogglers() { return _buttonTogglers; }

    void OnPanelButtonPressed(TPanel panelType) {
        for (auto& toggler : _buttonTogglers) {
            if (toggler) toggler->ToggleVisual(toggler->Type == panelType);
        }
        OnPanelSwitched.Invoke(panelType);
    }

protected:
    void OnEnable() override {
        for (auto& toggler : _buttonTogglers) {
            if (!toggler) continue;
            auto id =
                toggler->OnButtonPressed.Subscribe([this](TPanel panel) { OnPanelButtonPressed(panel); });
            _listening.push_back({toggler, id});
        }
    }

    void OnDisable() override {
        for (auto& entry : _listening) {
            if (entry.toggler) entry.toggler->OnButtonPressed.Unsubscribe(entry.id);
        }
        _listening.clear();
    }

private:
    struct Listening {
        engine::Ref<TToggler> toggler;
        engine::SubscriptionId id;
    };

    std::vector<engine::Ref<TToggler>> _buttonTogglers;
    std::vector<Listening> _listening;
};

}  // namespace vxc
