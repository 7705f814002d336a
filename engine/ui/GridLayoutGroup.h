#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

// Children in cells of one size, filled row by row (or column by column) from a start corner.
// Flexible fits as many cells across as the rectangle holds; the fixed constraints give the count.
class GridLayoutGroup final : public LayoutGroup {
    ENGINE_COMPONENT(GridLayoutGroup)

public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    GridLayoutGroup() = default;
    GridLayoutGroup(const GridLayoutGroup& other) = default;

    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing;
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void ApplyLayout() override;
    Vector2 preferredSize() const override;
    // Columns and rows for `count` children in the present rectangle.
    void GridSize(int count, int& columns, int& rows) const;
};

}  // namespace engine::ui
