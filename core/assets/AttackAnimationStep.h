#pragma once
// One step of an attack effect, as designers set it. Each step places the two aliens for its
// Duration (game time): the Attack... values serve when the local player's alien attacks, the
// TakeDamage... values when it is attacked. In designer data vectors are {"x","y","z"} and
// rotations {"x","y","z","w"}; the sound is stored by number, an empty trigger fires none.

#include <string>
#include <tuple>

#include "core/audio/SoundType.h"
#include "engine/Geometry.h"
#include "platform/json/Field.h"

namespace vxc {

// engine::Vector3 with its designer-data form.
struct AssetVector3 : engine::Vector3 {
    static constexpr auto Fields() {
        using platform::json::Field;
        using V = AssetVector3;
        return std::tuple{Field("x", static_cast<float V::*>(&engine::Vector3::x)),
                          Field("y", static_cast<float V::*>(&engine::Vector3::y)),
                          Field("z", static_cast<float V::*>(&engine::Vector3::z))};
    }
};

// engine::Quaternion with its designer-data form; identity when left out.
struct AssetQuaternion : engine::Quaternion {
    static constexpr auto Fields() {
        using platform::json::Field;
        using Q = AssetQuaternion;
        return std::tuple{Field("x", static_cast<float Q::*>(&engine::Quaternion::x)),
                          Field("y", static_cast<float Q::*>(&engine::Quaternion::y)),
                          Field("z", static_cast<float Q::*>(&engine::Quaternion::z)),
                          Field("w", static_cast<float Q::*>(&engine::Quaternion::w))};
    }
};

struct AttackAnimationStep {
    std::string Name;
    float Duration = 0;
    vxc::SoundType SoundType = vxc::SoundType::None;
    std::string AnimationTrigger;
    AssetVector3 AttackScale;
    AssetVector3 TakeDamageScale;
    AssetVector3 AttackStartPosition;
    AssetVector3 TakeDamageStartPosition;
    AssetVector3 AttackEndPosition;
    AssetVector3 TakeDamageEndPosition;
    AssetQuaternion AttackStartRotation;
    AssetQuaternion TakeDamageStartRotation;
    AssetQuaternion AttackEndRotation;
    AssetQuaternion TakeDamageEndRotation;

    static constexpr auto Fields() {
        using namespace platform::json;
        using S = AttackAnimationStep;
        return std::tuple{Field("Name", &S::Name),
                          Field("Duration", &S::Duration),
                          Field("SoundType", &S::SoundType, EnumRule::Number),
                          Field("AnimationTrigger", &S::AnimationTrigger),
                          Field("AttackScale", &S::AttackScale),
                          Field("TakeDamageScale", &S::TakeDamageScale),
                          Field("AttackStartPosition", &S::AttackStartPosition),
                          Field("TakeDamageStartPosition", &S::TakeDamageStartPosition),
                          Field("AttackEndPosition", &S::AttackEndPosition),
                          Field("TakeDamageEndPosition", &S::TakeDamageEndPosition),
                          Field("AttackStartRotation", &S::AttackStartRotation),
                          Field("TakeDamageStartRotation", &S::TakeDamageStartRotation),
                          Field("AttackEndRotation", &S::AttackEndRotation),
                          Field("TakeDamageEndRotation", &S::TakeDamageEndRotation)};
    }
};

}  // namespace vxc
