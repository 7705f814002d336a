/*
 * Checks how a blend tree shares weight among its children, first by number and then through a
 * running animator. The plain tests build trees by hand and read Weights for chosen inputs in one
 * and two dimensions. Another compares Weights with PlainWeights byte for byte while the same tree
 * is altered between readings. The last drives a locomotion controller by its "Forward" parameter
 * and measures how far root motion carries the body.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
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
    // The children are added out of threshold order on purpose: weights come back in the order of
    // adding, so Run is index 1 although its threshold is the highest.
    tree.AddChild(Clip("Idle"), 0.0f);
    tree.AddChild(Clip("Run"), 1.0f);
    tree.AddChild(Clip("Walk"), 0.5f);
    struct Case {
        float x;
        std::vector<float> weights;
    };
    // Inputs beyond the ends hold the end child: -1 gives all to Idle and 2 all to Run. Between
    // thresholds the share is linear: 0.75 lies (0.75 - 0.5) / (1 - 0.5) = 0.5 of the way from
    // Walk to Run, so each gets half.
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
    // Index 0 is the centre and index 1 the forward child; the last checks of this test rely on
    // that order.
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
        // A sum of one could still hide a negative weight balanced by one that is too large, so
        // the sign is checked for each child.
        for (const float w : weights) {
            EXPECT_GE(w, 0.0f);
        }
    }
    // Between the centre and the forward child, those two share the pose.
    const std::vector<float> half = tree.Weights(0.0f, 0.5f);
    EXPECT_NEAR(half[0], 0.5f, 1e-5f);
    EXPECT_NEAR(half[1], 0.5f, 1e-5f);
}

// The kept edges of a 2D layout give the plain weights bit for bit: inside the bands, on their
// borders, outside every band (the nearest child alone), for points that are not finite, for children
// that share a place, and after children were moved, added or removed.
TEST(BlendTree, KeptEdgesWeighWhatThePositionsAloneGive) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<std::vector<Vector2>> layouts = {
        {{0, 0}, {-1, 0}, {1, 0}, {0, 1.5f}, {0, 3.0f}, {0, 6.0f}, {0, -3.0f}},
        {{0, 0}, {0, 1}, {0, -1}, {-1, 0}, {1, 0}},
        {{-1, 8}, {1, 8}, {0, 0}, {0, -8}},
        {{0, 0}, {0, 0}, {1, 1}},
        {{0.3f, -0.2f}},
        {{0, 0}, {-0.0f, 0}, {2, 0}, {nan, 1}},
    };
    // The extremes matter here: 1e30 squared overflows a float to infinity, and 1e-40 is below the
    // smallest normal float.
    std::vector<Vector2> points = {{0, 0},        {0.5f, 0.5f}, {-0.7f, -0.2f}, {3, 3},      {0, 0.75f},
                                   {0, 1.5f},     {1, 8},       {0.2f, 7.9f},   {-20, -20},  {0.49f, 0},
                                   {inf, 0},      {0, -inf},    {nan, 0},       {0, nan},    {1e30f, -1e30f},
                                   {1e-40f, 0.f}, {-1, 0}};
    for (int i = 0; i < 40; ++i) {
        points.emplace_back(-4.0f + 0.21f * static_cast<float>(i), 9.0f - 0.47f * static_cast<float>(i));
    }
    // Bytes are compared because == would call two equal NaN results different and would accept -0
    // for 0. The empty check keeps a possibly null data pointer out of memcmp.
    const auto sameBits = [](const std::vector<float>& a, const std::vector<float>& b) {
        return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
    };
    for (const BlendTreeType type : {BlendTreeType::FreeformCartesian2D, BlendTreeType::SimpleDirectional2D}) {
        for (size_t l = 0; l < layouts.size(); ++l) {
            BlendTree tree;
            tree.blendType = type;
            for (const Vector2& p : layouts[l]) {
                tree.AddChild(Clip("c"), p);
            }
            // The same tree changed between weighings: its edges must follow.
            const std::vector<std::function<void(BlendTree&)>> changes = {
                [](BlendTree&) {},
                [](BlendTree& t) { t.children.front().position.y += 0.5f; },
                [](BlendTree& t) { t.AddChild(Clip("more"), Vector2(-2, 2)); },
                [](BlendTree& t) { t.children.back().position = Vector2(0.25f, -0.25f); },
                [](BlendTree& t) { t.children.pop_back(); },
                [](BlendTree& t) { t.children.erase(t.children.begin()); },
            };
            for (size_t c = 0; c < changes.size(); ++c) {
                // Changes pile up on one tree. The layout with a single child goes from one to two
                // children, back to one and finally to none, so the empty tree is weighed as well.
                // Most changes write to the children directly, with no call that tells the tree.
                changes[c](tree);
                for (const Vector2& p : points) {
                    EXPECT_TRUE(sameBits(tree.Weights(p.x, p.y), tree.PlainWeights(p.x, p.y)))
                        << "layout " << l << " change " << c << " at " << p.x << ", " << p.y;
                }
            }
        }
    }
}

// A suite cannot mix TEST and TEST_F, so the tests that need the engine fixture get a suite name
// of their own.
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
    // Averaging the two speeds instead would give (1.5 + 4.0) / 2 = 2.75 at 0.75, well outside the
    // tolerance around 2.53.
    for (const Case& c : cases) {
        animator->SetFloat("Forward", c.forward);
        // One animator walks through all cases, so distance is taken from where each case begins;
        // over one second the metres moved equal the speed.
        const float start = animator->transform().position().z;
        engine.RunFor(1.0f);
        EXPECT_NEAR(animator->transform().position().z - start, c.speed, 0.05f) << "forward " << c.forward;
    }
    // The clip info lists the blended clips with their shares.
    const std::vector<AnimatorClipInfo> infos = animator->GetCurrentAnimatorClipInfo(0);
    // The parameter still stands at 0.75 from the last case, which is why two clips are expected.
    // The assert stops the test before the indexing below.
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_NEAR(infos[0].weight + infos[1].weight, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace engine::anim::test
