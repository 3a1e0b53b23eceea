/*
 * Each frame takes its share of the speed off the z angle, and Reset returns to the identity
 * rotation.
 */
#include "core/widgets/LoadingWheel.h"

#include "engine/Time.h"

namespace vxc {

void LoadingWheel::Update() {
    engine::GameObject* turning = _rectTransform.Get();
    if (turning == nullptr) return;
    engine::Vector3 angles = turning->transform().localEulerAngles();
    // At 180 degrees per second a frame of 0.02 s subtracts 3.6 degrees.
    angles.z -= _rotationSpeed * static_cast<float>(engine::Time::deltaTime());
    turning->transform().SetLocalEulerAngles(angles);
}

void LoadingWheel::Reset() {
    if (engine::GameObject* turning = _rectTransform.Get())
        turning->transform().SetLocalRotation(engine::Quaternion::Identity());
}

}  // namespace vxc
