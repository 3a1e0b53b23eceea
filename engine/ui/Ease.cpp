/*
 * Maps clamped progress to eased progress by one closed formula per curve, with no state kept
 * between calls.
 */
#include "engine/ui/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vxc::engine {
namespace {

constexpr float BACK = 1.70158f;

}  // namespace

float EvaluateEase(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            // The two halves meet at 0.5; the second mirrors the first, so 0.75 gives 1 - 2 *
            // 0.0625 = 0.875.
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            float u = 1.0f - t;
            return 1.0f - 4.0f * u * u * u;
        }
        case Ease::InBack:
            // Negative until t passes BACK / (BACK + 1): at 0.5 it gives about -0.088, so callers
            // must cope with values outside 0..1.
            return t * t * ((BACK + 1.0f) * t - BACK);
        case Ease::OutBack: {
            float u = t - 1.0f;
            return 1.0f + u * u * ((BACK + 1.0f) * u + BACK);
        }
        case Ease::InOutSine:
            return 0.5f * (1.0f - std::cos(std::numbers::pi_v<float> * t));
    }
    // Reached only by a value that is none of the enumerators.
    return t;
}

}  // namespace vxc::engine
