/*
 * Does the quaternion maths behind scene rotations: building from Euler angles, combining, turning
 * back into angles and rotating vectors. The formulas assume unit quaternions, and the product a *
 * b applies b first, so the factors in Euler read right to left. Angles taken back describe the
 * same rotation but may differ from those put in: (100, 0, 0) returns as about (80, 180, 180).
 */
#include "engine/Geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vxc::engine {
namespace {

constexpr float DEG_TO_RAD = std::numbers::pi_v<float> / 180.0f;
constexpr float RAD_TO_DEG = 180.0f / std::numbers::pi_v<float>;

float Normalized(float degrees) {
    float value = std::fmod(degrees, 360.0f);
    if (value < 0) value += 360.0f;
    // A tiny negative angle plus 360 rounds to exactly 360 in float; this keeps the result below
    // 360.
    return value >= 360.0f ? 0.0f : value;
}

Quaternion AxisAngle(float ax, float ay, float az, float degrees) {
    float half = degrees * DEG_TO_RAD * 0.5f;
    float s = std::sin(half);
    return {ax * s, ay * s, az * s, std::cos(half)};
}

}  // namespace

Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Quaternion Quaternion::Euler(Vector3 degrees) {
    // Z first, then X, then Y.
    return AxisAngle(0, 1, 0, degrees.y) * AxisAngle(1, 0, 0, degrees.x) * AxisAngle(0, 0, 1, degrees.z);
}

Vector3 Quaternion::EulerAngles() const {
    float m00 = 1 - 2 * (y * y + z * z);
    float m02 = 2 * (x * z + w * y);
    float m10 = 2 * (x * y + w * z);
    float m11 = 1 - 2 * (x * x + z * z);
    float m12 = 2 * (y * z - w * x);
    float m20 = 2 * (x * z - w * y);
    float m22 = 1 - 2 * (x * x + y * y);
    // Rounding can push the sine just past 1, where asin would give NaN.
    float sinX = std::clamp(-m12, -1.0f, 1.0f);
    float ax = std::asin(sinX);
    float ay, az;
    if (std::abs(sinX) > 0.9999f) {
        // Gimbal lock: only the sum of Y and Z is defined; put it all in Y.
        ay = std::atan2(-m20, m00);
        az = 0;
    } else {
        // asin keeps X within -90 to 90, so its cosine, a common factor of both arguments, is
        // positive here and drops out.
        ay = std::atan2(m02, m22);
        az = std::atan2(m10, m11);
    }
    return {Normalized(ax * RAD_TO_DEG), Normalized(ay * RAD_TO_DEG), Normalized(az * RAD_TO_DEG)};
}

Vector3 Quaternion::Rotate(Vector3 v) const {
    // v + w t + q x t, with t = 2 (q x v)
    Vector3 t{2 * (y * v.z - z * v.y), 2 * (z * v.x - x * v.z), 2 * (x * v.y - y * v.x)};
    return {v.x + w * t.x + (y * t.z - z * t.y), v.y + w * t.y + (z * t.x - x * t.z),
            v.z + w * t.z + (x * t.y - y * t.x)};
}

}  // namespace vxc::engine
