#pragma once
// Components that fit world objects to the device's screen when they start.
//
// - ObjectScaler: gives its target the uniform scale safe-area width / screen height, so a
//   scene laid out for one aspect keeps its width inside the safe area of another.
// - BackgroundScaler: scales its own object to ((width + 50) / 1000, (height + 100) / 1000, 1)
//   of the screen in pixels; the margin hides the edges of the backdrop.
// - AlignToScreenSpace: keeps its object at a point of the screen (a corner or the centre, an
//   offset in pixels or in shares of the screen) through the main camera, at the camera's near
//   clip distance; the object keeps its world z. It aligns when it starts and again in every
//   frame whose screen size differs from the last one it stored (it stores none at start, so the
//   first frame aligns once more). Without a main camera it does nothing.

#include "engine/Component.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Transform.h"

namespace vxc {

class ObjectScaler : public engine::Component {
public:
    void SetObjectToScale(engine::Transform* target);

protected:
    void Start() override;

private:
    engine::Ref<engine::GameObject> _objectToScale;
};

class BackgroundScaler : public engine::Component {
public:
    static constexpr float WIDTH_MARGIN = 50.0f;
    static constexpr float HEIGHT_MARGIN = 100.0f;
    static constexpr float PIXELS_PER_UNIT = 1000.0f;

protected:
    void Start() override;
};

class AlignToScreenSpace : public engine::Component {
public:
    enum class AnchorPoint : int { LeftBottom = 0, LeftTop = 1, RightBottom = 2, RightTop = 3, Center = 4 };

    // Designer set-up.
    void SetAnchorPoint(AnchorPoint anchor) { _anchorPoint = anchor; }
    void SetUsePercentageOffset(bool use) { _usePercentageOffset = use; }
    void SetPixelOffset(engine::Vector2 offset) { _pixelOffset = offset; }
    void SetPercentageOffset(engine::Vector2 offset) { _percentageOffset = offset; }

    // Moves the object to its screen point now.
    void AlignToScreen();
    // The screen point in pixels of the current screen size.
    engine::Vector2 GetScreenPosition() const;

protected:
    void Start() override;
    void Update() override;

private:
    AnchorPoint _anchorPoint = AnchorPoint::LeftBottom;
    bool _usePercentageOffset = false;
    engine::Vector2 _pixelOffset{200.0f, 200.0f};
    engine::Vector2 _percentageOffset{0.1f, 0.1f};
    int _lastScreenWidth = 0;
    int _lastScreenHeight = 0;
};

}  // namespace vxc
