/*
 * Renders a four-point green line offscreen and compares a pixel on each side of the centre while
 * the material's progress goes from unset to half to zero. Every capture runs a new frame, so a
 * changed material value shows in the next picture.
 */
#include <gtest/gtest.h>

#include "engine/render/LineRenderer.h"
#include "tests/engine/render/RenderTestScene.h"

namespace engine::render {
namespace {

class LineRevealScene : public test::RenderTestScene {};

const Color32 kGreen(0, 255, 0, 255);
const Color32 kBlack(0, 0, 0, 255);

// A material's "_Progress" shows a line from its first point up to that share of its points.
TEST_F(LineRevealScene, ProgressShowsTheLineFromItsStartUpToThatShare) {
    AddCamera({0, 0, -5});
    const Ref<LineRenderer> line = GameObject::Create("Rope")->AddComponent<LineRenderer>();
    line->SetPositions({{-3, 0, 0}, {-1, 0, 0}, {1, 0, 0}, {3, 0, 0}});
    line->SetWidth(0.5f, 0.5f);
    line->SetColors(Color::green(), Color::green());
    auto material = std::make_shared<Material>("Sprites/Default");
    line->SetSharedMaterial(material);
    // The points are spread evenly around x = 0, so half the line ends mid-screen, between the
    // sampled columns 55 and 105.
    const int left = kWidth / 2 - 25;
    const int right = kWidth / 2 + 25;

    // While the property is unset the whole line shows, which differs from setting it to 0.
    const auto whole = Capture();
    EXPECT_EQ(whole->GetPixel32(left, kHeight / 2), kGreen);
    EXPECT_EQ(whole->GetPixel32(right, kHeight / 2), kGreen);

    material->SetFloat("_Progress", 0.5f);
    const auto half = Capture();
    EXPECT_EQ(half->GetPixel32(left, kHeight / 2), kGreen);
    EXPECT_EQ(half->GetPixel32(right, kHeight / 2), kBlack);

    material->SetFloat("_Progress", 0.0f);
    EXPECT_EQ(test::CountNear(*Capture(), kGreen), 0);
}

}  // namespace
}  // namespace engine::render
