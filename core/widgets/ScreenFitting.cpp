/*
 * Turns the screen size in pixels into scales and positions for world objects. The two scalers
 * compute once, in Start, and do not follow later size changes. AlignToScreenSpace also watches
 * the size in Update, and its path runs from the anchor and offset to a pixel point, then through
 * the camera to the world.
 */
#include "core/widgets/ScreenFitting.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"

namespace vxc {

using engine::Screen;

void ObjectScaler::SetObjectToScale(engine::Transform* target) {
    _objectToScale = target ? &target->gameObject() : nullptr;
}

void ObjectScaler::Start() {
    engine::GameObject* target = _objectToScale.Get();
    // The height check keeps the division below from dividing by zero.
    if (!target || Screen::Height() <= 0) return;
    // A safe area 1080 wide on a screen 1920 high gives 0.5625.
    const float scale = Screen::SafeArea().width / static_cast<float>(Screen::Height());
    target->transform().SetLocalScale({scale, scale, scale});
}

void BackgroundScaler::Start() {
    // A 1080 x 1920 screen gives (1.13, 2.02, 1).
    transform().SetLocalScale({(static_cast<float>(Screen::Width()) + WIDTH_MARGIN) / PIXELS_PER_UNIT,
                               (static_cast<float>(Screen::Height()) + HEIGHT_MARGIN) / PIXELS_PER_UNIT, 1.0f});
}

void AlignToScreenSpace::Start() { AlignToScreen(); }

void AlignToScreenSpace::Update() {
    // Only a size change realigns here; a new anchor or offset shows after the next AlignToScreen.
    if (Screen::Width() == _lastScreenWidth && Screen::Height() == _lastScreenHeight) return;
    _lastScreenWidth = Screen::Width();
    _lastScreenHeight = Screen::Height();
    AlignToScreen();
}

engine::Vector2 AlignToScreenSpace::GetScreenPosition() const {
    const int width = Screen::Width();
    const int height = Screen::Height();
    const engine::Vector2 offset =
        _usePercentageOffset
            ? engine::Vector2{_percentageOffset.x * static_cast<float>(width),
                              _percentageOffset.y * static_cast<float>(height)}
            : _pixelOffset;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // Corner offsets count inward from their edges: on 1080 x 1920, an offset of (200, 200) at
    // RightTop gives (880, 1720). At Center the offset is added to the middle instead.
    switch (_anchorPoint) {
        case AnchorPoint::LeftBottom:
            return {offset.x, offset.y};
        case AnchorPoint::LeftTop:
            return {offset.x, h - offset.y};
        case AnchorPoint::RightBottom:
            return {w - offset.x, offset.y};
        case AnchorPoint::RightTop:
            return {w - offset.x, h - offset.y};
        case AnchorPoint::Center:
            return {offset.x + static_cast<float>(width / 2), offset.y + static_cast<float>(height / 2)};
    }
    return {0.0f, 0.0f};
}

void AlignToScreenSpace::AlignToScreen() {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const engine::Vector2 point = GetScreenPosition();
    const engine::Vector3 world = camera->ScreenToWorldPoint({point.x, point.y, camera->nearClipPlane()});
    transform().SetLocalPosition({world.x, world.y, transform().position().z});
}

}  // namespace vxc
