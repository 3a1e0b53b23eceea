#pragma once
// EggHatchProgressBar: the hatch bar of an incubating egg, in _normalColor while below 1 and in
// _completedColor from 1 on.

#include "core/timers/ProgressBar.h"
#include "engine/ui/Color.h"

namespace vxc {

class EggHatchProgressBar : public ProgressBar {
public:
    // Designer set-up.
    void SetColors(engine::Color normalColor, engine::Color completedColor) {
        _normalColor = normalColor;
        _completedColor = completedColor;
    }

    void UpdateBar(float amount) override;

private:
    engine::Color _normalColor = engine::Color::White();
    engine::Color _completedColor = engine::Color::White();
};

}  // namespace vxc
