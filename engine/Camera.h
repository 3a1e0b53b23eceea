#pragma once
// Camera: a stand-in for the scene's orthographic camera, enough to place world objects by
// screen points. It looks down the world z axis from its object's world position (its rotation
// is not taken into account) and shows `orthographicSize` world units above and below its centre,
// the width following the screen's aspect. The main camera is the first active and enabled
// camera of the loaded scenes.

#include "engine/Component.h"
#include "engine/Geometry.h"

namespace vxc::engine {

class Camera : public Component {
public:
    static constexpr float DEFAULT_ORTHOGRAPHIC_SIZE = 5.0f;
    static constexpr float DEFAULT_NEAR_CLIP_PLANE = 0.3f;

    // None when no camera is active and enabled.
    static Camera* main();

    float orthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size; }
    float nearClipPlane() const { return _nearClipPlane; }
    void SetNearClipPlane(float distance) { _nearClipPlane = distance; }

    // The world point at screen pixel (x, y) of the current Screen, `point.z` world units in
    // front of the camera. A screen without size maps every point to the camera's centre.
    Vector3 ScreenToWorldPoint(Vector3 point) const;

private:
    float _orthographicSize = DEFAULT_ORTHOGRAPHIC_SIZE;
    float _nearClipPlane = DEFAULT_NEAR_CLIP_PLANE;
};

}  // namespace vxc::engine
