#include "collection/CollectionTemplates.h"

#include "collection/skilltree/EnhanceBoonUI.h"
#include "collection/skilltree/SkillTreeScreen.h"
#include "collection/skilltree/TransmuteScreen.h"
#include "collection/skilltree/TransmuteSlot.h"
#include "collection/skilltree/TreePipe.h"

namespace vxc {

void CollectionTemplates::Register() {
    TreePipe::RegisterTemplate();
    EnhanceBoonUI::RegisterTemplate();
    SkillTreeScreen::RegisterTemplate();
    TransmuteSlot::RegisterTemplate();
    TransmuteScreen::RegisterTemplate();
}

}  // namespace vxc
