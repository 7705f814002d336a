#include <gtest/gtest.h>

#include <numeric>

#include "AnimTestSupport.h"
#include "engine/anim/BlendTree.h"
#include "engine/anim/HumanoidClips.h"

namespace engine::anim::test {
namespace {

std::shared_ptr<AnimationClip> Clip(const char* name) {
    return std::make_shared<AnimationClip>(name, 1.0f);
}

TEST(BlendTree, OneDimensionalWeightsBlendNeighbours) {
    BlendTree tree;
    tree.AddChild(Clip("Idle"), 0.0f);
    tree.AddChild(Clip("Run"), 1.0f);
    tree.AddChild(Clip("Walk"), 0.5f);
    struct Case {
        float x;
        std::vector<float> weights;
    };
    const Case cases[] = {{-1.0f, {1, 0, 0}},
                          {0.0f, {1, 0, 0}},
                          {0.25f, {0.5f, 0, 0.5f}},
                          {0.75f, {0, 0.5f, 0.5f}},
                          {2.0f, {0, 1, 0}}};
    for (const Case& c : cases) {
        const std::vector<float> weights = tree.Weights(c.x, 0.0f);
        for (size_t i = 0; i < weights.size(); ++i) {
            EXPECT_NEAR(weights[i], c.weights[i], 1e-5f) << "x " << c.x << " child " << i;
        }
    }
}

TEST(BlendTree, TwoDimensionalWeightsSumToOneAndPeakAtTheChildren) {
    BlendTree tree;
    tree.blendType = BlendTreeType::FreeformCartesian2D;
    const Vector2 points[] = {{0, 0}, {0, 1}, {1, 0}, {-1, 0}, {0, -1}};
    for (const Vector2& p : points) {
        tree.AddChild(Clip("c"), p);
    }
    for (size_t i = 0; i < std::size(points); ++i) {
        const std::vector<float> weights = tree.Weights(points[i].x, points[i].y);
        EXPECT_NEAR(weights[i], 1.0f, 1e-5f) << i;
    }
    for (const Vector2& p : {Vector2(0.3f, 0.4f), Vector2(-0.7f, -0.2f), Vector2(3.0f, 3.0f)}) {
        const std::vector<float> weights = tree.Weights(p.x, p.y);
        EXPECT_NEAR(std::accumulate(weights.begin(), weights.end(), 0.0f), 1.0f, 1e-5f);
        for (const float w : weights) {
            EXPECT_GE(w, 0.0f);
        }
    }
    // Between the centre and the forward child, those two share the pose.
    const std::vector<float> half = tree.Weights(0.0f, 0.5f);
    EXPECT_NEAR(half[0], 0.5f, 1e-5f);
    EXPECT_NEAR(half[1], 0.5f, 1e-5f);
}

class BlendTreeState : public AnimatorFixture {};

TEST_F(BlendTreeState, ForwardParameterBlendsRootMotionSpeed) {
    const HumanoidClips clips = HumanoidClips::Create();
    const Ref<Animator> animator = MakeAnimated(LocomotionController(clips, "Locomotion"));

    struct Case {
        float forward;
        float speed;
    };
    // Half walk (1.5 m in a 1 s cycle), half run (2.8 m in a 0.7 s cycle), kept in step: 2.15 m in 0.85 s.
    const Case cases[] = {{0.0f, 0.0f},
                          {0.5f, HumanoidClips::kWalkSpeed},
                          {1.0f, HumanoidClips::kRunSpeed},
                          {0.75f, 2.15f / 0.85f}};
    for (const Case& c : cases) {
        animator->SetFloat("Forward", c.forward);
        const float start = animator->transform().position().z;
        engine.RunFor(1.0f);
        EXPECT_NEAR(animator->transform().position().z - start, c.speed, 0.05f) << "forward " << c.forward;
    }
    // The clip info lists the blended clips with their shares.
    const std::vector<AnimatorClipInfo> infos = animator->GetCurrentAnimatorClipInfo(0);
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_NEAR(infos[0].weight + infos[1].weight, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace engine::anim::test
