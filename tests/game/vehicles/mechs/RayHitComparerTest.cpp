/*
 * Checks the order that RayHitComparer gives to ray hits, through Compare on two std::any values,
 * where the sign tells the order, and through the call operator that std::sort uses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <stdexcept>
#include <vector>

#include "game/vehicles/mechs/RayHitComparer.h"

namespace game_test {
namespace {

using engine::physics::RaycastHit;
using Game::Mech::RayHitComparer;

// Only the distance is filled in, as the order depends on nothing else here.
RaycastHit At(float distance) {
    RaycastHit hit;
    hit.distance = distance;
    return hit;
}

TEST(RayHitComparer, OrdersHitsNearestFirstAndRefusesAnythingElse) {
    const RayHitComparer comparer;
    EXPECT_LT(comparer.Compare(std::any(At(1.0f)), std::any(At(2.0f))), 0);
    EXPECT_GT(comparer.Compare(std::any(At(2.0f)), std::any(At(1.0f))), 0);
    EXPECT_EQ(comparer.Compare(std::any(At(1.5f)), std::any(At(1.5f))), 0);
    // 0.4, 0.1, 0.3 must become 0.1, 0.3, 0.4, so checking both ends is enough.
    std::vector<RaycastHit> hits{At(0.4f), At(0.1f), At(0.3f)};
    std::sort(hits.begin(), hits.end(), comparer);
    EXPECT_FLOAT_EQ(hits.front().distance, 0.1f);
    EXPECT_FLOAT_EQ(hits.back().distance, 0.4f);
    // A wrong type on the left, then an empty value on the right: each side is checked.
    EXPECT_THROW(comparer.Compare(std::any(1.0f), std::any(At(1.0f))), std::invalid_argument);
    EXPECT_THROW(comparer.Compare(std::any(At(1.0f)), std::any()), std::invalid_argument);
}

}  // namespace
}  // namespace game_test
