#pragma once
// LoadingWheel: turns a rectangle about its z axis while enabled, _rotationSpeed degrees per
// second of frame time, clockwise for a positive speed; Reset sets the rotation back to none.
// Shared by the waiting screen's alien slots and any popup that waits on a reply.

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace vxc {

class LoadingWheel : public engine::Component {
public:
    static constexpr float DEFAULT_ROTATION_SPEED = 180.0f;

    void SetRectTransform(engine::GameObject* turning) { _rectTransform = turning; }
    void SetRotationSpeed(float degreesPerSecond) { _rotationSpeed = degreesPerSecond; }
    void Reset();

protected:
    void Update() override;

private:
    engine::Ref<engine::GameObject> _rectTransform;
    float _rotationSpeed = DEFAULT_ROTATION_SPEED;
};

}  // namespace vxc
