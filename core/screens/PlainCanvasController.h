#pragma once
// PlainCanvasController: the canvas controller of the scenes without full screens (combat and
// tutorial combat), so that message popups and overlays there are seen: it makes no screens and
// has no back table.
//
// Template "PlainCanvas": root "Canvas" with the controller and "Spawn", the parent of the
// scene's popups.

#include "core/screens/BaseCanvasController.h"

namespace vxc {

class PlainCanvasController final : public BaseCanvasController {
public:
    static constexpr char TEMPLATE_NAME[] = "PlainCanvas";

    static void RegisterTemplate();
};

}  // namespace vxc
