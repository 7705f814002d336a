/*
 * Puts layout components on a container of known place and size, lets one engine step arrange the
 * children and then compares their rectangles. Settings are made before the step, since the
 * arranging happens during it. The groups place children in the order they were created, and the
 * fitters change the size of the object they sit on. Each expected number can be worked out from
 * the container's 400 x 300 pixels, the padding, the spacing and the child sizes.
 */
#include "engine/ui/LayoutGroup.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine::ui {
namespace {

using test::TransformOf;

// A 400 × 300 container at the bottom-left corner of the canvas, so screen and local coordinates agree.
Ref<RectTransform> Container(const Ref<Canvas>& canvas) {
    // With both anchors and the pivot at zero, the size delta is the size itself and the anchored
    // position is the offset of the bottom-left corner. This matches screen pixels as long as the
    // canvas scale is 1.
    Ref<RectTransform> rect = RectTransform::Create("Container", TransformOf(canvas));
    rect->SetAnchorMin(Vector2::zero());
    rect->SetAnchorMax(Vector2::zero());
    rect->SetPivot(Vector2::zero());
    rect->SetSizeDelta(Vector2(400, 300));
    rect->SetAnchoredPosition(Vector2::zero());
    return rect;
}

// Adds the children in index order, which is also the order the groups lay them out in. The size
// is what a child keeps on an axis its group does not control.
std::vector<Ref<RectTransform>> Children(const Ref<RectTransform>& parent, int count,
                                         Vector2 size = Vector2(50, 40)) {
    std::vector<Ref<RectTransform>> children;
    for (int i = 0; i < count; ++i) {
        Ref<RectTransform> child = RectTransform::Create("Item" + std::to_string(i), parent);
        child->SetSizeDelta(size);
        children.push_back(child);
    }
    return children;
}

TEST(GridLayoutGroup, PlacesCellsFromTheStartCorner) {
    struct Case {
        GridLayoutGroup::Corner corner;
        GridLayoutGroup::Axis axis;
        GridLayoutGroup::Constraint constraint;
        // Zero for the Flexible cases, where the container's size decides how many cells fit.
        int count;
        // Bottom-left corners in screen pixels of items 0, 1 and 4.
        Vector2 first, second, fifth;
    };
    // The block of cells stays at the upper left; the start corner only sets the direction of
    // counting. From the upper right, three columns at x 10, 120 and 230 are filled starting at
    // 230, not at 290 against the right padding. From the lower left, five items in two columns
    // make three rows, 3 * 50 + 2 * 10 = 170 high, so the lowest row is at 300 - 10 - 170 = 120.
    const Case cases[] = {
        // 100 × 50 cells, 10 apart, 10 padding: three columns fit in 400 and four rows in 300.
        {GridLayoutGroup::Corner::UpperLeft,
         GridLayoutGroup::Axis::Horizontal,
         GridLayoutGroup::Constraint::Flexible,
         0,
         {10, 240},
         {120, 240},
         {120, 180}},
        {GridLayoutGroup::Corner::UpperRight,
         GridLayoutGroup::Axis::Horizontal,
         GridLayoutGroup::Constraint::Flexible,
         0,
         {230, 240},
         {120, 240},
         {120, 180}},
        {GridLayoutGroup::Corner::UpperLeft,
         GridLayoutGroup::Axis::Vertical,
         GridLayoutGroup::Constraint::Flexible,
         0,
         {10, 240},
         {10, 180},
         {120, 240}},
        {GridLayoutGroup::Corner::LowerLeft,
         GridLayoutGroup::Axis::Horizontal,
         GridLayoutGroup::Constraint::FixedColumnCount,
         2,
         {10, 120},
         {120, 120},
         {10, 240}},
    };
    for (const Case& c : cases) {
        // A fresh engine for each case, so no canvas or grid is left over from the one before.
        Engine engine;
        Ref<Canvas> canvas = DefaultControls::CreateCanvas();
        Ref<RectTransform> container = Container(canvas);
        Ref<GridLayoutGroup> grid = container->gameObject().AddComponent<GridLayoutGroup>();
        grid->cellSize = Vector2(100, 50);
        grid->spacing = Vector2(10, 10);
        grid->padding = {10, 10, 10, 10};
        grid->startCorner = c.corner;
        grid->startAxis = c.axis;
        grid->constraint = c.constraint;
        grid->constraintCount = c.count;
        const std::vector<Ref<RectTransform>> items = Children(container, 5);
        engine.Step();
        const std::string what = "corner " + std::to_string(static_cast<int>(c.corner)) + " axis " +
                                 std::to_string(static_cast<int>(c.axis));
        EXPECT_EQ(items[0]->screenRect().position(), c.first) << what;
        EXPECT_EQ(items[1]->screenRect().position(), c.second) << what;
        // Item 4 shows where lines wrap: with three columns it is the second cell of the second
        // row, with four rows the first cell of the second column.
        EXPECT_EQ(items[4]->screenRect().position(), c.fifth) << what;
        EXPECT_EQ(items[0]->rect().size(), Vector2(100, 50)) << what;
    }
}

TEST(VerticalLayoutGroup, StacksChildrenAndFitsItsContent) {
    Engine engine;
    Ref<Canvas> canvas = DefaultControls::CreateCanvas();
    Ref<RectTransform> container = Container(canvas);
    Ref<VerticalLayoutGroup> column = container->gameObject().AddComponent<VerticalLayoutGroup>();
    column->spacing = 5;
    // 10 on the left and right, 20 at the top and none at the bottom.
    column->padding = {10, 10, 20, 0};
    column->childForceExpandHeight = false;
    column->childControlWidth = true;
    const std::vector<Ref<RectTransform>> items = Children(container, 3);
    items[2]->gameObject().SetActive(false);
    engine.Step();
    // The width is 400 - 10 - 10 = 380, and the first child's bottom edge is 300 - 20 - 40 = 240.
    // The next one is 40 + 5 lower, at 195.
    EXPECT_EQ(items[0]->screenRect(), Rect(10, 240, 380, 40));
    EXPECT_EQ(items[1]->screenRect(), Rect(10, 195, 380, 40));
    // The preferred height is 20 + 40 + 5 + 40 = 105; counting the inactive child would give 150.
    EXPECT_EQ(column->preferredSize(), Vector2(400, 105)) << "inactive children take no room";

    Ref<ContentSizeFitter> fitter = container->gameObject().AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    items[2]->gameObject().SetActive(true);
    engine.Step();
    // 20 + 3 * 40 + 2 * 5 = 150. The pivot is at the bottom, so the container's top edge comes
    // down from 300 and the third child ends at y 0. One step settles both the fitter and the
    // group.
    EXPECT_EQ(container->rect().height, 150.0f);
    EXPECT_EQ(items[2]->screenRect(), Rect(10, 0, 380, 40)) << "the column grew to hold the third child";
}

TEST(HorizontalLayoutGroup, SharesTheWidthWhenItControlsAndExpands) {
    Engine engine;
    Ref<Canvas> canvas = DefaultControls::CreateCanvas();
    Ref<RectTransform> container = Container(canvas);
    Ref<HorizontalLayoutGroup> row = container->gameObject().AddComponent<HorizontalLayoutGroup>();
    row->spacing = 10;
    row->childControlWidth = true;
    row->childAlignment = TextAnchor::MiddleCenter;
    const std::vector<Ref<RectTransform>> items = Children(container, 3);
    engine.Step();
    // The height is not controlled, so the children stay 40 high and are centred at (300 - 40) / 2
    // = 130.
    EXPECT_EQ(items[0]->screenRect().position(), Vector2(0, 130));
    // Two gaps of 10 are taken from 400 before the rest is split in three.
    EXPECT_NEAR(items[0]->rect().width, 380.0f / 3.0f, 1e-3f);
    EXPECT_NEAR(items[2]->screenRect().xMax(), 400.0f, 1e-3f);
}

TEST(AspectRatioFitter, SizesByEachMode) {
    struct Case {
        AspectRatioFitter::AspectMode mode;
        Vector2 expected;
    };
    // The item starts at 100 x 40 with a ratio of 2. One side follows the other in the first two
    // modes. The parent is 400 x 300: fitting inside is limited by its width, 400 x 200, and
    // covering it needs its full height, 600 x 300.
    const Case cases[] = {
        {AspectRatioFitter::AspectMode::WidthControlsHeight, {100, 50}},
        {AspectRatioFitter::AspectMode::HeightControlsWidth, {80, 40}},
        {AspectRatioFitter::AspectMode::FitInParent, {400, 200}},
        {AspectRatioFitter::AspectMode::EnvelopeParent, {600, 300}},
    };
    for (const Case& c : cases) {
        Engine engine;
        Ref<Canvas> canvas = DefaultControls::CreateCanvas();
        Ref<RectTransform> container = Container(canvas);
        Ref<RectTransform> item = Children(container, 1, Vector2(100, 40))[0];
        Ref<AspectRatioFitter> fitter = item->gameObject().AddComponent<AspectRatioFitter>();
        fitter->aspectMode = c.mode;
        fitter->aspectRatio = 2.0f;
        engine.Step();
        EXPECT_EQ(item->rect().size(), c.expected) << static_cast<int>(c.mode);
    }
}

}  // namespace
}  // namespace engine::ui
