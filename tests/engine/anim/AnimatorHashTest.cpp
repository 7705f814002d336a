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

TEST(AnimatorHash, ContinuedHashIsTheHashOfTheJoinedName) {
    const char* const parts[] = {"", "Base Layer", ".", "Locomotion", ".Grounded", "\xff\x80"};
    for (const char* a : parts) {
        for (const char* b : parts) {
            EXPECT_EQ(ContinueHash(StringToHash(a), b), StringToHash(std::string(a) + b)) << a << " + " << b;
        }
    }
}

}  // namespace
}  // namespace engine::anim
