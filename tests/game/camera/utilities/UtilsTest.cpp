/*
 * Pins down the camera's helper functions with fixed inputs: curves, angles and ranges, damping,
 * ring meshes, debug markers, scene object helpers and the profiler. The pure functions are called
 * directly, while tests that need scene objects or frames create an engine first. Many of the
 * cases are edges, such as empty ranges, zero time steps, counts out of bounds and missing
 * objects, where a helper must still give a usable result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Mesh.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/camera/utilities/Debug.h"
#include "game/camera/utilities/DebugDraw.h"
#include "game/camera/utilities/Interpolation.h"
#include "game/camera/utilities/Math.h"
#include "game/camera/utilities/Profiler.h"
#include "game/camera/utilities/RingPrimitive.h"

namespace {

using engine::Mathf;
using engine::Vector3;
using namespace Game::Character::Utils;

TEST(Interpolation, CurvesMeetTheirEndsAndMidpoints) {
    struct Case {
        const char* name;
        float (*curve)(float, float, float);
        float t;
        float expected;
    };
    // Between 0 and 1 the result is the curve's own weight. LerpS3 runs the other way, from the
    // second value to the first, and Lerp does not clamp, so 1.5 stays 1.5.
    const Case cases[] = {
        {"LerpS2 half", &Interpolation::LerpS2, 0.5f, 0.625f},
        {"LerpS2 quarter", &Interpolation::LerpS2, 0.25f, 0.296875f},
        {"LerpS2 end", &Interpolation::LerpS2, 1.0f, 1.0f},
        {"LerpS3 half", &Interpolation::LerpS3, 0.5f, 0.375f},
        {"LerpS3 start", &Interpolation::LerpS3, 0.0f, 1.0f},
        {"LerpS3 end", &Interpolation::LerpS3, 1.0f, 0.0f},
        {"LerpS half", &Interpolation::LerpS, 0.5f, 0.5f},
        {"Lerp beyond", &Interpolation::Lerp, 1.5f, 1.5f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.curve(0.0f, 1.0f, c.t), c.expected) << c.name;
    // Both curves run between the two middle points: the end of the first is x = 2, and halfway
    // along the second is x = 1.5.
    EXPECT_EQ(Interpolation::Cubic(Vector3(), Vector3(1, 0, 0), Vector3(2, 0, 0), Vector3(3, 0, 0), 1.0f).x,
              2.0f);
    EXPECT_FLOAT_EQ(
        Interpolation::CatmullRom(Vector3(), Vector3(1, 0, 0), Vector3(2, 0, 0), Vector3(3, 0, 0), 0.5f).x,
        1.5f);
}

TEST(Math, AnglesAndRanges) {
    const Vector3 direction(1.0f, -2.0f, 3.0f);
    float rotX = 0.0f;
    float rotZ = 0.0f;
    Math::ToSpherical(direction, rotX, rotZ);
    Vector3 back;
    Math::ToCartesian(rotX, rotZ, back);
    // The angles carry no length, so the way back gives a unit vector and is compared with the
    // normalized direction.
    EXPECT_NEAR(Vector3::Distance(back, direction.normalized()), 0.0f, 1e-6f);

    struct Wrap {
        float angle;
        float expected;
    };
    // One full turn is added or taken off. 10 becomes about 3.72, which is above pi, so the range
    // runs from 0 to 2 pi and not from -pi to pi.
    for (const Wrap& w : {Wrap{-4.0f, -4.0f + 2.0f * Mathf::PI}, Wrap{7.0f, 7.0f - 2.0f * Mathf::PI},
                          Wrap{10.0f, 10.0f - 2.0f * Mathf::PI}, Wrap{1.0f, 1.0f}}) {
        float angle = w.angle;
        Math::ToPIRange(angle);
        EXPECT_FLOAT_EQ(angle, w.expected) << w.angle;
    }
    // An empty range gives 1 instead of a division by zero.
    EXPECT_EQ(Math::NormalizeValueInRange(5.0f, 2.0f, 2.0f), 1.0f);
    EXPECT_EQ(Math::NormalizeValueInRange(4.0f, 2.0f, 6.0f), 0.5f);
    // The factor is clamped: 2 would lead to 10, but the result stops at the upper end, 6.
    EXPECT_EQ(Math::DeNormalizeValueInRange(2.0f, 2.0f, 6.0f), 6.0f);
    EXPECT_EQ(Math::ConvergeToValue(1.0f, 0.0f, 1.0f, 5.0f), 1.0f);
    EXPECT_EQ(Math::VectorXZ(Vector3(0.0f, 5.0f, 0.0f)), Vector3::zero());
}

TEST(Math, SmoothingAtAZeroStepStaysFinite) {
    float velocity = 3.0f;
    // Smoothing time and time step are both zero, so no time has passed and neither the value nor
    // the velocity may change.
    const float still = Math::SmoothDamp(1.0f, 5.0f, velocity, 0.0f, Mathf::Infinity, 0.0f);
    EXPECT_EQ(still, 1.0f);
    EXPECT_EQ(velocity, 3.0f);
    // Overshooting in a step stops at the target with no velocity left.
    float fast = 100.0f;
    // At 100 units a second, half a second would carry the value far past 2.
    EXPECT_EQ(Math::SmoothDamp(1.0f, 2.0f, fast, 0.1f, Mathf::Infinity, 0.5f), 2.0f);
    EXPECT_EQ(fast, 0.0f);
    float engineVelocity = 0.0f;
    EXPECT_FALSE(std::isnan(Mathf::SmoothDamp(1.0f, 5.0f, engineVelocity, 0.0f, Mathf::Infinity, 0.0f)));
}

TEST(RingPrimitive, SegmentsAreClampedAndTheLastSegmentClosesTheRing) {
    struct Case {
        int segments;
        size_t built;
    };
    // Too few segments are raised to 3 and too many cut to 100. Each segment brings two vertices
    // and two triangles.
    for (const Case& c : {Case{2, 3}, Case{500, 100}, Case{16, 16}}) {
        engine::Mesh mesh;
        RingPrimitive::GenerateGeometry(mesh, 2.0f, 1.0f, 0.5f, c.segments);
        EXPECT_EQ(mesh.vertices.size(), c.built * 2) << c.segments;
        EXPECT_EQ(mesh.triangleCount(), c.built * 2);
        // The first two indices of each triangle swapped; the last segment wraps onto the first.
        EXPECT_EQ(std::vector<uint32_t>(mesh.triangles.begin(), mesh.triangles.begin() + 6),
                  (std::vector<uint32_t>{1, 0, 3, 0, 2, 3}));
        // The first vertex of the last segment. With 3 segments it is 4, so the closing indices
        // are 5, 4, 1, 4, 0, 1 and lead back to vertices 0 and 1.
        const uint32_t m = static_cast<uint32_t>(c.built - 1) * 2;
        EXPECT_EQ(std::vector<uint32_t>(mesh.triangles.end() - 6, mesh.triangles.end()),
                  (std::vector<uint32_t>{m + 1, m, 1, m, 0, 1}));
        EXPECT_EQ(mesh.normals[0], Vector3::down());
        EXPECT_LT(*std::max_element(mesh.triangles.begin(), mesh.triangles.end()), mesh.vertices.size());
    }
}

TEST(DebugDraw, AFullSetOfMarkersReusesTheOneClosestToExpiry) {
    engine::Engine engine;
    DebugDraw& draw = DebugDraw::Instance();
    EXPECT_EQ(draw.gameObject().name(), "DebugDraw");
    // Fills all twenty slots with timers from 100 to 119, so slot 0 is the next to expire and the
    // one the following sphere takes.
    for (int i = 0; i < 20; ++i)
        draw.Sphere(Vector3(static_cast<float>(i), 0.0f, 0.0f), 1.0f, engine::Color(1, 0, 0, 1), 100 + i);
    draw.Sphere(Vector3(0.0f, 9.0f, 0.0f), 2.0f, engine::Color(0, 1, 0, 1), 5);
    EXPECT_EQ(draw.dbgObjects[0].timer, 5);
    EXPECT_EQ(draw.dbgObjects[0].obj->transform().position().y, 9.0f);
    // Distinct ids show that reusing a slot did not leave two slots sharing one object.
    std::set<uint64_t> distinct;
    for (const auto& slot : draw.dbgObjects)
        distinct.insert(slot.obj.id().Packed());
    EXPECT_EQ(distinct.size(), 20u);

    // Hidden until enabled; an expired marker is hidden and taken first next time.
    engine.RunFrames(7);
    // Seven frames outlast the timer of 5, while the other markers still have more than 90 to go.
    EXPECT_FALSE(draw.debugRoot->activeSelf());
    EXPECT_FALSE(draw.dbgObjects[0].obj->activeSelf());
    DebugDraw::Enabled = true;
    // The flag alone shows nothing; the root is switched on in the next frame.
    engine.Step();
    EXPECT_TRUE(draw.debugRoot->activeSelf());
    draw.Sphere(Vector3::zero(), 1.0f, engine::Color(0, 0, 1, 1), 3);
    EXPECT_TRUE(draw.dbgObjects[0].obj->activeSelf());
}

TEST(Debug, SceneObjectHelpersSkipMissingObjectsAndReachEveryDescendant) {
    engine::Engine engine;
    Debug::SetActive(nullptr, true);
    EXPECT_FALSE(Debug::IsActive(nullptr));
    const auto root = engine::GameObject::Create("Root");
    const auto child = engine::GameObject::Create("Child", engine::MakeRef(root->transform()));
    const auto grandchild = engine::GameObject::Create("Grandchild", engine::MakeRef(child->transform()));
    Debug::SetActiveRecursively(root, false);
    // Looks at each object's own flag, since children of an inactive parent would be hidden even
    // if theirs had not been touched.
    EXPECT_FALSE(root->activeSelf() || child->activeSelf() || grandchild->activeSelf());
    Debug::SetActiveRecursively(root, true);
    EXPECT_TRUE(grandchild->activeSelf());
    root->transform().SetPosition(Vector3(1.0f, 2.0f, 3.0f));
    // The children have no offset of their own, so everything stands at the root's position.
    EXPECT_EQ(Debug::GetCentroid(root), Vector3(1.0f, 2.0f, 3.0f));
}

TEST(Profiler, ListsNothingUntilAStopwatchStarts) {
    engine::Engine engine;
    EXPECT_TRUE(Profiler::GetResults().empty());
    Profiler::Start("frame");
    Profiler::Stop("frame");
    // Stopping a name that was never started must not add an entry, hence the single result below.
    Profiler::Stop("unknown");
    ASSERT_EQ(Profiler::GetResults().size(), 1u);
    // Searching at position 0 only tests for the prefix, as the measured time after it differs
    // from run to run.
    EXPECT_EQ(Profiler::GetResults()[0].rfind("frame ", 0), 0u);
}

}  // namespace
