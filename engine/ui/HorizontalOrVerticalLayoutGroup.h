#pragma once
// Base of the row and column layout groups: the spacing between children.

#include "engine/ui/LayoutGroup.h"

namespace vxc::engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return _spacing; }
    void SetSpacing(float spacing) { _spacing = spacing; }

private:
    float _spacing = 0.0f;
};

}  // namespace vxc::engine
