/*
 * Drives a vertical scroll view with simulated pointer drags and checks where its content ends up.
 * Each test builds a ScrollScene; the drag tests call Drag, which sends pointer events and steps
 * the engine, then read offset(), the content's anchored y. A later drag in a test starts from
 * where the earlier one left the content.
 */
#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"

namespace engine::ui {
namespace {

using test::TransformOf;

struct ScrollScene {
    // Declared first so that the engine is constructed before the scroll reference and destroyed
    // after it.
    Engine engine;
    Ref<ScrollRect> scroll;
    Vector2 center;

    explicit ScrollScene(ScrollRect::MovementType movement) {
        Ref<Canvas> canvas = DefaultControls::CreateCanvas();
        scroll = DefaultControls::CreateScrollView(TransformOf(canvas));
        scroll->horizontal = false;
        scroll->movementType = movement;
        // 1000 units of content in a 200-unit viewport.
        scroll->content->SetSizeDelta(Vector2(0, 1000));
        center = static_cast<Vector2>(scroll->transform().position());
    }

    // Moves the pointer in equal parts with one engine step after each, then releases where the
    // last move ended: Drag(300, 3) visits 100, 200 and 300 above the centre.
    void Drag(float dy, int steps) {
        EventSystem& events = EventSystem::Instance();
        events.PointerDown(0, center);
        for (int i = 1; i <= steps; ++i) {
            events.PointerMove(0, center + Vector2(0, dy * i / steps));
            engine.Step();
        }
        events.PointerUp(0, center + Vector2(0, dy));
    }
    float offset() const { return scroll->content->anchoredPosition().y; }
};

TEST(ScrollRect, TheContentIsFoundByItsPath) {
    ScrollScene scene(ScrollRect::MovementType::Clamped);
    EXPECT_EQ(scene.scroll->transform().Find("Viewport/Content"),
              MakeRef(scene.scroll->content->transform()));
}

TEST(ScrollRect, ADragScrollsAndClampsAtBothEnds) {
    ScrollScene scene(ScrollRect::MovementType::Clamped);
    scene.scroll->inertia = false;
    scene.Drag(300, 3);
    EXPECT_NEAR(scene.offset(), 300, 1e-3f) << "the content follows the pointer";
    // The content can travel 1000 - 200 = 800 units and the normalized position is 1 at the top,
    // so an offset of 300 gives 0.625.
    EXPECT_NEAR(scene.scroll->normalizedPosition().y, 1.0f - 300.0f / 800.0f, 1e-4f);
    // 300 + 900 would be 1200, past the limit of 800; the next drag likewise aims at 800 - 2000 =
    // -1200 and stops at 0.
    scene.Drag(900, 3);
    EXPECT_NEAR(scene.offset(), 800, 1e-3f) << "the bottom of the content stops at the bottom of the view";
    scene.Drag(-2000, 4);
    EXPECT_NEAR(scene.offset(), 0, 1e-3f) << "the top stops at the top";
}

TEST(ScrollRect, InertiaCarriesTheContentOnAndElasticSpringsItBack) {
    ScrollScene scene(ScrollRect::MovementType::Elastic);
    scene.Drag(-150, 3);
    EXPECT_LT(scene.offset(), 0.0f) << "an elastic view lets the content be pulled past its end";
    EXPECT_GT(scene.offset(), -150.0f) << "but less than the pointer moved";
    scene.engine.RunFrames(120);
    EXPECT_NEAR(scene.offset(), 0.0f, 1.0f) << "and springs back";

    scene.Drag(200, 4);
    const float released = scene.offset();
    scene.engine.RunFrames(10);
    EXPECT_GT(scene.offset(), released + 1.0f) << "the content keeps moving after release";
    scene.engine.RunFrames(300);
    EXPECT_EQ(scene.scroll->velocity(), Vector2::zero()) << "and comes to rest";
}

}  // namespace
}  // namespace engine::ui
