#pragma once
// ProgressBar: a fill image showing how far something has come, 0 (nothing) to 1 (done).
// UpdateBar sets the fill; the subclasses add their finished look. Main thread only.

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"

namespace vxc {

class ProgressBar : public engine::Component {
public:
    // elapsed / duration, kept within 0..1. A duration not above 0 has nothing to wait for and
    // counts as done (1); a non-finite input gives 0.
    static float Progress(double elapsedSeconds, double durationSeconds);

    // Designer set-up.
    void SetFilledBar(engine::Image* filledBar) { _filledBar = filledBar; }
    engine::Image* FilledBar() const { return _filledBar.Get(); }

    // Sets the fill to amount (the image clamps it to 0..1; not a number counts as 0).
    virtual void UpdateBar(float amount);

protected:
    void SetFill(float amount);

    engine::Ref<engine::Image> _filledBar;
};

}  // namespace vxc
