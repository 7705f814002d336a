/*
 * Compares AnimatorParameterIndex with a std::unordered_map filled from the same ids in the same
 * order. The id lists include extreme values, repeats and ids made to collide, both with a table
 * sized up front and with one that has to grow. A second test checks that Reset empties the index.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimatorHash.h"
#include "engine/anim/AnimatorParameterIndex.h"

namespace engine::anim::test {
namespace {

// The plain map the index stands in for: the first index of an id is kept.
int Expected(const std::unordered_map<int32_t, int>& map, int32_t id) {
    const auto found = map.find(id);
    // -1 stands for an absent id, as it does in the index.
    return found != map.end() ? found->second : -1;
}

TEST(AnimatorParameterIndex, FindsWhatAPlainMapFindsForEveryId) {
    // The fixed seed makes every run use the same ids.
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> any(INT32_MIN, INT32_MAX);
    struct Case {
        const char* name;
        std::vector<int32_t> ids;
        // Whether the table is sized for the ids up front or grows as they come.
        bool sized;
    };
    std::vector<Case> cases;
    cases.push_back({"none", {}, true});
    cases.push_back({"names", {StringToHash("Forward"), StringToHash("Turn"), StringToHash("Moving"),
                               StringToHash("Hit"), StringToHash("Kind"), 0, -1, INT32_MIN, INT32_MAX},
                     true});
    // Ids that land in one home slot and chain past each other, and one name given twice.
    std::vector<int32_t> colliding;
    // Only the top four bits differ, so the low 28 bits of all twelve ids are zero.
    for (int32_t k = 0; k < 12; ++k) {
        colliding.push_back(k << 28);
    }
    colliding.push_back(StringToHash("Forward"));
    colliding.push_back(StringToHash("Forward"));
    cases.push_back({"colliding and repeated", colliding, true});
    cases.push_back({"colliding, grown", colliding, false});
    std::vector<int32_t> many;
    for (int i = 0; i < 300; ++i) {
        // Every seventh id repeats an earlier one: i = 7 takes many[3], i = 14 takes many[7].
        many.push_back(i % 7 == 0 && !many.empty() ? many[static_cast<size_t>(i) / 2] : any(random));
    }
    cases.push_back({"many, grown", many, false});
    cases.push_back({"many, sized", many, true});

    for (const Case& c : cases) {
        AnimatorParameterIndex index;
        std::unordered_map<int32_t, int> map;
        index.Reset(c.sized ? c.ids.size() : 0);
        for (size_t i = 0; i < c.ids.size(); ++i) {
            index.Add(c.ids[i], static_cast<int>(i));
            // emplace leaves an existing key alone, so the first index wins here too.
            map.emplace(c.ids[i], static_cast<int>(i));
        }
        EXPECT_EQ(index.size(), map.size()) << c.name;
        std::vector<int32_t> probes = c.ids;
        for (int i = 0; i < 200; ++i) {
            probes.push_back(any(random));
        }
        // In the colliding cases 3 and 5 are present, but 13 is past the last k of 11: an absent
        // id that shares their low bits.
        for (const int32_t k : {3, 5, 13}) {
            probes.push_back(k << 28);
        }
        for (const int32_t id : probes) {
            EXPECT_EQ(index.Find(id), Expected(map, id)) << c.name << " id " << id;
            EXPECT_EQ(index.Contains(id), map.count(id) != 0) << c.name << " id " << id;
        }
    }
}

TEST(AnimatorParameterIndex, ResetForgetsEveryEntry) {
    AnimatorParameterIndex index;
    // An index that was never Reset can already be searched.
    EXPECT_EQ(index.Find(StringToHash("Forward")), -1);
    index.Reset(2);
    index.Add(StringToHash("Forward"), 0);
    index.Add(StringToHash("Turn"), 1);
    index.Reset(1);
    EXPECT_EQ(index.Find(StringToHash("Forward")), -1);
    EXPECT_EQ(index.Find(StringToHash("Turn")), -1);
    EXPECT_EQ(index.size(), 0u);
}

}  // namespace
}  // namespace engine::anim::test
