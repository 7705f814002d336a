#include "engine/physics/internal/RayTree.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "RayScene.h"
#include "engine/physics/internal/State.h"

namespace engine::physics::test {
namespace {

using internal::RayTree;

// The box a probe sweeps: a short one at the ground for an even ray, a long sight line for an odd one.
btDbvtVolume ProbeBounds(Scene& scene, int ray) {
    const btVector3 from = scene.Somewhere();
    const btVector3 to = ray % 2 == 0 ? from - btVector3(0, 0.5f, 0)
                                      : from + btVector3(scene.Uniform(-40, 40), 0, scene.Uniform(-40, 40));
    btVector3 low = from;
    btVector3 high = from;
    low.setMin(to);
    high.setMax(to);
    return btDbvtVolume::FromMM(low, high);
}

std::vector<const btCollisionObject*> LaidOutWalk(const RayTree& tree, int set, const btDbvtVolume& bounds,
                                                  const Filter& filter) {
    std::vector<const btCollisionObject*> met;
    tree.Walk(
        set, filter.layers, filter.triggers,
        [&](const RayTree::Node& node) {
            return Intersect(btDbvtVolume::FromMM(node.low, node.high), bounds);
        },
        [&](const RayTree::Node& leaf) {
            if (filter.Takes(leaf.object)) {
                met.push_back(leaf.object);
            }
            return true;
        });
    return met;
}

TEST(RayTree, KeptAcrossChangesItWalksAsTheTreesDoAndPassesOverOnlyWhatNoFilterTakes) {
    Scene scene;
    for (int i = 0; i < 30; ++i) {
        scene.AddOne();
    }
    const Filter filters[] = {
        {~0u, true},                // everything
        {~0u, false},               // no triggers
        {kGround | kSolid, false},  // the NPCs' ground probe
        {kGround | kSolid, true},   // the same, triggers taken
        {kSight, true},             // only the sight triggers
        {kSight, false},            // nothing: they are all triggers
        {kBodies, false},           // the solid bodies only
        {kBodies | kSight, true},
    };
    RayTree kept;
    size_t compared = 0;
    for (int change = 0; change < 400; ++change) {
        scene.Change();
        // Now and then a tree left alone: the layout must be the one of the trees as they stand.
        if (change % 3 == 1) {
            continue;
        }
        SCOPED_TRACE("after change " + std::to_string(change));
        kept.Refresh(scene.bare.broadphase);
        RayTree fresh;
        fresh.Refresh(scene.bare.broadphase);
        ASSERT_TRUE(RayTree::Same(kept.Set(0), fresh.Set(0)));
        ASSERT_TRUE(RayTree::Same(kept.Set(1), fresh.Set(1)));
        for (int ray = 0; ray < 6; ++ray) {
            const btDbvtVolume bounds = ProbeBounds(scene, ray);
            for (const Filter& filter : filters) {
                for (int set = 0; set < 2; ++set) {
                    std::vector<const btCollisionObject*> plain;
                    PlainWalk(scene.bare.broadphase.m_sets[set].m_root, bounds, filter, plain);
                    ASSERT_EQ(LaidOutWalk(kept, set, bounds, filter), plain)
                        << "set " << set << " layers " << filter.layers << " triggers " << filter.triggers;
                    compared += plain.size();
                }
            }
        }
    }
    // The table met leaves in both trees, not only empty walks.
    EXPECT_GT(compared, 1000u);
    EXPECT_FALSE(kept.Set(1).empty());
}

// Between two layouts a tree the broadphase changed is no longer current, and is walked as it stands;
// one it left alone is current, and its layout walks as the tree does.
TEST(RayTree, ATreeIsCurrentOnlyWhileUnchangedAndWalksAsItStandsAsItsLayoutDoes) {
    Scene scene;
    scene.random.seed(11);
    for (int i = 0; i < 30; ++i) {
        scene.AddOne();
    }
    RayTree kept;
    kept.Refresh(scene.bare.broadphase);
    const Filter filters[] = {{~0u, true}, {kGround | kSolid, false}, {kSight, true}};
    size_t stale = 0;
    size_t current = 0;
    size_t compared = 0;
    for (int change = 0; change < 300; ++change) {
        scene.Change();
        SCOPED_TRACE("after change " + std::to_string(change));
        for (int ray = 0; ray < 4; ++ray) {
            const btDbvtVolume bounds = ProbeBounds(scene, ray);
            for (int set = 0; set < 2; ++set) {
                const bool laidOut = kept.Current(scene.bare.broadphase, set);
                (laidOut ? current : stale) += 1;
                for (const Filter& filter : filters) {
                    std::vector<const btCollisionObject*> plain;
                    PlainWalk(scene.bare.broadphase.m_sets[set].m_root, bounds, filter, plain);
                    std::vector<const btCollisionObject*> standing;
                    kept.WalkAsItStands(
                        scene.bare.broadphase, set,
                        [&](const btVector3& boxLow, const btVector3& boxHigh) {
                            return Intersect(btDbvtVolume::FromMM(boxLow, boxHigh), bounds);
                        },
                        [&](const btCollisionObject& object, const btVector3&, const btVector3&) {
                            if (filter.Takes(&object)) {
                                standing.push_back(&object);
                            }
                            return true;
                        });
                    ASSERT_EQ(standing, plain) << "set " << set;
                    if (laidOut) {
                        ASSERT_EQ(LaidOutWalk(kept, set, bounds, filter), plain) << "set " << set;
                    }
                    compared += plain.size();
                }
            }
        }
        // Laid out anew now and then, as the rays between the steps do.
        if (change % 4 == 0) {
            kept.Refresh(scene.bare.broadphase);
        }
    }
    EXPECT_GT(stale, 100u);
    EXPECT_GT(current, 100u);
    EXPECT_GT(compared, 500u);
}

TEST(RayTree, LaysATreeOutOnlyWhenItChanged) {
    BareWorld bare;
    for (int i = 0; i < 12; ++i) {
        bare.Add(btVector3(static_cast<float>(i) * 3.0f, 0, 0), 1.0f, false, kSolid, false);
    }
    // Left alone for a few steps, the boxes pass to the resting tree.
    for (int i = 0; i < 4; ++i) {
        bare.Step();
    }
    RayTree tree;
    tree.Refresh(bare.broadphase);
    ASSERT_FALSE(tree.Set(1).empty());
    const uint64_t laid = tree.builds();
    tree.Refresh(bare.broadphase);
    EXPECT_EQ(tree.builds(), laid);
    // A box taken from the resting tree into the moving one changes both.
    bare.MoveTo(0, btVector3(0, 5, 0));
    tree.Refresh(bare.broadphase);
    EXPECT_EQ(tree.builds(), laid + 2);
    // Moved far within the moving tree, it leaves the resting tree as it is.
    bare.MoveTo(0, btVector3(0, 40, 0));
    tree.Refresh(bare.broadphase);
    EXPECT_EQ(tree.builds(), laid + 3);
    RayTree fresh;
    fresh.Refresh(bare.broadphase);
    EXPECT_TRUE(RayTree::Same(tree.Set(0), fresh.Set(0)));
    EXPECT_TRUE(RayTree::Same(tree.Set(1), fresh.Set(1)));
}

// A lone box leaves the resting tree and, two steps later, comes back into the very node it left:
// the tree's root, leaf count and tidying count are as they were, its box is not.
TEST(RayTree, ABoxThatLeftTheRestingTreeAndCameBackIsFoundWhereItNowIs) {
    BareWorld bare;
    bare.Add(btVector3(0, 0, 0), 1.0f, false, kSolid, false);
    RayTree tree;
    for (int i = 0; i < 8 && bare.broadphase.m_sets[1].m_leaves == 0; ++i) {
        bare.Step();
    }
    ASSERT_EQ(bare.broadphase.m_sets[1].m_leaves, 1);
    tree.Refresh(bare.broadphase);
    const btDbvtNode* before = bare.broadphase.m_sets[1].m_root;
    bare.MoveTo(0, btVector3(30, 0, 0));
    bare.Step();
    bare.Step();
    ASSERT_EQ(bare.broadphase.m_sets[1].m_leaves, 1);
    EXPECT_EQ(bare.broadphase.m_sets[1].m_root, before) << "the case this holds: the same node again";
    tree.Refresh(bare.broadphase);
    RayTree fresh;
    fresh.Refresh(bare.broadphase);
    EXPECT_TRUE(RayTree::Same(tree.Set(1), fresh.Set(1)));
    ASSERT_EQ(tree.Set(1).size(), 1u);
    EXPECT_GT(tree.Set(1)[0].low.x(), 28.0f);
}

// A step tidies the resting tree by taking a leaf out and putting it back, mostly where it was: the
// layout then reads the boxes again and is what laying the trees out anew would make.
TEST(RayTree, ARestingTreeThatKeptItsShapeOverAStepHasItsBoxesReadAgain) {
    BareWorld bare;
    for (int i = 0; i < 12; ++i) {
        bare.Add(btVector3(static_cast<float>(i % 4) * 3.0f, 0, static_cast<float>(i / 4) * 3.0f), 1.0f, false,
                 i % 2 == 0 ? kSolid : kGround, false);
    }
    for (int i = 0; i < 4; ++i) {
        bare.Step();
    }
    RayTree tree;
    tree.Refresh(bare.broadphase);
    ASSERT_EQ(tree.Set(1).size(), 23u);
    for (int step = 0; step < 10; ++step) {
        bare.Step();
        tree.Refresh(bare.broadphase);
        RayTree fresh;
        fresh.Refresh(bare.broadphase);
        ASSERT_TRUE(RayTree::Same(tree.Set(1), fresh.Set(1))) << "after step " << step;
        ASSERT_TRUE(RayTree::Same(tree.Set(0), fresh.Set(0))) << "after step " << step;
    }
    EXPECT_GT(tree.refits(), 0u);
}

// An object that leaves the world and comes back with other layers, to the very place in the resting
// tree it left, is laid out with its new layers.
TEST(RayTree, AnObjectBackInTheRestingTreeWithOtherLayersIsLaidOutWithThem) {
    BareWorld bare;
    bare.Add(btVector3(0, 0, 0), 1.0f, false, kSolid, false);
    for (int i = 0; i < 8 && bare.broadphase.m_sets[1].m_leaves == 0; ++i) {
        bare.Step();
    }
    RayTree tree;
    tree.Refresh(bare.broadphase);
    ASSERT_EQ(tree.Set(1).size(), 1u);
    // Out and back with other layers, no ray between: the resting tree holds it alone again.
    bare.Relayer(0, kSight, true);
    for (int i = 0; i < 8 && bare.broadphase.m_sets[1].m_leaves == 0; ++i) {
        bare.Step();
    }
    ASSERT_EQ(bare.broadphase.m_sets[1].m_leaves, 1);
    tree.Refresh(bare.broadphase);
    RayTree fresh;
    fresh.Refresh(bare.broadphase);
    EXPECT_TRUE(RayTree::Same(tree.Set(1), fresh.Set(1)));
    // A walk that takes only sight triggers finds it there.
    const btDbvtVolume everywhere = btDbvtVolume::FromMM(btVector3(-50, -50, -50), btVector3(50, 50, 50));
    EXPECT_EQ(LaidOutWalk(tree, 1, everywhere, Filter{kSight, true}).size(), 1u);
}

}  // namespace
}  // namespace engine::physics::test
