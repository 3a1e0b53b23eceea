#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace vxc::engine {

void Image::SetFillAmount(float amount) {
    // NaN would stick: treat it as empty.
    _fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace vxc::engine
