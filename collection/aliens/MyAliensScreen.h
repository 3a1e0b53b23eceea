#pragma once
// MyAliensScreen: the player's collection: the incubator on top and the grid of owned aliens
// below. When it starts it fills both from the stored records; while enabled, every heal timer
// that ends rebuilds the grid (after the timer manager has refetched the aliens).
//
// Template "MyAliensScreen": root "MyAliensScreen" with "Incubator" (IncubatorSection),
// "Aliens" (AliensSection: "CountText", "Content/Grid"), "PopupSpawn" (popups of both sections
// are created under the screen) and "BackButton".

#include "collection/incubator/IncubatorSection.h"
#include "core/screens/BaseScreen.h"
#include "core/widgets/AliensSection.h"
#include "engine/Event.h"
#include "engine/Ref.h"

namespace vxc {

class MyAliensScreen : public BaseScreen {
public:
    static constexpr char TEMPLATE_NAME[] = "MyAliensScreen";

    void Init();
    void OnAlienHealed(const std::string& timerId);

    IncubatorSection* Incubator() const { return _incubatorSection.Get(); }
    AliensSection* Aliens() const { return _aliensSection.Get(); }

    static void RegisterTemplate();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<IncubatorSection> _incubatorSection;
    engine::Ref<AliensSection> _aliensSection;
    engine::Subscription _alienHealed;
};

}  // namespace vxc
