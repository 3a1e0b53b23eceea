#pragma once
// ProfilePanel: a tab panel of the profile that can be pulled up to full screen. Its full-screen
// button flips the state (the profile screen's shared flag when the screen answers the query,
// else its own), moves the panel's top edge to the full-screen position and hides the upper part
// of the profile, or puts both back, and sets the panel's height to the full-screen or preview
// height.

#include <functional>
#include <optional>

#include "collection/profile/ProfilePanelType.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace vxc {

class ProfilePanel : public engine::Component {
public:
    bool FullScreen = false;
    // Asked for the new full-screen state; the profile screen flips its shared flag and answers.
    std::function<bool()> OnFullScreenChanged;

    // The top edge of the rectangle (anchored y + height x (1 - pivot y)); 0 for none.
    static float GetTop(const engine::GameObject* rect);
    static void SetTop(engine::GameObject* rect, float top);

    void ToggleFullScreen();

    // Designer set-up.
    void SetUp(ProfileButtonToggler* fullScreenToggler, engine::GameObject* rect,
               engine::GameObject* upperPart, float fullScreenHeight, float previewHeight,
               float fullScreenStartingPosition);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetHeight(float height);

    engine::Ref<ProfileButtonToggler> _fullScreenToggler;
    engine::Ref<engine::GameObject> _rectTransform;
    float _fullScreenHeight = 0.0f;
    float _previewHeight = 0.0f;
    float _defaultCollectiblePanelHeight = 0.0f;
    engine::Ref<engine::GameObject> _upperPart;
    float _fullScreenStartingPosition = 0.0f;
    std::optional<engine::SubscriptionId> _pressed;
};

}  // namespace vxc
