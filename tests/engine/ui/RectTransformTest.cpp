/*
 * Checks how anchors, pivots, offsets and parents turn into rectangles on screen. Layout values
 * are in canvas units, and the canvas scale factor turns them into pixels. Only the first test
 * steps the engine, after each change of screen size; the others read the geometry straight after
 * a setter, so it has to be current without a frame in between. The last test moves an element
 * from parent to parent and compares its answers with a new lookup each time.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiTestSupport.h"

namespace engine::ui {
namespace {

using test::TransformOf;

// The tolerance is needed because a scale of 2/3 has no exact float value. The text tells which
// case failed.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
    EXPECT_NEAR(actual.width, expected.width, 0.01f) << what;
    EXPECT_NEAR(actual.height, expected.height, 0.01f) << what;
}

TEST(RectTransform, AnchorsAndPivotsPlaceElementsAtTwoScreenSizes) {
    Engine engine;
    Ref<Canvas> canvas = DefaultControls::CreateCanvas();
    // Top-right corner, 20 and 10 units in from the edges.
    Ref<RectTransform> corner = RectTransform::Create("corner", TransformOf(canvas));
    corner->SetAnchorMin(Vector2(1, 1));
    corner->SetAnchorMax(Vector2(1, 1));
    // With the pivot in the top-right corner too, the anchored position places that corner, so the
    // left edge is 20 + 200 = 220 units from the right side of the canvas.
    corner->SetPivot(Vector2(1, 1));
    corner->SetSizeDelta(Vector2(200, 100));
    corner->SetAnchoredPosition(Vector2(-20, -10));
    // Stretched over the canvas with a margin of 10 units.
    Ref<RectTransform> panel = RectTransform::Create("panel", TransformOf(canvas));
    panel->Stretch();
    // Offsets run from the anchors to the edges, so a margin is positive at the bottom left and
    // negative at the top right.
    panel->SetOffsetMin(Vector2(10, 10));
    panel->SetOffsetMax(Vector2(-10, -10));
    // A child of the corner, anchored at its bottom-left corner.
    Ref<RectTransform> child = RectTransform::Create("child", corner);
    child->SetAnchorMin(Vector2(0, 0));
    child->SetAnchorMax(Vector2(0, 0));
    child->SetPivot(Vector2(0, 0));
    child->SetSizeDelta(Vector2(50, 20));
    // Measured from the parent's bottom-left corner, which makes 220 - 5 = 215 units from the
    // right side of the canvas and 110 - 5 = 105 from the top.
    child->SetAnchoredPosition(Vector2(5, 5));

    struct Case {
        int width;
        int height;
        float scale;
    };
    // The scale is 1 at 1920 x 1080 and 1280 / 1920 = 2/3 at the smaller size. There the corner's
    // left edge is at 1280 - 220 * 2/3, about 1133.3 pixels.
    for (const Case& c : {Case{1920, 1080, 1.0f}, Case{1280, 720, 2.0f / 3.0f}}) {
        Screen::SetSize(c.width, c.height);
        engine.Step();
        const float s = c.scale;
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_NEAR(canvas->scaleFactor(), s, 1e-5f) << what;
        ExpectRect(corner->screenRect(), Rect(c.width - 220 * s, c.height - 110 * s, 200 * s, 100 * s), what);
        ExpectRect(panel->screenRect(), Rect(10 * s, 10 * s, c.width - 20 * s, c.height - 20 * s), what);
        ExpectRect(child->screenRect(), Rect(c.width - 215 * s, c.height - 105 * s, 50 * s, 20 * s), what);
        EXPECT_EQ(corner->anchoredPosition(), Vector2(-20, -10))
            << what << ": a resize keeps anchored positions";
        // The local size stays in canvas units: 1280 / (2/3) - 20 is 1900, the same as on the
        // larger screen.
        EXPECT_NEAR(panel->rect().width, c.width / s - 20, 0.01f) << what;
    }
}

TEST(RectTransform, WorldCornersFollowPivotScaleAndTheTransform) {
    Engine engine;
    Ref<Canvas> canvas = DefaultControls::CreateCanvas();
    Ref<RectTransform> rect = RectTransform::Create("r", TransformOf(canvas));
    rect->SetSizeDelta(Vector2(100, 50));
    rect->SetPivot(Vector2(0, 0));
    rect->SetAnchoredPosition(Vector2(0, 0));
    rect->SetLocalScale(Vector3(2, 2, 1));

    // The corners run from the bottom left up and then clockwise. The scale of 2 grows the
    // rectangle away from its pivot, from 100 x 50 to 200 x 100.
    const std::array<Vector3, 4> corners = rect->GetWorldCorners();
    EXPECT_EQ(corners[0], Vector3(960, 540, 0)) << "the pivot sits at the centre anchor";
    EXPECT_EQ(corners[1], Vector3(960, 640, 0));
    EXPECT_EQ(corners[2], Vector3(1160, 640, 0));
    EXPECT_EQ(corners[3], Vector3(1160, 540, 0));
    // Unscaled, the element would end at x 1060, so this point is a hit only because the test
    // includes the scale.
    EXPECT_TRUE(rect->ContainsScreenPoint(Vector2(1100, 600)));
    EXPECT_FALSE(rect->ContainsScreenPoint(Vector2(950, 600)));

    // Placing the element at a screen point through its Transform moves its anchored position too.
    rect->transform().SetPosition(Vector3(1000, 600, 0));
    // The anchor is at (960, 540), so the new position is 40 and 60 away from it.
    EXPECT_EQ(rect->anchoredPosition(), Vector2(40, 60));
    EXPECT_EQ(rect->screenPosition(), Vector2(1000, 600));
}

TEST(RectTransform, CopiesLayoutAndSizesAlongOneAxis) {
    Engine engine;
    Ref<Canvas> canvas = DefaultControls::CreateCanvas();
    Ref<RectTransform> source = RectTransform::Create("source", TransformOf(canvas));
    // The anchors are apart in x but equal in y, so the copy is checked on a stretched and on a
    // fixed axis at once.
    source->SetAnchorMin(Vector2(0.1f, 0.2f));
    source->SetAnchorMax(Vector2(0.3f, 0.2f));
    source->SetPivot(Vector2(0, 1));
    source->SetSizeDelta(Vector2(10, 40));
    source->SetAnchoredPosition(Vector2(7, -3));
    Ref<RectTransform> copy = RectTransform::Create("copy", TransformOf(canvas));
    copy->CopyLayoutFrom(*source);

    EXPECT_EQ(copy->anchorMin(), source->anchorMin());
    EXPECT_EQ(copy->anchorMax(), source->anchorMax());
    EXPECT_EQ(copy->pivot(), source->pivot());
    EXPECT_EQ(copy->sizeDelta(), source->sizeDelta());
    EXPECT_EQ(copy->anchoredPosition(), source->anchoredPosition());
    EXPECT_EQ(copy->screenRect(), source->screenRect());

    copy->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500);
    EXPECT_NEAR(copy->rect().width, 500, 1e-3f);
    // The anchors already span 0.2 * 1920 = 384 units, so a width of 500 needs a delta of only
    // 116.
    EXPECT_NEAR(copy->sizeDelta().x, 500 - 0.2f * 1920, 1e-3f);
}

TEST(RectTransform, AnimatedPropertiesByName) {
    Engine engine;
    Ref<Canvas> canvas = DefaultControls::CreateCanvas();
    Ref<RectTransform> rect = RectTransform::Create("r", TransformOf(canvas));
    // Each name addresses one component of a vector and leaves the others alone, as the untouched
    // zero in x and the ones in the scale show below.
    rect->SetAnimatedFloat("anchoredPosition.y", 25);
    rect->SetAnimatedFloat("localScale.x", 0.5f);
    rect->SetAnimatedFloat("sizeDelta.x", 30);
    // Unknown names are not properties, and setting them changes nothing.
    rect->SetAnimatedFloat("anchoredPosition.z", 1);
    rect->SetAnimatedFloat("rotation", 1);
    float unknown = 0;
    // The return value tells whether the name is known; the number goes into the second argument.
    EXPECT_FALSE(rect->GetAnimatedFloat("anchoredPosition.z", unknown));
    EXPECT_FALSE(rect->GetAnimatedFloat("rotation", unknown));
    EXPECT_EQ(rect->anchoredPosition(), Vector2(0, 25));
    EXPECT_EQ(rect->localScale(), Vector3(0.5f, 1, 1));
    float value = 0;
    EXPECT_TRUE(rect->GetAnimatedFloat("sizeDelta.x", value));
    EXPECT_EQ(value, 30);
}

// Each change of parent or of the parent's components, read with no frame between: the parent's
// rectangle and the element's own are those a fresh look at the parent object gives.
TEST(RectTransform, TheParentRectangleFollowsEveryMoveAndComponentChange) {
    Engine engine;
    // Anchored to the whole parent, the rectangle is smaller than it by the given amount on both
    // axes: under a parent 1000 wide, 300 leaves 700. Different amounts give the possible parents
    // different sizes, so a stale parent rectangle shows up.
    const auto sized = [](const std::string& name, const Ref<Transform>& parent, float width) {
        Ref<RectTransform> rect = RectTransform::Create(name, parent);
        rect->SetAnchorMin(Vector2::zero());
        rect->SetAnchorMax(Vector2::one());
        rect->SetSizeDelta(Vector2(-width, -width));
        return rect;
    };
    Ref<RectTransform> wide = sized("Wide", Ref<Transform>(), 100.0f);
    Ref<RectTransform> narrow = sized("Narrow", Ref<Transform>(), 300.0f);
    // Has no rectangle of its own although its parent has one. An element below it must not fall
    // through to the narrow one.
    Ref<GameObject> plain = GameObject::Create("Plain", MakeRef(narrow->transform()));
    Ref<RectTransform> element = sized("Element", MakeRef(wide->transform()), 10.0f);
    Ref<GameObject> copy;
    // Looks up the parent's component anew and takes that as the truth. With no parent, or a
    // parent without a rectangle, the element's parent rectangle is the whole screen.
    const auto expectFresh = [&](const Ref<RectTransform>& rect, const std::string& what) {
        GameObject* parent = rect->gameObject().parent();
        RectTransform* fresh = parent ? parent->GetComponent<RectTransform>().Get() : nullptr;
        EXPECT_EQ(rect->parentRectTransform(), fresh) << what;
        const Rect expected = fresh ? fresh->rect() : Rect(0, 0, static_cast<float>(Screen::width()),
                                                            static_cast<float>(Screen::height()));
        EXPECT_EQ(rect->parentRect().width, expected.width) << what;
        EXPECT_EQ(rect->parentRect().height, expected.height) << what;
    };
    struct Change {
        std::string what;
        std::function<void()> apply;
    };
    // The order matters, since each change starts from the state the previous one left. The
    // rectangle is removed with DestroyImmediate because no frame passes in which a delayed
    // removal could happen. The final resize touches only the copy's parent, so the element under
    // the wide one has to keep its answer.
    const std::vector<Change> changes = {
        {"as built", [] {}},
        {"moved under the narrow one", [&] { element->transform().SetParent(MakeRef(narrow->transform()), false); }},
        {"moved under an object without a rectangle", [&] { element->transform().SetParent(MakeRef(plain->transform()), false); }},
        {"that object given a rectangle", [&] { plain->AddComponent<RectTransform>()->SetSizeDelta(Vector2(40, 30)); }},
        {"that rectangle removed", [&] { Object::DestroyImmediate(Ref<Object>(plain->GetComponent<RectTransform>().Get())); }},
        {"moved to the root", [&] { element->transform().SetParent(Ref<Transform>(), false); }},
        {"moved back under the wide one", [&] { element->transform().SetParent(MakeRef(wide->transform()), false); }},
        {"copied under the narrow one", [&] { copy = Object::Instantiate(MakeRef(element->gameObject()), MakeRef(narrow->transform()), false); }},
        {"its parent resized", [&] { narrow->SetSizeDelta(Vector2(-50, -50)); }},
    };
    for (const Change& change : changes) {
        change.apply();
        expectFresh(element, change.what);
        // Empty until the copying step; from then on both elements are checked after each change.
        if (copy) {
            expectFresh(copy->GetComponent<RectTransform>(), change.what + " (the copy)");
        }
    }
}

}  // namespace
}  // namespace engine::ui
