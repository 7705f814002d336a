#include "engine/physics/internal/PairIndex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>

namespace engine::physics::internal {
namespace {

// Keys as the world packs them: two instance ids, the lower first.
uint64_t Pair(uint32_t a, uint32_t b) {
    return static_cast<uint64_t>(a) << 32 | b;
}

TEST(PairIndex, KeepsFindsMovesAndForgetsIndices) {
    PairIndex index;
    EXPECT_EQ(index.Find(Pair(1, 2)), PairIndex::npos);
    index.Erase(Pair(1, 2));

    EXPECT_EQ(index.Insert(Pair(1, 2), 0), 0u);
    EXPECT_EQ(index.Insert(Pair(1, 3), 1), 1u);
    // A key kept already keeps its index.
    EXPECT_EQ(index.Insert(Pair(1, 2), 7), 0u);
    EXPECT_EQ(index.size(), 2u);

    index.Set(Pair(1, 3), 5);
    EXPECT_EQ(index.Find(Pair(1, 3)), 5u);
    index.Erase(Pair(1, 2));
    EXPECT_EQ(index.Find(Pair(1, 2)), PairIndex::npos);
    EXPECT_EQ(index.Find(Pair(1, 3)), 5u);
    EXPECT_EQ(index.size(), 1u);
}

// Thousands of pairs coming and going as contacts do, growing the table and erasing from the
// middle of runs of colliding keys, against a map that is known to be right.
TEST(PairIndex, AgreesWithAMapOverManyChanges) {
    std::mt19937 random(29);
    PairIndex index;
    std::unordered_map<uint64_t, size_t> expected;
    for (int step = 0; step < 40000; ++step) {
        const uint64_t key = Pair(random() % 300, random() % 300);
        switch (random() % 3) {
            case 0:
                expected.try_emplace(key, static_cast<size_t>(step));
                index.Insert(key, static_cast<size_t>(step));
                break;
            case 1:
                expected[key] = static_cast<size_t>(step);
                index.Set(key, static_cast<size_t>(step));
                break;
            default:
                expected.erase(key);
                index.Erase(key);
                break;
        }
        const auto at = expected.find(key);
        ASSERT_EQ(index.Find(key), at == expected.end() ? PairIndex::npos : at->second) << "step " << step;
        ASSERT_EQ(index.size(), expected.size()) << "step " << step;
    }
    for (uint32_t a = 0; a < 300; ++a) {
        for (uint32_t b = 0; b < 300; ++b) {
            const auto at = expected.find(Pair(a, b));
            ASSERT_EQ(index.Find(Pair(a, b)), at == expected.end() ? PairIndex::npos : at->second);
        }
    }
}

}  // namespace
}  // namespace engine::physics::internal
