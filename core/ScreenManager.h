#pragma once
// ScreenManager (its screen registry and popups land later): here only the device-class test
// the boot flow needs.

#include "core/SceneSingleton.h"

namespace vxc {

class ScreenManager : public SceneSingleton<ScreenManager> {
public:
    // A screen that reports no density counts as this many dots per inch.
    static constexpr float DEFAULT_DPI = 160.0f;
    // Diagonal, in inches, from which a device counts as a tablet.
    static constexpr float TABLET_MIN_DIAGONAL_INCHES = 6.5f;

    explicit ScreenManager(bool keepAcrossScenes = true) : SceneSingleton(keepAcrossScenes) {}

    // True when the screen's diagonal (pixels over dpi, single precision) is at least
    // TABLET_MIN_DIAGONAL_INCHES.
    bool IsTablet() const;

protected:
    void Init() override {}
};

}  // namespace vxc
