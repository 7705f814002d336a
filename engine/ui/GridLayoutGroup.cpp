/*
 * Places child rectangles in a grid of equal cells and reports the size that grid would like.
 * GridSize settles the columns and rows for both preferredSize and ApplyLayout, so the two agree
 * while the rectangle and child count stay the same. ApplyLayout then aligns the block of cells
 * inside the padding and turns each child's index into a cell.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

int CellsThatFit(float space, float cell, float gap) {
    // N cells need N - 1 gaps, so one gap is added to the space before dividing by cell plus gap:
    // 320 wide with cells of 100 and gaps of 10 gives 330 / 110 = 3. The 0.001 on the left keeps
    // rounding from losing a cell that fits exactly; the one on the right avoids dividing by zero.
    return std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / std::max(cell + gap, 0.001f))));
}

int CeilDiv(int a, int b) {
    // Rounds up for positive values: 7 children in 3 columns give 9 / 3 = 3 rows.
    return (a + b - 1) / b;
}

}  // namespace

void GridLayoutGroup::GridSize(int count, int& columns, int& rows) const {
    const int fixed = std::max(1, constraintCount);
    count = std::max(count, 1);
    if (constraint == Constraint::FixedColumnCount) {
        columns = fixed;
        rows = CeilDiv(count, columns);
        return;
    }
    if (constraint == Constraint::FixedRowCount) {
        rows = fixed;
        columns = CeilDiv(count, rows);
        return;
    }
    // Flexible depends on the present rectangle along the start axis, so preferredSize can change
    // when that side is resized.
    const Vector2 size = GetComponent<RectTransform>()->rect().size();
    if (startAxis == Axis::Horizontal) {
        columns = std::min(count, CellsThatFit(size.x - padding.horizontal(), cellSize.x, spacing.x));
        rows = CeilDiv(count, columns);
    } else {
        rows = std::min(count, CellsThatFit(size.y - padding.vertical(), cellSize.y, spacing.y));
        columns = CeilDiv(count, rows);
    }
}

Vector2 GridLayoutGroup::preferredSize() const {
    const int count = static_cast<int>(RectChildren().size());
    int columns = 1;
    int rows = 1;
    GridSize(count, columns, rows);
    if (count == 0) {
        return {padding.horizontal(), padding.vertical()};
    }
    return {padding.horizontal() + columns * cellSize.x + (columns - 1) * spacing.x,
            padding.vertical() + rows * cellSize.y + (rows - 1) * spacing.y};
}

void GridLayoutGroup::ApplyLayout() {
    const std::vector<RectTransform*> children = RectChildren();
    if (children.empty()) {
        return;
    }
    const int count = static_cast<int>(children.size());
    int columns = 1;
    int rows = 1;
    GridSize(count, columns, rows);
    // A fixed count of 5 columns with 3 children is aligned as a block 3 cells wide.
    const int usedColumns = std::min(columns, count);
    const int usedRows = std::min(rows, count);
    const Vector2 full = rectTransform().rect().size();
    const Vector2 inner(full.x - padding.horizontal(), full.y - padding.vertical());
    const Vector2 required(usedColumns * cellSize.x + (usedColumns - 1) * spacing.x,
                           usedRows * cellSize.y + (usedRows - 1) * spacing.y);
    const Vector2 start(padding.left + (inner.x - required.x) * HorizontalFraction(childAlignment),
                        padding.top + (inner.y - required.y) * (1.0f - VerticalFraction(childAlignment)));
    const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < count; ++i) {
        int column = startAxis == Axis::Horizontal ? i % columns : i / rows;
        int row = startAxis == Axis::Horizontal ? i / columns : i % rows;
        // Mirroring comes after the index is split: with 3 used columns, column 0 becomes 2.
        if (fromRight) {
            column = usedColumns - 1 - column;
        }
        if (fromBottom) {
            row = usedRows - 1 - row;
        }
        SetChild(
            *children[static_cast<size_t>(i)],
            Vector2(start.x + column * (cellSize.x + spacing.x), start.y + row * (cellSize.y + spacing.y)),
            cellSize);
    }
}

}  // namespace engine::ui
