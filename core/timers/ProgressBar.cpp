/*
 * Turns elapsed time into a fill fraction and applies it to the image, if one is set.
 */
#include "core/timers/ProgressBar.h"

#include <algorithm>
#include <cmath>

namespace vxc {

float ProgressBar::Progress(double elapsedSeconds, double durationSeconds) {
    if (!std::isfinite(elapsedSeconds) || std::isnan(durationSeconds)) return 0.0f;
    if (!(durationSeconds > 0.0)) return 1.0f;
    // 30 s of 120 s gives 0.25, and 150 s of 120 s gives 1.
    return static_cast<float>(std::clamp(elapsedSeconds / durationSeconds, 0.0, 1.0));
}

void ProgressBar::UpdateBar(float amount) { SetFill(amount); }

void ProgressBar::SetFill(float amount) {
    if (engine::Image* image = _filledBar.Get()) image->SetFillAmount(std::isnan(amount) ? 0.0f : amount);
}

}  // namespace vxc
