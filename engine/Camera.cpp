/*
 * Maps screen pixels to world points for an orthographic view.
 */
#include "engine/Camera.h"

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Transform.h"

namespace vxc::engine {

Camera* Camera::main() { return GameObject::FindFirstObjectByType<Camera>(); }

Vector3 Camera::ScreenToWorldPoint(Vector3 point) const {
    const Vector3 centre = transform().position();
    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    if (width <= 0 || height <= 0) return {centre.x, centre.y, centre.z + point.z};
    const float halfHeight = _orthographicSize;
    // On a 200 x 100 screen with size 5, halfWidth is 10; x = 150 gives 0.75 * 2 - 1 = 0.5, so 5
    // units right of centre. Points off the screen are not clamped.
    const float halfWidth = _orthographicSize * width / height;
    return {centre.x + (point.x / width * 2.0f - 1.0f) * halfWidth,
            centre.y + (point.y / height * 2.0f - 1.0f) * halfHeight, centre.z + point.z};
}

}  // namespace vxc::engine
