#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/anim/AnimatorBindings.h"

namespace engine::anim {
namespace {

template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// A cleared pose holds what filling every value with a plain +0 gives, whatever it held before and
// whether it grows, shrinks or empties.
TEST(AnimatorPose, ResetLeavesEveryValueAPlainZero) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        size_t before, bones, properties;
    };
    const Case cases[] = {{0, 5, 2}, {5, 5, 2}, {8, 3, 0}, {3, 40, 7}, {6, 0, 0}};
    for (const Case& c : cases) {
        AnimatorPose pose;
        pose.positions.assign(c.before, Vector3(-0.0f, nan, 3.0f));
        pose.rotations.assign(c.before, Quaternion(-0.0f, 1.0f, nan, -2.0f));
        pose.positionWeights.assign(c.before, -0.0f);
        pose.rotationWeights.assign(c.before, nan);
        pose.properties.assign(c.before, -1.0f);
        pose.propertyWeights.assign(c.before, -0.0f);
        pose.totalWeight = -0.0f;
        pose.Reset(c.bones, c.properties);

        EXPECT_TRUE(SameBits(pose.positions, std::vector<Vector3>(c.bones, Vector3(0.0f, 0.0f, 0.0f))));
        EXPECT_TRUE(SameBits(pose.rotations, std::vector<Quaternion>(c.bones, Quaternion(0.0f, 0.0f, 0.0f, 0.0f))));
        EXPECT_TRUE(SameBits(pose.positionWeights, std::vector<float>(c.bones, 0.0f)));
        EXPECT_TRUE(SameBits(pose.rotationWeights, std::vector<float>(c.bones, 0.0f)));
        EXPECT_TRUE(SameBits(pose.properties, std::vector<float>(c.properties, 0.0f)));
        EXPECT_TRUE(SameBits(pose.propertyWeights, std::vector<float>(c.properties, 0.0f)));
        EXPECT_EQ(std::signbit(pose.totalWeight), false);
        EXPECT_EQ(pose.totalWeight, 0.0f);
    }
}

}  // namespace
}  // namespace engine::anim
