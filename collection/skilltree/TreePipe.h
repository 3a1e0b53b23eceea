#pragma once
// TreePipe: the pipe above a skill-tree node; its fill shows that the node below is owned.
//
// Template "TreePipe": root "TreePipe" (40 high) with its fill image on "Fill" (empty at start).

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"

namespace vxc {

class TreePipe : public engine::Component {
public:
    static constexpr char TEMPLATE_NAME[] = "TreePipe";
    static constexpr float DEFAULT_FILL_DURATION = 0.5f;

    // Fills the pipe from its current amount to 1 over the fill duration, easing out (cubic).
    void Fill();

    // Designer set-up.
    void SetFill(engine::Image* fill) { _fill = fill; }
    void SetFillDuration(float seconds) { _fillDuration = seconds; }
    engine::Image* FillImage() const { return _fill.Get(); }

    static void RegisterTemplate();

private:
    engine::Ref<engine::Image> _fill;
    float _fillDuration = DEFAULT_FILL_DURATION;
};

}  // namespace vxc
