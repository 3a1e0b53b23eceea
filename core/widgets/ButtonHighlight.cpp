/*
 * Switches the highlight object on or off; without one, both calls do nothing.
 */
#include "core/widgets/ButtonHighlight.h"

namespace vxc {

void ButtonHighlight::HighlightButton() {
    if (_highlight) _highlight->SetActive(true);
}

void ButtonHighlight::UnhighlightButton() {
    if (_highlight) _highlight->SetActive(false);
}

}  // namespace vxc
