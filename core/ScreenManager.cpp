/*
 * Tells tablets from other devices by the physical length of the screen's diagonal.
 */
#include "core/ScreenManager.h"

#include <cmath>

#include "engine/Screen.h"

namespace vxc {

bool ScreenManager::IsTablet() const {
    float dpi = engine::Screen::Dpi();
    if (dpi == 0.0f) dpi = DEFAULT_DPI;
    float width = static_cast<float>(engine::Screen::Width()) / dpi;
    float height = static_cast<float>(engine::Screen::Height()) / dpi;
    // For example, 1200 by 1920 pixels at 320 dpi is 3.75 by 6 inches, a diagonal of about 7.08,
    // so a tablet.
    float diagonal = std::sqrt(width * width + height * height);
    return diagonal >= TABLET_MIN_DIAGONAL_INCHES;
}

}  // namespace vxc
