#include <gtest/gtest.h>

#include "engine/anim/AnimatorHash.h"

namespace engine::anim {
namespace {

TEST(AnimatorHash, IsStableAndComputedAtCompileTime) {
    // FNV-1a of the bytes: the same value in every build, so hashes kept in fields stay valid.
    static_assert(StringToHash("") == static_cast<int32_t>(2166136261u));
    constexpr int32_t forward = StringToHash("Forward");
    EXPECT_EQ(forward, StringToHash(std::string("Forward")));
    EXPECT_NE(StringToHash("Forward"), StringToHash("forward"));
    EXPECT_NE(StringToHash("Turn"), StringToHash("Forward"));
}

}  // namespace
}  // namespace engine::anim
