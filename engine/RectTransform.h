#pragma once
// The transform of a UI object: an anchored position (the x and y of the local position)
// and a size, plus anchors and pivot kept as plain values (no layout is computed from them).

#include "engine/Transform.h"

namespace vxc::engine {

class RectTransform : public Transform {
public:
    using Transform::Transform;

    Vector2 anchoredPosition() const { return {localPosition().x, localPosition().y}; }
    void SetAnchoredPosition(Vector2 value) { SetLocalPosition({value.x, value.y, localPosition().z}); }
    Vector2 sizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 value) { _sizeDelta = value; }
    Vector2 anchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vector2 value) { _anchorMin = value; }
    Vector2 anchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vector2 value) { _anchorMax = value; }
    Vector2 pivot() const { return _pivot; }
    void SetPivot(Vector2 value) { _pivot = value; }

private:
    Vector2 _sizeDelta{100, 100};
    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
};

}  // namespace vxc::engine
