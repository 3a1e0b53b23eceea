/*
 * Switches a profile panel between its preview and full-screen layouts. SetUp supplies the button,
 * rectangle and measures, Start records the preview position, and a press of the button, heard
 * only while the panel is enabled, runs ToggleFullScreen.
 */
#include "collection/profile/ProfilePanel.h"

#include "engine/RectTransform.h"

namespace vxc {

float ProfilePanel::GetTop(const engine::GameObject* rect) {
    engine::RectTransform* transform = rect ? rect->rectTransform() : nullptr;
    if (!transform) return 0.0f;
    // The anchored position is that of the pivot, so the part of the height above it is added: y
    // 0, height 600 and pivot y 0.5 give a top of 300.
    return transform->anchoredPosition().y + transform->sizeDelta().y * (1.0f - transform->pivot().y);
}

void ProfilePanel::SetTop(engine::GameObject* rect, float top) {
    engine::RectTransform* transform = rect ? rect->rectTransform() : nullptr;
    if (!transform) return;
    engine::Vector2 at = transform->anchoredPosition();
    transform->SetAnchoredPosition({at.x, top - transform->sizeDelta().y * (1.0f - transform->pivot().y)});
}

void ProfilePanel::SetUp(ProfileButtonToggler* fullScreenToggler, engine::GameObject* rect,
                         engine::GameObject* upperPart, float fullScreenHeight, float previewHeight,
                         float fullScreenStartingPosition) {
    _fullScreenToggler = fullScreenToggler;
    _rectTransform = rect;
    _upperPart = upperPart;
    _fullScreenHeight = fullScreenHeight;
    _previewHeight = previewHeight;
    _fullScreenStartingPosition = fullScreenStartingPosition;
}

void ProfilePanel::Start() {
    // Collapsing returns the panel to this top, so it has to be read before the first switch to
    // full screen.
    _defaultCollectiblePanelHeight = GetTop(_rectTransform.Get());
    if (_fullScreenToggler) _fullScreenToggler->ToggleVisual(FullScreen);
}

void ProfilePanel::OnEnable() {
    if (!_fullScreenToggler) return;
    engine::Ref<ProfilePanel> self(this);
    _pressed = _fullScreenToggler->OnButtonPressed.Subscribe([self](ProfilePanelType) {
        if (self) self->ToggleFullScreen();
    });
}

void ProfilePanel::OnDisable() {
    if (_fullScreenToggler && _pressed) _fullScreenToggler->OnButtonPressed.Unsubscribe(*_pressed);
    _pressed.reset();
}

void ProfilePanel::SetHeight(float height) {
    engine::RectTransform* transform = _rectTransform ? _rectTransform->rectTransform() : nullptr;
    if (transform) transform->SetSizeDelta({transform->sizeDelta().x, height});
}

void ProfilePanel::ToggleFullScreen() {
    // The shared answer wins over the local flag, so panels that ask the same screen stay in one
    // state.
    FullScreen = OnFullScreenChanged ? OnFullScreenChanged() : !FullScreen;
    if (FullScreen) {
        SetTop(_rectTransform.Get(), _fullScreenStartingPosition);
        if (_upperPart) _upperPart->SetActive(false);
    } else {
        SetTop(_rectTransform.Get(), _defaultCollectiblePanelHeight);
        if (_upperPart) _upperPart->SetActive(true);
    }
    if (_fullScreenToggler) _fullScreenToggler->ToggleVisual(FullScreen);
    // The height changes after the top is placed, so the top edge stays put only with a pivot y of
    // 1. With 0.5, growing from 600 to 1400 would lift it by 400.
    SetHeight(FullScreen ? _fullScreenHeight : _previewHeight);
}

}  // namespace vxc
