#pragma once
// What the aliens grid needs of the popups it opens for a tapped alien: the details of a
// healthy alien and the healing popup of any other. The popups themselves belong to the
// collection screens; the grid finds them by these interfaces on the objects it instantiates.

#include "core/records/OwnedAlien.h"
#include "engine/Event.h"

namespace vxc {

class IAlienPopup {
public:
    virtual ~IAlienPopup() = default;

    // Fills the popup for the alien; called once, right after the popup was instantiated.
    virtual void Init(const OwnedAlien& alien) = 0;
};

class IAlienHealingPopup : public IAlienPopup {
public:
    // Raised with the alien when its heal timer ends while the popup is open.
    engine::Event<const OwnedAlien&> OnTimerEnd;
};

}  // namespace vxc
