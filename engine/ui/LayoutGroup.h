#pragma once
// LayoutGroup: base of the layout groups, with the padding inside the group's rect. The
// groups hold the designer's layout values that game code reads (to size scroll content,
// count columns); they do not move the children.

#include "engine/Component.h"

namespace vxc::engine {

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

class LayoutGroup : public Component {
public:
    RectOffset padding() const { return _padding; }
    void SetPadding(RectOffset padding) { _padding = padding; }

private:
    RectOffset _padding;
};

}  // namespace vxc::engine
