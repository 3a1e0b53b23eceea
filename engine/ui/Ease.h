#pragma once
// Easing curves of tweens: each maps progress 0..1 to eased progress, 0 at 0 and 1 at 1
// (OutBack and InBack overshoot in between).

namespace vxc::engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutSine
};

// `t` is clamped to 0..1 first.
float EvaluateEase(Ease ease, float t);

}  // namespace vxc::engine
