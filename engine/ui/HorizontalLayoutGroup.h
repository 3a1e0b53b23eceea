#pragma once
// HorizontalLayoutGroup: children in one row.

#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace vxc::engine {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {};

}  // namespace vxc::engine
