/*
 * Checks animation clips first on their own and then through an animator. The direct tests cover
 * root motion, events, time wrapping and key sampling, where the faster paths, one resuming from a
 * remembered key and one blending a track's pair of keys, must match the plain calculation to the
 * last bit. The last test plays property curves on a component of a child object while game time
 * stands still, so there the engine has to be stepped for values to move.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "AnimTestSupport.h"
#include "engine/anim/IAnimatable.h"
#include "engine/core/Time.h"

namespace engine::anim::test {
namespace {

TEST(AnimationClip, RootDeltaCountsWholeCyclesInBothDirections) {
    AnimationClip clip("Walk", 1.0f, true);
    clip.SetRootVelocity(Vector3(0.0f, 0.0f, 2.0f), 10.0f);
    struct Case {
        float from, to, z, yaw;
    };
    // The root moves 2 units and turns 10 degrees a second, so 0.5 to 3.5 is 3 seconds: 6 units
    // and 30 degrees. The second case crosses the loop's seam, the fourth crosses it backwards and
    // changes sign, and the last starts before zero.
    const Case cases[] = {{0.0f, 0.5f, 1.0f, 5.0f},
                          {0.75f, 1.25f, 1.0f, 5.0f},
                          {0.5f, 3.5f, 6.0f, 30.0f},
                          {1.25f, 0.75f, -1.0f, -5.0f},
                          {-0.5f, 0.0f, 1.0f, 5.0f}};
    for (const Case& c : cases) {
        Vector3 position;
        float yaw = 0.0f;
        clip.SampleRootDelta(c.from, c.to, position, yaw);
        EXPECT_NEAR(position.z, c.z, 1e-4f) << c.from << " -> " << c.to;
        EXPECT_NEAR(yaw, c.yaw, 1e-3f) << c.from << " -> " << c.to;
    }
    // Without a loop the root stops at the clip's end.
    AnimationClip once("Once", 1.0f, false);
    once.SetRootVelocity(Vector3(0.0f, 0.0f, 2.0f));
    Vector3 position;
    float yaw = 0.0f;
    // Just the half second from 0.5 to the end at 1.0 counts, which gives 0.5 * 2 = 1.
    once.SampleRootDelta(0.5f, 3.0f, position, yaw);
    EXPECT_NEAR(position.z, 1.0f, 1e-4f);
}

TEST(AnimationClip, EventsBetweenTimesForwardsAndBackwards) {
    AnimationClip clip("Climb", 2.0f, true);
    // Added out of time order on purpose: the results below must come in the order the times are
    // passed.
    clip.AddEvent({1.0f, "ClimbEnd"});
    clip.AddEvent({0.0f, "ClimbStart"});
    const auto fired = [&clip](float from, float to) {
        std::vector<std::string> names;
        clip.ForEachEventBetween(from, to,
                                 [&names](const AnimationEvent& e) { names.push_back(e.functionName); });
        return names;
    };
    // Going forwards, an event on the start of the span fires and one on its end does not, so
    // steps that meet at an event's time do not fire it twice. From 0.9 to 2.1 the clip wraps at
    // 2.0, which brings ClimbStart round again after ClimbEnd.
    EXPECT_EQ(fired(0.0f, 0.1f), std::vector<std::string>{"ClimbStart"});
    EXPECT_EQ(fired(0.1f, 1.0f), std::vector<std::string>{});
    EXPECT_EQ(fired(0.9f, 2.1f), (std::vector<std::string>{"ClimbEnd", "ClimbStart"}));
    EXPECT_EQ(fired(1.1f, 0.9f), std::vector<std::string>{"ClimbEnd"});
    EXPECT_EQ(fired(0.5f, 0.5f), std::vector<std::string>{});
    // A step over a thousand cycles fires each event a bounded number of times.
    EXPECT_LE(fired(0.0f, 2000.0f).size(), 20u);
}

// Sampling from where the last sample found the keys gives what a search of every key gives, bit for
// bit, whatever the hint holds and however the time moves: on by little steps, back, by jumps, onto
// keys, onto keys of the same time, outside the keys, and not finite.
TEST(AnimationClip, SamplingFromTheLastKeysFoundIsWhatASearchGives) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The lists cover a lone key, a plain pair, many uneven spans, several keys at one time in the
    // middle, a track whose keys share one time and so has a span of no length, and a track that
    // starts before zero.
    const std::vector<std::vector<float>> keyTimes = {
        {0.0f},
        {0.0f, 1.0f},
        {0.0f, 0.1f, 0.15f, 0.4f, 0.45f, 0.5f, 0.7f, 0.71f, 0.9f, 1.0f, 1.3f, 1.31f, 1.5f, 1.8f, 1.9f, 2.0f, 2.2f},
        {0.0f, 0.5f, 0.5f, 0.5f, 1.0f},
        {0.25f, 0.25f},
        {-1.0f, 0.0f, 2.0f},
    };
    // The order of these times matters: the hints are carried from one sample to the next, so each
    // time is looked up from wherever the one before it left them.
    std::vector<float> times;
    // Forwards from 0 to 2.5 in sixtieths of a second, past the last key of every list.
    for (int i = 0; i <= 150; ++i) {
        times.push_back(static_cast<float>(i) / 60.0f);
    }
    // Backwards from 2.3 to -0.5, so the hint is often ahead of the keys wanted.
    for (int i = 0; i <= 40; ++i) {
        times.push_back(2.3f - static_cast<float>(i) * 0.07f);
    }
    for (const float t : {0.5f, 0.5f, 0.0f, 2.2f, 0.45f, 1.31f, 0.1f, 1.0f, -0.0f, -5.0f, 9.0f, 0.25f, inf, -inf, nan,
                          0.7f, 0.15f, 0.1500001f, 1e-40f}) {
        times.push_back(t);
    }
    // Compares bytes, not values: with == a NaN result would never equal itself, and 0 and -0
    // would pass as the same.
    const auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; };
    for (size_t k = 0; k < keyTimes.size(); ++k) {
        std::vector<PositionKey> positions;
        std::vector<RotationKey> rotations;
        for (size_t i = 0; i < keyTimes[k].size(); ++i) {
            const auto f = static_cast<float>(i);
            // Each key gets a value of its own, even where times repeat, so picking the wrong pair
            // of keys shows in the result.
            positions.push_back({keyTimes[k][i], Vector3(f, 1.0f - f * f, 0.5f * f)});
            rotations.push_back({keyTimes[k][i], Quaternion::Euler(10.0f * f, 25.0f * f, -7.0f * f)});
        }
        AnimationClip clip("Keys", 2.0f);
        clip.SetRotationKeys("bone", rotations);
        // The clip's track is compared with the keys as the clip holds them, so a change made to
        // them on storing does not count as a difference.
        const std::vector<RotationKey>& kept = clip.boneTracks()[0].rotation;
        // Some hints are already out of range for the shorter lists, and 1000 is for all of them;
        // at the largest value, adding one wraps round to 0.
        for (const uint32_t start : {0u, 1u, 3u, 1000u, 0xffffffffu}) {
            uint32_t positionHint = start;
            uint32_t rotationHint = start;
            uint32_t trackHint = start;
            for (const float t : times) {
                EXPECT_TRUE(same(AnimationClip::SamplePosition(positions, t, positionHint),
                                 AnimationClip::SamplePosition(positions, t)))
                    << "keys " << k << " hint from " << start << " at " << t;
                EXPECT_TRUE(same(AnimationClip::SampleRotation(rotations, t, rotationHint),
                                 AnimationClip::SampleRotation(rotations, t)))
                    << "keys " << k << " hint from " << start << " at " << t;
                EXPECT_TRUE(same(clip.SampleRotation(0, t, trackHint), AnimationClip::SampleRotation(kept, t)))
                    << "keys " << k << " hint from " << start << " at " << t;
            }
        }
    }
}

// A clip's track blends each pair of keys to the very bits of the spherical blend of the two, on
// every side of where that blend turns into a lerp: keys equal, a hair apart, just either side of the
// angle a float cosine resolves, far apart, on opposite hemispheres, opposite, and given unnormalised.
TEST(AnimationClip, ATracksBlendOfTwoKeysIsTheSphericalBlendBitForBit) {
    const Quaternion from = Quaternion::Euler(12.0f, -40.0f, 5.0f);
    const auto turned = [&from](float degrees) { return Quaternion::AngleAxis(degrees, Vector3(0.3f, 1.0f, -0.2f)) * from; };
    // Negating all four parts gives the same rotation on the opposite hemisphere, so the blend
    // meets a negative dot product with nearly no turn to make.
    const auto flipped = [](const Quaternion& q) { return Quaternion(-q.x, -q.y, -q.z, -q.w); };
    const auto scaled = [](const Quaternion& q) { return Quaternion(q.x * 3.0f, q.y * 3.0f, q.z * 3.0f, q.w * 3.0f); };
    // The turns between 0.155 and 0.17 degrees lie close together to straddle the switch from
    // spherical blend to lerp.
    const std::vector<Quaternion> ends = {from,           turned(0.001f),  turned(0.1f),         turned(0.155f),
                                          turned(0.16f),  turned(0.165f),  turned(0.17f),        turned(0.25f),
                                          turned(35.0f),  turned(90.0f),   turned(179.9f),       turned(180.0f),
                                          flipped(from),  flipped(turned(0.16f)), flipped(turned(60.0f)),
                                          scaled(turned(20.0f))};
    const float fractions[] = {0.0f, 1e-7f, 0.01f, 0.25f, 0.5f, 0.7311f, 0.999999f};
    const auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; };
    for (size_t e = 0; e < ends.size(); ++e) {
        AnimationClip clip("Pair", 1.0f);
        // Keys at 0 and 1 make the sample time equal to the blend fraction, so one number can be
        // passed to both sides of the comparison.
        clip.SetRotationKeys("bone", {{0.0f, from}, {1.0f, ends[e]}});
        const std::vector<RotationKey>& keys = clip.boneTracks()[0].rotation;
        uint32_t hint = 0;
        for (const float fraction : fractions) {
            EXPECT_TRUE(same(clip.SampleRotation(0, fraction, hint),
                             Quaternion::SlerpUnclamped(keys[0].value, keys[1].value, fraction)))
                << "end " << e << " at " << fraction;
        }
    }
}

TEST(AnimationClip, SamplingWrapsLoopsAndHoldsTheEndsOfOthers) {
    AnimationClip loop("Loop", 2.0f, true);
    AnimationClip once("Once", 2.0f, false);
    // The loop takes whole cycles off, 5 - 2 * 2 = 1, and brings a negative time up to -0.5 + 2 =
    // 1.5; the other clip clamps to its range of 0 to 2.
    EXPECT_FLOAT_EQ(loop.WrapTime(5.0f), 1.0f);
    EXPECT_FLOAT_EQ(loop.WrapTime(-0.5f), 1.5f);
    EXPECT_FLOAT_EQ(once.WrapTime(5.0f), 2.0f);
    EXPECT_FLOAT_EQ(once.WrapTime(-0.5f), 0.0f);
    const std::vector<PositionKey> keys = {{0.0f, {0, 0, 0}}, {1.0f, {2, 0, 0}}};
    // A quarter of the way from 0 to 2 is 0.5; beyond the last key its value is held.
    EXPECT_FLOAT_EQ(AnimationClip::SamplePosition(keys, 0.25f).x, 0.5f);
    EXPECT_FLOAT_EQ(AnimationClip::SamplePosition(keys, 3.0f).x, 2.0f);
    // A zero or negative length is kept positive so normalised time stays finite.
    AnimationClip empty("Empty", 0.0f);
    EXPECT_GT(empty.length(), 0.0f);
}

// A UI element whose alpha and scale clips animate, as panels do.
class FadingPanel : public Behaviour, public IAnimatable {
    ENGINE_COMPONENT(FadingPanel)
public:
    FadingPanel() = default;
    // Copies are spelt out by hand, so a new animated field has to be added here too or copies
    // will start from its default.
    FadingPanel(const FadingPanel& other) : Behaviour(other), alpha(other.alpha), scale(other.scale) {}
    // Returning false tells the caller that the panel has no such property, and value is then left
    // untouched.
    bool GetAnimatedFloat(std::string_view property, float& value) const override {
        if (property == "alpha") {
            value = alpha;
            return true;
        }
        if (property == "scale.x") {
            value = scale;
            return true;
        }
        return false;
    }
    // A name other than "alpha" lands in scale, so pass names that GetAnimatedFloat accepts.
    void SetAnimatedFloat(std::string_view property, float value) override {
        (property == "alpha" ? alpha : scale) = value;
    }
    // Differs from the opening curve's first value of 0, so a test can tell an untouched panel
    // from one where the clip has begun.
    float alpha = 0.25f;
    float scale = 1.0f;
};

class AnimatedProperty : public AnimatorFixture {};

TEST_F(AnimatedProperty, ClipsAnimateRegisteredPropertiesOnUnscaledTime) {
    auto open = std::make_shared<AnimationClip>("Open", 0.5f, false);
    open->SetPropertyCurve("Window", "FadingPanel", "alpha", AnimationCurve::Linear(0.0f, 0.0f, 0.5f, 1.0f));
    // The panel has no property of this name; the clip has to play its alpha curve all the same.
    open->SetPropertyCurve("Window", "FadingPanel", "colour.r",
                           AnimationCurve::Linear(0.0f, 0.0f, 0.5f, 1.0f));
    auto controller = std::make_shared<AnimatorController>("Panel");
    controller->AddParameter("Open", AnimatorControllerParameterType::Bool);
    AnimatorControllerLayer& layer = controller->AddLayer("Base Layer");
    AnimatorState& closed = layer.stateMachine.AddState("Closed");
    layer.stateMachine.AddState("Opened", open);
    // A duration of zero means no crossfade, so alpha follows the opened clip alone from the
    // switch on.
    closed.AddTransition("Opened").AddCondition(AnimatorConditionMode::If, 0.0f, "Open").duration = 0.0f;

    const Ref<GameObject> panel = GameObject::Create("Panel");
    // The child's name has to match the path given to the curves, which is looked up from the
    // animator's object.
    const Ref<GameObject> window = GameObject::Create("Window", Ref<Transform>(&panel->transform()));
    const Ref<FadingPanel> fading = window->AddComponent<FadingPanel>();
    const Ref<Animator> animator = panel->AddComponent<Animator>();
    animator->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    animator->SetRuntimeAnimatorController(controller);

    engine.Step();
    // The closed state plays nothing: the property keeps its rest value.
    EXPECT_FLOAT_EQ(fading->alpha, 0.25f);
    // With game time stopped, alpha can move only if the animator really runs on unscaled time.
    Time::SetTimeScale(0.0f);
    animator->SetBool("Open", true);
    engine.RunFor(0.25f);
    // Halfway through the clip alpha is near 0.5. At sixty frames a second one frame adds about
    // 0.033, so the margin around 0.483 accepts a start one frame late.
    EXPECT_NEAR(fading->alpha, 0.5f - 0.5f / 30.0f, 0.04f);
    engine.RunFor(0.5f);
    // 0.75 seconds have now passed in a clip of 0.5 that does not loop, so it holds its last
    // value.
    EXPECT_FLOAT_EQ(fading->alpha, 1.0f);
    EXPECT_FLOAT_EQ(fading->scale, 1.0f);
}

}  // namespace
}  // namespace engine::anim::test
