#pragma once
// VerticalLayoutGroup: children in one column.

#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace vxc::engine {

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {};

}  // namespace vxc::engine
