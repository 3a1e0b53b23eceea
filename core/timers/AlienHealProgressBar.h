#pragma once
// AlienHealProgressBar: the heal bar of an unhealthy alien; a finished heal (1 or more) shows
// an empty bar.

#include "core/timers/ProgressBar.h"

namespace vxc {

class AlienHealProgressBar : public ProgressBar {
public:
    void UpdateBar(float amount) override;
};

}  // namespace vxc
