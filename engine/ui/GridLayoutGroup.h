#pragma once
// GridLayoutGroup: children in cells of one size with spacing between them, either as many
// columns as fit (Flexible) or a fixed number of columns or rows (constraintCount).

#include <algorithm>

#include "engine/Geometry.h"
#include "engine/ui/LayoutGroup.h"

namespace vxc::engine {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize() const { return _cellSize; }
    void SetCellSize(Vector2 size) { _cellSize = size; }
    Vector2 spacing() const { return _spacing; }
    void SetSpacing(Vector2 spacing) { _spacing = spacing; }
    Constraint constraint() const { return _constraint; }
    void SetConstraint(Constraint constraint) { _constraint = constraint; }
    int constraintCount() const { return _constraintCount; }
    // At least 1.
    void SetConstraintCount(int count) { _constraintCount = std::max(1, count); }

private:
    Vector2 _cellSize{100, 100};
    Vector2 _spacing;
    Constraint _constraint = Constraint::Flexible;
    int _constraintCount = 2;
};

}  // namespace vxc::engine
