#include "menu/MenuTemplates.h"

#include "menu/MenuCanvasController.h"

namespace vxc {

void MenuTemplates::Register() { MenuCanvasController::RegisterTemplate(); }

}  // namespace vxc
